/*
 * Builds the Data View page from an attribute element and turns its controls back into an
 * EditedAttributeValue. The constructor creates every control first. SetUpForType then shows only
 * the controls that fit dataType_ and fills them from the value element that AttributeValueElement
 * picks, and UpdateEnabling ties the controls to the edit check box. ReadValue later uses the same
 * dataType_ to choose the date, number or list-and-text reader. The date picker uses kNoDate as
 * its minimum and shows blank text there, so a blank picker, a Delete key and an unset date all
 * read back as a cleared value.
 */
#include "dialogs/attributes/attrib_data_view_dlg.h"

#include "controls/grid_date_ctrl.h"
#include "dialogs/attributes/prop_edit.h"
#include "foundation/com_exception.h"
#include "foundation/variant_util.h"
#include "platform/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {

// The day before the first date a value can hold stands for no date: the picker shows it
// blank, and it is written as a cleared value, never as a day number.
const QDate kNoDate(1752, 9, 13);

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

std::string Std(const QString& text) {
    return text.toUtf8().toStdString();
}

// Only the first character of the locale's decimal point is used; a real shown with it must be
// turned back to '.' before parsing, as ReadNumber does.
QChar DecimalSeparator() {
    return QLocale().decimalPoint().front();
}

// The descriptive-text lists are editable, so any text can be typed besides the one item that
// ProcessDescriptiveText adds.
QComboBox* NewTextList(QWidget* parent, const char* name) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(true);
    return list;
}

// A value with nothing in it clears the attribute.
EditedAttributeValue Cleared() {
    // Every field keeps its default: isSet false, empty data, no units and empty prefix, postfix
    // and substitution.
    return {};
}

} // namespace

// For a vector row this returns the first element child of Vector; with no Vector child the result
// is a null node, whose attribute values pugixml reports as empty strings, so the page then shows
// no value.
pugi::xml_node AttributeValueElement(const pugi::xml_node& attribute) {
    if (std::string_view(attribute.attribute("Multiplicity").value()) == "x") {
        return attribute.child("Vector").find_child(
            [](const pugi::xml_node& node) { return node.type() == pugi::node_element; });
    }
    return attribute;
}

CAttribDataViewDlg::CAttribDataViewDlg(const pugi::xml_node& attribute, QWidget* parent)
    : QWidget(parent), dataType_(attribute.attribute("DataType").value()) {
    // The controls must exist before SetUpForType fills them; the toggle is connected afterwards,
    // so UpdateEnabling is run once by hand for the initial unchecked state.
    BuildControls();
    SetUpForType(attribute, AttributeValueElement(attribute));
    connect(editCheck_, &QCheckBox::toggled, this, &CAttribDataViewDlg::UpdateEnabling);
    UpdateEnabling();
}

void CAttribDataViewDlg::BuildControls() {
    valueEdit_ = new CPropEdit(this);
    valueEdit_->setObjectName("value");
    valueList_ = new QComboBox(this);
    valueList_->setObjectName("valueList");
    valueList_->setMaxVisibleItems(11);
    datePicker_ = new QDateEdit(this);
    datePicker_->setObjectName("date");
    datePicker_->setCalendarPopup(true);
    // With kNoDate as the minimum, QDateEdit shows the special value text, a single space,
    // whenever the date sits at the minimum, so the picker starts blank.
    datePicker_->setMinimumDate(kNoDate);
    datePicker_->setSpecialValueText(" ");
    datePicker_->setDate(kNoDate);
    // Lets eventFilter see the Delete key before the picker handles it.
    datePicker_->installEventFilter(this);
    unitList_ = new QComboBox(this);
    unitList_->setObjectName("units");
    prefix_ = NewTextList(this, "prefix");
    postfix_ = NewTextList(this, "postfix");
    substitution_ = NewTextList(this, "substitution");
    editCheck_ = new QCheckBox("Edit Attribute Data", this);
    // Only user choices emit activated, so filling the list in code does not make it editable.
    connect(valueList_, &QComboBox::activated, this, &CAttribDataViewDlg::OnValueChoice);

    auto* dataGroup = new QGroupBox("Data Value", this);
    auto* dataLayout = new QVBoxLayout(dataGroup);
    dataLayout->addWidget(new QLabel("Current Value and Options", dataGroup));
    dataLayout->addWidget(valueEdit_);
    dataLayout->addWidget(valueList_);
    dataLayout->addWidget(datePicker_);
    dataLayout->addWidget(new QLabel("Unit Measurement Selection", dataGroup));
    dataLayout->addWidget(unitList_);
    auto* textGroup = new QGroupBox("Descriptive Text Information", this);
    auto* textLayout = new QFormLayout(textGroup);
    textLayout->addRow("Prefix: ", prefix_);
    textLayout->addRow("PostFix: ", postfix_);
    textLayout->addRow("Substitution: ", substitution_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dataGroup);
    layout->addWidget(textGroup);
    layout->addWidget(editCheck_);
}

void CAttribDataViewDlg::SetUpForType(const pugi::xml_node& attribute,
                                      const pugi::xml_node& value) {
    // An unset value shows as empty for numbers, enums and booleans even when Data holds text.
    const bool isSet = std::string_view(value.attribute("IsSet").value()) == "1";
    const std::string current = isSet ? value.attribute("Data").value() : "";
    valueList_->setVisible(dataType_ == "Enum" || dataType_ == "Boolean");
    datePicker_->setVisible(dataType_ == "Date");
    // Exactly one of the three value controls is visible for any type; types other than these,
    // such as String, use the line edit.
    valueEdit_->setVisible(dataType_ != "Enum" && dataType_ != "Boolean" && dataType_ != "Date");
    if (dataType_ == "Real" || dataType_ == "Integer") {
        const bool real = dataType_ == "Real";
        valueEdit_->SetMode(real ? CPropEdit::Mode::Real : CPropEdit::Mode::Integer);
        // Stored reals use '.' and are shown with the locale separator: "2.5" appears as "2,5"
        // where the separator is a comma.
        valueEdit_->setText(real ? Text(current.c_str()).replace('.', DecimalSeparator())
                                 : Text(current.c_str()));
        // Only numbers get prefix, postfix and substitution filled, and only reals also get units.
        ProcessDescriptiveText(value);
        if (real) {
            FillUnits(attribute);
        }
    } else if (dataType_ == "Enum") {
        FillEnumeration(attribute, current);
    } else if (dataType_ == "Boolean") {
        FillBoolean(current);
    } else if (dataType_ == "Date") {
        FillDate(value);
    } else {
        // Other types show Data as it stands, without looking at IsSet.
        valueEdit_->setText(Text(value.attribute("Data").value()));
    }
    // Objects are changed through their own commands, binary values not here at all.
    const bool editable = dataType_ == "Real" || dataType_ == "Integer" || dataType_ == "String" ||
                          dataType_ == "Enum" || dataType_ == "Boolean" || dataType_ == "Date";
    // For any other type the box stays disabled, so EditRequested is false and OK just closes.
    editCheck_->setEnabled(editable);
}

void CAttribDataViewDlg::FillEnumeration(const pugi::xml_node& attribute,
                                         const std::string& current) {
    QStringList options;
    for (const pugi::xml_node& option : attribute.children("EnumerationValue")) {
        options << Text(option.attribute("Value").value());
    }
    // A value the options do not hold (an open enumeration's own) is still the current one.
    if (!current.empty() && !options.contains(Text(current.c_str()))) {
        options << Text(current.c_str());
    }
    if (std::string_view(attribute.attribute("Closed").value()) == "False") {
        options << kEnterNewValue;
    }
    options << kClear;
    valueList_->addItems(options);
    // Options A and B, current C, Closed "False": the list becomes A, B, C, <Enter new value>,
    // <Clear>, and index 2 is selected; an empty current selects nothing (-1).
    valueList_->setCurrentIndex(current.empty() ? -1 : options.indexOf(Text(current.c_str())));
}

void CAttribDataViewDlg::FillBoolean(const std::string& current) {
    valueList_->addItems({"True", "False", kClear});
    int selected = -1;
    if (!current.empty()) {
        try {
            // Index 0 is "True" and 1 is "False", matching the order of the items added above.
            selected = VariantUtil::ParseBool(current.c_str()) ? 0 : 1;
        } catch (const VXComException&) {
            // Not a boolean: nothing is selected.
        }
    }
    valueList_->setCurrentIndex(selected);
}

void CAttribDataViewDlg::FillUnits(const pugi::xml_node& attribute) {
    for (const pugi::xml_node& option : attribute.children("UnitOption")) {
        unitList_->addItem(Text(option.attribute("UOMDisplayName").value()));
    }
    // findText returns -1 when the default unit is not among the options, leaving no unit
    // selected.
    unitList_->setCurrentIndex(
        unitList_->findText(Text(attribute.attribute("DefaultUOMName").value())));
}

void CAttribDataViewDlg::FillDate(const pugi::xml_node& value) {
    const bool isSet = std::string_view(value.attribute("IsSet").value()) == "1";
    const std::optional<double> day = platform::ParseDoubleExact(value.attribute("Data").value());
    // An unset, unparsable or infinite day leaves the picker at the kNoDate set in BuildControls.
    if (isSet && day && std::isfinite(*day)) {
        const QDate date = CGridDateCtrl::FromOleDate(*day);
        // Dates at or before kNoDate, or invalid ones, fall back to the blank kNoDate so they read
        // back as cleared.
        datePicker_->setDate(date.isValid() && date > kNoDate ? date : kNoDate);
    }
}

void CAttribDataViewDlg::ProcessDescriptiveText(const pugi::xml_node& value) {
    const std::pair<QComboBox*, const char*> lists[] = {
        {prefix_, "Prefix"}, {postfix_, "Postfix"}, {substitution_, "Substitution"}};
    for (const auto& [list, name] : lists) {
        const QString text = Text(value.attribute(name).value());
        // Each list gets the stored text as its only item, even when it is empty, and shows it as
        // the current text.
        list->addItem(text);
        list->setCurrentText(text);
    }
}

void CAttribDataViewDlg::OnValueChoice(int index) {
    // "<Enter new value>" is never a value: it opens the field for typing one.
    const bool typing = valueList_->itemText(index) == kEnterNewValue;
    // Choosing any other item makes the list non-editable again.
    valueList_->setEditable(typing);
    if (typing) {
        // The edit field starts empty instead of showing the marker; if nothing is typed,
        // ReadChoiceOrText reads the empty text as cleared.
        valueList_->clearEditText();
        valueList_->setFocus(Qt::OtherFocusReason);
    }
}

void CAttribDataViewDlg::UpdateEnabling() {
    const bool editing = editCheck_->isChecked();
    const bool number = dataType_ == "Real" || dataType_ == "Integer";
    // The line edit becomes read-only rather than disabled, so its text can still be selected and
    // copied.
    valueEdit_->setReadOnly(!editing);
    valueList_->setEnabled(editing);
    datePicker_->setEnabled(editing);
    // Units are only for reals and the text lists only for numbers, whatever the check box says.
    unitList_->setEnabled(editing && dataType_ == "Real");
    for (QComboBox* list : {prefix_, postfix_, substitution_}) {
        list->setEnabled(editing && number);
    }
}

bool CAttribDataViewDlg::eventFilter(QObject* watched, QEvent* event) {
    // Delete empties the date: the value is cleared.
    if (watched == datePicker_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        datePicker_->setDate(kNoDate);
        // Returning true consumes the key so the picker does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool CAttribDataViewDlg::EditRequested() const {
    // Also requires the box to be enabled, so a type that SetUpForType marks non-editable never
    // requests an edit.
    return editCheck_->isEnabled() && editCheck_->isChecked();
}

std::optional<EditedAttributeValue> CAttribDataViewDlg::ReadValue(std::string& error) const {
    if (dataType_ == "Real" || dataType_ == "Integer") {
        return ReadNumber(error);
    }
    if (dataType_ == "Date") {
        // A blank picker sits at kNoDate and so clears; any later date is stored as the formatted
        // OLE day number.
        if (datePicker_->date() <= kNoDate || !datePicker_->date().isValid()) {
            return Cleared();
        }
        EditedAttributeValue value;
        value.isSet = true;
        value.data =
            Std(CGridDateCtrl::FormatOleDate(CGridDateCtrl::ToOleDate(datePicker_->date())));
        return value;
    }
    return ReadChoiceOrText(error);
}

std::optional<EditedAttributeValue> CAttribDataViewDlg::ReadNumber(std::string& error) const {
    EditedAttributeValue value;
    // The descriptive texts are trimmed, so surrounding spaces are never stored.
    value.prefix = Std(prefix_->currentText().trimmed());
    value.postfix = Std(postfix_->currentText().trimmed());
    value.substitution = Std(substitution_->currentText().trimmed());
    const QString text = valueEdit_->text().trimmed();
    if (!text.isEmpty()) {
        if (dataType_ == "Real") {
            const std::optional<double> number =
                platform::ParseDoubleExact(Std(QString(text).replace(DecimalSeparator(), '.')));
            if (!number || !std::isfinite(*number)) {
                error = "Value cannot be coerced to a real number";
                return std::nullopt;
            }
            value.data = platform::FormatDouble(*number);
        } else {
            bool ok = false;
            // Base-10 int parsing: text outside the int range, such as "99999999999", or a lone
            // "-" sets ok to false and gives the integer message.
            const int number = text.toInt(&ok, 10);
            if (!ok) {
                error = "Value cannot be coerced to a integer";
                return std::nullopt;
            }
            value.data = std::to_string(number);
        }
    }
    // Units are set only for reals; for integers the optional stays empty.
    if (dataType_ == "Real") {
        value.units = Std(unitList_->currentText());
    }
    // A value counts as set when it has data or a substitution; an empty value with only a prefix
    // such as "ca." gives Cleared, which drops the prefix.
    value.isSet = !value.data.empty() || !value.substitution.empty();
    return value.isSet ? value : Cleared();
}

std::optional<EditedAttributeValue> CAttribDataViewDlg::ReadChoiceOrText(std::string& error) const {
    const bool listed = dataType_ == "Enum" || dataType_ == "Boolean";
    const QString text = listed ? valueList_->currentText() : valueEdit_->text();
    // An empty text or the <Clear> item clears the value, for the lists and the text field alike.
    if (text.isEmpty() || text == kClear) {
        return Cleared();
    }
    // The marker text itself is never stored as a value.
    if (listed && text == kEnterNewValue) {
        error = "Value cannot be coerced to a string";
        return std::nullopt;
    }
    EditedAttributeValue value;
    value.isSet = true;
    value.data = Std(text);
    return value;
}
