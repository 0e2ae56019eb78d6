#pragma once

#include "views/attributes/attribute_list_owner.h"
#include "views/common/explorer_view.h"

#include <QString>
#include <cstdint>
#include <string>

class CAttributeTreeList;
class QComboBox;
class QLabel;

// The attributes of one object, one value column per case, with the unit set they are
// shown in and the options that decide which attributes the server returns. Its commands
// act on the selected cell (CAttributesViewCommands).
class CVXAttributesView : public CExplorerView, public IAttributeListOwner {
    Q_OBJECT

public:
    CVXAttributesView(std::int32_t oid, CZOVezazuzeDoc& document, IExplorerFrame& frame,
                      QWidget* parent = nullptr);
    ~CVXAttributesView() override;

    ViewKind Kind() const override { return kAttributesViewKind; }
    std::int32_t Oid() const override { return oid_; }
    void OnInitialUpdate() override;
    void OnUpdate(std::int32_t hint, const UpdateHint& update) override;

    // IAttributeListOwner
    void SetHiddenCasesText(const QString& text) override;
    void RepopulateKeepingExpansion() override { PopulateView(true); }

    // Asks for the attributes again and fills the list; keeps the rows when that fails.
    void PopulateView(bool keepExpansion);
    // Another object in the same view.
    void ShowObject(std::int32_t oid);

    AttributeRequestOptions& Options() { return options_; }
    const AttributeRequestOptions& Options() const { return options_; }
    CAttributeTreeList& List() const { return *list_; }
    QComboBox& UnitSets() const { return *unitSets_; }
    QString Heading() const;
    QString HiddenCasesText() const;

private:
    void FillUnitSets();
    QString BuildHeading() const;
    void UpdateTitle();
    void ShowContextMenu(const QPoint& globalPosition);

    std::int32_t oid_;
    AttributeRequestOptions options_;
    CAttributeTreeList* list_ = nullptr;
    QComboBox* unitSets_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* hiddenCases_ = nullptr;
    class CAttributesViewCommands* commands_ = nullptr;
};
