/*
 * Registers the attributes view's commands in the view's command table and builds its menus. Each
 * command pairs a handler with a state function. Option toggles flip a flag in the view's options
 * and refetch. Selection commands read a SelectedAttribute from the list both when run and when
 * their state is asked, and the predicates at the top decide where each applies. Changes go to the
 * document as small XML requests whose string values are escaped, and a success refetches while
 * keeping expansion, through Repopulating. The constructor registers every command before AddMenus
 * places their ids in menus.
 */
#include "views/attributes/attributes_view_commands.h"

#include "dialogs/objects/class_view_selector_dlg.h"
#include "document/vx_explorer_doc.h"
#include "foundation/com_exception.h"
#include "foundation/command_scope.h"
#include "platform/com_error.h"
#include "platform/error_info.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/workspace_session.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view.h"
#include "views/attributes/selected_attribute.h"
#include "views/common/explorer_frame.h"
#include "views/common/object_case_commands.h"
#include "views/common/update_hint.h"
#include "views/common/view_command_ids.h"

#include <QMenu>
#include <pugixml.hpp>

namespace ids = view_command_ids;
using platform::EscapeXmlAttribute;

namespace {

// The OID a selection reply ("<Select><Option Value="..."/></Select>") names; 0 for none.
std::int32_t SelectedOid(const std::string& selection) {
    pugi::xml_document document;
    // An empty or unparsable selection yields 0, meaning nothing was chosen.
    if (selection.empty() || !platform::LoadXml(selection, document)) {
        return 0;
    }
    // This takes the first element anywhere in the document that has a Value attribute. With no
    // such node, pugixml's null handles yield 0. For example, "<Select><Option
    // Value=\"42\"/></Select>" gives 42.
    return document.select_node("//*[@Value]").node().attribute("Value").as_int();
}

bool CanTakeAnotherObject(const SelectedAttribute& selected) {
    // Applies to an object attribute row that is not one of its elements and can take another
    // object: either a vector ("n") or a single slot holding nothing yet. For example,
    // multiplicity "1" with heldOid 17 gives false.
    return selected.IsObject() && !selected.isObjectElement &&
           (selected.multiplicity == "n" || (selected.multiplicity == "1" && !selected.heldOid));
}

// A new object belongs to its owner; an association only refers to objects of their own.
bool CanTakeNewObject(const SelectedAttribute& selected) {
    return CanTakeAnotherObject(selected) && !selected.isAssociation;
}

bool HoldsObject(const SelectedAttribute& selected) {
    // The "n" row of a vector is itself excluded, so removal applies to a row that holds one
    // object.
    return selected.HoldsObject() && selected.multiplicity != "n";
}

// Deleting through an association would delete an object that is not the owner's.
bool HoldsOwnObject(const SelectedAttribute& selected) {
    return HoldsObject(selected) && !selected.isAssociation;
}

} // namespace

CAttributesViewCommands::CAttributesViewCommands(CVXAttributesView& view) : view_(view) {
    AddOptions();
    AddAttributeCommands();
    AddObjectCommands();
    AddCaseCommands();
    AddMenus();
}

bool CAttributesViewCommands::WorkspaceOpen() const {
    return view_.Document().Host().Session().HasOpenWorkspace();
}

void CAttributesViewCommands::AddMenus() {
    QMenu* attribute = view_.AddMenu(QObject::tr("A&ttribute"));
    AddCommandEntry(attribute, ids::kAttributeProperties);
    attribute->addSeparator();
    for (int id : {ids::kInsertItem, ids::kInsertExistingItem, ids::kRemoveItem, ids::kDeleteItem,
                   ids::kChangeClass}) {
        AddCommandEntry(attribute, id);
    }
    attribute->addSeparator();
    AddCommandEntry(attribute, ids::kAttributeClaim);
    AddCommandEntry(attribute, ids::kAttributeUnClaim);

    QMenu* object = view_.AddMenu(QObject::tr("O&bject"));
    for (int id : {ids::kSelectObject, ids::kSelectClassView, ids::kRefreshAttributes}) {
        AddCommandEntry(object, id);
    }
    object->addSeparator();
    for (int id : {ids::kCopyObjectCase, ids::kRemoveObjectCase, ids::kRestrictedCase}) {
        AddCommandEntry(object, id);
    }

    QMenu* options = view_.AddMenu(QObject::tr("O&ptions"));
    for (int id : {ids::kShowAllAttributes, ids::kShowAssociations, ids::kShowSystemAttributes,
                   ids::kShowDeprecatedAttributes}) {
        AddCommandEntry(options, id);
    }

    QMenu* governing = view_.AddMenu(QObject::tr("&Governing Case"));
    AddCommandEntry(governing, ids::kSetObjectGoverningCase);
    AddCommandEntry(governing, ids::kResetObjectGoverningCase);
}

void CAttributesViewCommands::AddOptions() {
    struct Option {
        int id;
        // A pointer to member lets one loop register all four option toggles against the same
        // options object.
        bool AttributeRequestOptions::*flag;
    };
    static constexpr Option kOptions[] = {
        {ids::kShowAllAttributes, &AttributeRequestOptions::showAll},
        {ids::kShowAssociations, &AttributeRequestOptions::showAssociations},
        {ids::kShowSystemAttributes, &AttributeRequestOptions::showSystem},
        {ids::kShowDeprecatedAttributes, &AttributeRequestOptions::showDeprecated},
    };
    for (const Option& option : kOptions) {
        view_.Commands().Add(
            option.id,
            [this, flag = option.flag] {
                // The reference writes into the view's own options, so the toggle persists. The
                // refetch drops expansion.
                bool& value = view_.Options().*flag;
                value = !value;
                view_.PopulateView(false);
            },
            [this, flag = option.flag] {
                // The state pairs "workspace open" with the flag's current value.
                return CommandState{WorkspaceOpen(), view_.Options().*flag};
            });
    }
}

void CAttributesViewCommands::AddOnSelection(
    int id, const char* handlerName, std::function<void(const SelectedAttribute&)> handler,
    std::function<bool(const SelectedAttribute&)> applies) {
    view_.Commands().Add(
        id,
        [this, handlerName, handler = std::move(handler)] {
            // The selection is read again when the command runs, not taken from the last state
            // query. With no selection nothing happens.
            std::optional<SelectedAttribute> selected = SelectedAttribute::Of(view_.List());
            if (!selected) {
                return;
            }
            // The handler runs inside RunCommandInScope under handlerName, so ThrowIfFailed inside
            // a handler ends there.
            RunCommandInScope(handlerName, [&](VXComException&) { handler(*selected); });
        },
        [this, applies = std::move(applies)] {
            if (!WorkspaceOpen()) {
                // With no workspace, the default CommandState is returned without reading the
                // selection.
                return CommandState{};
            }
            std::optional<SelectedAttribute> selected = SelectedAttribute::Of(view_.List());
            return CommandState{selected && applies(*selected), false};
        });
}

void CAttributesViewCommands::AddAttributeCommands() {
    AddOnSelection(
        ids::kAttributeProperties, "CVXAttributesView::OnProperties",
        [this](const SelectedAttribute& selected) { OnProperties(selected); },
        [](const SelectedAttribute&) { return true; });
    AddOnSelection(
        ids::kInsertItem, "CVXAttributesView::OnObjectAttributeInsertItem",
        [this](const SelectedAttribute& selected) { OnInsertItem(selected, false); },
        CanTakeNewObject);
    AddOnSelection(
        ids::kInsertExistingItem, "CVXAttributesView::OnObjectAttributeInsertExistingItem",
        [this](const SelectedAttribute& selected) { OnInsertItem(selected, true); },
        CanTakeAnotherObject);
    AddOnSelection(
        ids::kRemoveItem, "CVXAttributesView::OnObjectAttributeRemoveItem",
        [this](const SelectedAttribute& selected) { OnRemoveItem(selected, false); }, HoldsObject);
    AddOnSelection(
        ids::kDeleteItem, "CVXAttributesView::OnObjectAttributeDeleteItem",
        [this](const SelectedAttribute& selected) { OnRemoveItem(selected, true); },
        HoldsOwnObject);
    AddOnSelection(
        ids::kChangeClass, "CVXAttributesView::OnChangeObjectClass",
        [this](const SelectedAttribute& selected) { OnChangeObjectClass(selected); },
        HoldsOwnObject);
    AddOnSelection(
        ids::kAttributeClaim, "CVXAttributesView::OnObjectClaim",
        [this](const SelectedAttribute& selected) {
            // Only a positive result counts as a claim; anything else only fetches the error info.
            if (view_.Document().ClaimObject(selected.heldOid, nullptr) > 0) {
                view_.PopulateView(true);
            } else {
                platform::GetErrorInfo(); // shown by the document, or cancelled
            }
        },
        HoldsObject);
    AddOnSelection(
        ids::kAttributeUnClaim, "CVXAttributesView::OnObjectUnClaim",
        [this](const SelectedAttribute& selected) {
            Repopulating(view_.Document().UnClaimObject(selected.heldOid));
        },
        HoldsObject);
}

void CAttributesViewCommands::AddObjectCommands() {
    // These commands need only an open workspace, not a selection.
    auto open = [this] { return CommandState{WorkspaceOpen(), false}; };
    view_.Commands().Add(
        ids::kSelectObject, [this] { OnSelectObject(); }, open);
    view_.Commands().Add(
        ids::kSelectClassView, [this] { OnSelectClassView(); }, open);
    view_.Commands().Add(
        ids::kRefreshAttributes, [this] { view_.PopulateView(true); }, open);
}

void CAttributesViewCommands::AddCaseCommands() {
    auto open = [this] { return CommandState{WorkspaceOpen(), false}; };
    view_.Commands().Add(
        ids::kCopyObjectCase,
        [this] { Repopulating(view_.Document().ObjectCaseCopy({view_.Oid()})); }, open);
    view_.Commands().Add(
        ids::kRemoveObjectCase,
        [this] { Repopulating(view_.Document().ObjectCaseRemove(view_.Oid())); }, open);
    view_.Commands().Add(
        ids::kRestrictedCase, [this] { OnCaseCreateLocal(); }, open);
    view_.Commands().Add(
        ids::kSetObjectGoverningCase, [this] { OnSetObjectGoverningCase(); }, open);
    view_.Commands().Add(
        ids::kResetObjectGoverningCase, [this] { OnResetGoverningCase(); }, open);
}

void CAttributesViewCommands::Repopulating(HRESULT hr) {
    // Any failure stops here, so the list keeps its rows.
    if (Failed(hr)) {
        platform::GetErrorInfo(); // shown by the document
        return;
    }
    view_.PopulateView(true);
}

void CAttributesViewCommands::OnProperties(const SelectedAttribute& selected) {
    // The owning object and the attribute, in the case of the selected column: the dialog
    // shows and writes that case's value.
    if (Succeeded(view_.Document().ShowAttributeProperties(
            selected.ownerOid, selected.name, selected.caseName, selected.RequestView(),
            selected.index, view_.Options().unitSet))) {
        view_.PopulateView(true);
    } else {
        platform::GetErrorInfo(); // shown
    }
}

void CAttributesViewCommands::OnInsertItem(const SelectedAttribute& selected, bool existing) {
    // For a vector, the new item is appended at count. Otherwise the selected index is used,
    // clamped at 0; for example, index -1 becomes 0.
    const std::int32_t index =
        selected.multiplicity == "n" ? selected.count : std::max(selected.index, 0);
    std::string newObject;
    if (existing) {
        std::string selection;
        // The picker is filtered by the attribute's class and class view. A failure throws into
        // the command's scope.
        platform::ThrowIfFailed(view_.Document().SelectFilteredObject(
            selected.attributeClass, selected.attributeClassView, selection, -1, 0));
        const std::int32_t chosen = SelectedOid(selection);
        // A cancelled or empty pick sends no request.
        if (!chosen) {
            return;
        }
        // The leading space lets this optional attribute slot in between Index and CaseName.
        newObject = platform::Format(" NewObjectID=\"%d\"", chosen);
    }
    // Every string value is escaped with EscapeXmlAttribute and numbers go in through %d, so names
    // with quotes or ampersands keep the request well formed.
    const std::string request = platform::Format(
        "<AssertAttribute OID=\"%d\" Name=\"%s\" ClassView=\"%s\" Index=\"%d\"%s CaseName=\"%s\"/>",
        selected.ownerOid, EscapeXmlAttribute(selected.name).c_str(),
        EscapeXmlAttribute(selected.RequestView()).c_str(), index, newObject.c_str(),
        EscapeXmlAttribute(selected.caseName).c_str());
    Repopulating(view_.Document().AssertAttribute(request));
}

void CAttributesViewCommands::OnRemoveItem(const SelectedAttribute& selected, bool deleteItem) {
    // Only deleting asks for confirmation; any answer other than Yes cancels.
    if (deleteItem &&
        platform::CurrentUiHost().ShowMessage(
            {"This action will permanently delete the selected object from the workspace.\n"
             "Do you want to continue ?",
             "", platform::MessageIcon::Question, platform::MessageButtons::YesNo}) !=
            platform::MessageResult::Yes) {
        return;
    }
    // DeleteItem tells the server whether to also delete the object or only remove it from the
    // attribute.
    const std::string request = platform::Format(
        "<RemoveAttribute OID=\"%d\" Name=\"%s\" Index=\"%d\" ClassView=\"%s\" CaseName=\"%s\" "
        "DeleteItem=\"%s\" />",
        selected.ownerOid, EscapeXmlAttribute(selected.name).c_str(), selected.index,
        EscapeXmlAttribute(selected.RequestView()).c_str(),
        EscapeXmlAttribute(selected.caseName).c_str(), deleteItem ? "True" : "False");
    Repopulating(view_.Document().RemoveAttribute(request));
}

void CAttributesViewCommands::OnChangeObjectClass(const SelectedAttribute& selected) {
    std::vector<std::string> classes;
    // A failed or empty class pick sends nothing. Only the first chosen class is used.
    if (!view_.Document().GenSvcsSelectClasses(true, "", selected.attributeClass, classes) ||
        classes.empty()) {
        return;
    }
    const std::string request =
        platform::Format("<ChangeAttributeClass OID=\"%d\" NewClass=\"%s\"/>", selected.heldOid,
                         EscapeXmlAttribute(classes.front()).c_str());
    Repopulating(view_.Document().ChangeAttributeClass(request));
}

void CAttributesViewCommands::OnSelectObject() {
    // This runs in its own scope because it does not go through AddOnSelection. The pick is
    // limited to FolderItem objects, and a result of 0 keeps the current object.
    RunCommandInScope("CVXAttributesView::OnSelectobject", [&](VXComException&) {
        std::string selection;
        platform::ThrowIfFailed(
            view_.Document().SelectFilteredObject("FolderItem", "", selection, -1, 0));
        if (const std::int32_t oid = SelectedOid(selection)) {
            view_.ShowObject(oid);
        }
    });
}

void CAttributesViewCommands::OnSelectClassView() {
    CClassViewSelectorDlg dialog(view_.Document().Host().Session().CurrentWorkspace(),
                                 view_.Options().classView, &view_);
    // A cancelled dialog, or one that returns the same class view, leaves the view as it is.
    if (dialog.exec() != QDialog::Accepted || dialog.ClassView() == view_.Options().classView) {
        return;
    }
    view_.Options().classView = dialog.ClassView();
    // An empty class view means the server's default class view is used.
    view_.Options().useDefaultClassView = dialog.ClassView().empty();
    view_.PopulateView(false);
}

void CAttributesViewCommands::OnCaseCreateLocal() {
    // The case commands delegate to the shared object case helpers, passing only this view's OID.
    object_case_commands::CreateRestrictedCase(view_.Document(), view_.Frame(), &view_,
                                               {view_.Oid()});
}

void CAttributesViewCommands::OnSetObjectGoverningCase() {
    object_case_commands::SetGoverningCase(view_.Document(), view_.Frame(), {view_.Oid()});
}

void CAttributesViewCommands::OnResetGoverningCase() {
    object_case_commands::ResetGoverningCase(view_.Document(), view_.Frame(), {view_.Oid()});
}
