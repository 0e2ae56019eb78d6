#pragma once

#include <QWidget>
#include <optional>
#include <pugixml.hpp>
#include <string>

class CPropEdit;
class QCheckBox;
class QComboBox;
class QDateEdit;

// An attribute value as the "Data View" page hands it back for writing.
struct EditedAttributeValue {
    bool isSet = false;
    std::string data;
    std::optional<std::string> units; // Real only: the chosen unit
    std::string prefix;
    std::string postfix;
    std::string substitution;
};

// The "Data View" page: the value of one attribute in one case, with its units and its
// descriptive text, editable while "Edit Attribute Data" is checked. The controls offered
// depend on the attribute's `DataType`.
class CAttribDataViewDlg : public QWidget {
    Q_OBJECT

public:
    // `attribute` is the properties reply's `Attribute` element.
    CAttribDataViewDlg(const pugi::xml_node& attribute, QWidget* parent = nullptr);

    bool EditRequested() const;
    // The value of the controls converted for the attribute's type; nothing, and the
    // coercion message in `error`, when it cannot be converted.
    std::optional<EditedAttributeValue> ReadValue(std::string& error) const;

    QCheckBox* EditCheck() const { return editCheck_; }
    CPropEdit* ValueEdit() const { return valueEdit_; }
    QComboBox* ValueList() const { return valueList_; }
    QComboBox* UnitList() const { return unitList_; }
    QDateEdit* DatePicker() const { return datePicker_; }
    QComboBox* PrefixList() const { return prefix_; }
    QComboBox* PostfixList() const { return postfix_; }
    QComboBox* SubstitutionList() const { return substitution_; }

    static constexpr const char* kEnterNewValue = "<Enter new value>";
    static constexpr const char* kClear = "<Clear>";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetUpForType(const pugi::xml_node& attribute, const pugi::xml_node& value);
    void FillEnumeration(const pugi::xml_node& attribute, const std::string& current);
    void FillBoolean(const std::string& current);
    void FillUnits(const pugi::xml_node& attribute);
    void FillDate(const pugi::xml_node& value);
    void ProcessDescriptiveText(const pugi::xml_node& value);
    void OnValueChoice(int index);
    void UpdateEnabling();
    std::optional<EditedAttributeValue> ReadNumber(std::string& error) const;
    std::optional<EditedAttributeValue> ReadChoiceOrText(std::string& error) const;

    std::string dataType_;
    QCheckBox* editCheck_ = nullptr;
    CPropEdit* valueEdit_ = nullptr;
    QComboBox* valueList_ = nullptr;
    QComboBox* unitList_ = nullptr;
    QDateEdit* datePicker_ = nullptr;
    QComboBox* prefix_ = nullptr;
    QComboBox* postfix_ = nullptr;
    QComboBox* substitution_ = nullptr;
};

// The element that holds the value: the single element inside `Vector` for the element
// row of a vector (`Multiplicity` "x"), else the attribute itself.
pugi::xml_node AttributeValueElement(const pugi::xml_node& attribute);
