// Attribute operations of the document.
#include "document/doc_support.h"
#include "document/vx_explorer_doc.h"
#include "platform/component_registry.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "server/selector_components.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>

using document_support::Require;

// The request text goes unchanged to the folder services for the current workspace, and RunChange
// turns a thrown failure into the returned HRESULT under ReportOnceAndRefresh.
HRESULT CZOVezazuzeDoc::AssertAttribute(const std::string& request) {
    return RunChange("CZOVezazuzeDoc::AssertAttribute", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                                     .AssertAttribute(Workspace(scope), request));
                     });
}

// This follows the same path as AssertAttribute, with RemoveAttribute as the server call.
HRESULT CZOVezazuzeDoc::RemoveAttribute(const std::string& request) {
    return RunChange("CZOVezazuzeDoc::RemoveAttribute", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                                     .RemoveAttribute(Workspace(scope), request));
                     });
}

std::optional<std::vector<std::string>> CZOVezazuzeDoc::GetAttributeNames() {
    // With no open workspace the server is not called, and the caller gets nullopt just as for a
    // failed call.
    if (!Session().IsWorkspaceOpen()) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    HRESULT hr = RunOperation(
        "CZOVezazuzeDoc::GetAttributeNames", __LINE__, FailurePolicy::Always,
        [&](VXComException& scope) {
            platform::ThrowIfFailed(
                Require(scope, Session().classServices).GetAttributeNames(Workspace(scope), names));
        });
    // A failure yields nullopt, so callers can tell a failed read from a workspace with no
    // attribute names.
    if (Failed(hr)) {
        platform::GetErrorInfo(); // shown
        return std::nullopt;
    }
    return names;
}

HRESULT CZOVezazuzeDoc::ChangeAttributeClass(const std::string& request) {
    return RunChange("CZOVezazuzeDoc::ChangeAttributeClass", __LINE__,
                     FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                         platform::ThrowIfFailed(
                             Require(scope, Session().folderServices)
                                 .ChangeAttributeClass(Workspace(scope), request));
                         // Cached class names are cleared only after the server call succeeded,
                         // since a failed call throws before reaching this line.
                         Session().ClearClassNameCache();
                     });
}

// unitSets is appended to, not cleared. defaultSet may be null; when it is given, it receives the
// Name of the last child whose Default attribute is true.
HRESULT CZOVezazuzeDoc::GetUnitSets(std::vector<std::string>& unitSets, std::string* defaultSet) {
    return RunOperation(
        "CZOVezazuzeDoc::GetUnitSets", __LINE__, FailurePolicy::AlwaysFlagged,
        [&](VXComException& scope) {
            std::string reply;
            platform::ThrowIfFailed(
                Require(scope, Session().folderServices).GetUnitSets(Workspace(scope), reply));
            pugi::xml_document document;
            // A reply that is not XML raises with the parser's message; a well-formed reply of
            // another shape simply adds nothing.
            if (platform::XmlLoadResult loaded = platform::LoadXml(reply, document); !loaded) {
                scope.Raise(VX_HERE, E_FAIL, "The unit set reply could not be read: %s",
                            loaded.error.c_str());
            }
            for (pugi::xml_node child : document.document_element().children()) {
                // A child without a Name attribute is skipped, even when it is marked Default.
                if (pugi::xml_attribute name = child.attribute("Name")) {
                    unitSets.push_back(name.value());
                    if (defaultSet && child.attribute("Default").as_bool()) {
                        *defaultSet = name.value();
                    }
                }
            }
        });
}

HRESULT CZOVezazuzeDoc::EnumerationOptions(const std::string& enumerationName,
                                           std::vector<std::string>& options, bool& closed) {
    return RunOperation(
        "CZOVezazuzeDoc::EnumerationOptions", __LINE__, FailurePolicy::ReportOnce,
        [&](VXComException& scope) {
            platform::VariantArray answer;
            bool isClosed = false;
            platform::ThrowIfFailed(
                Require(scope, Session().objectServices)
                    .EnumerationOptions(Workspace(scope), enumerationName, isClosed, answer));
            // An item that cannot be converted to text keeps its place as an empty string, so
            // positions match the server's list; options is appended to, not cleared.
            for (const platform::Variant& item : answer.Items()) {
                platform::Variant text;
                options.push_back(
                    Succeeded(platform::ChangeType(item, platform::VarType::Text, text))
                        ? text.Text()
                        : std::string());
            }
            // The editors offer it to clear a value.
            options.push_back("<Clear>");
            // closed is set last, so a thrown failure leaves the caller's flag as it was, though
            // options may already hold items.
            closed = isClosed;
        });
}

HRESULT CZOVezazuzeDoc::GetAttributeHistory(std::int32_t oid, std::string& reply,
                                            const std::string& attributeName,
                                            const std::string& caseName,
                                            const std::string& classView, std::int32_t index,
                                            std::int32_t flags, platform::DateValue start,
                                            platform::DateValue end) {
    return RunOperation("CZOVezazuzeDoc::GetAttributeHistory", __LINE__,
                        FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                            // The answer goes to a local first, so reply changes only when the
                            // server call succeeds.
                            std::string answer;
                            platform::ThrowIfFailed(
                                Require(scope, Session().historyServices)
                                    .GetAttributeHistory(Workspace(scope), oid, attributeName,
                                                         caseName, classView, index, flags, start,
                                                         end, answer));
                            reply = std::move(answer);
                        });
}

HRESULT CZOVezazuzeDoc::ShowAttributeProperties(std::int32_t oid, const std::string& attributeName,
                                                const std::string& caseName,
                                                const std::string& classView, std::int32_t index,
                                                const std::string& unitSet) {
    return RunOperation(
        "CZOVezazuzeDoc::ShowAttributeProperties", __LINE__, FailurePolicy::AlwaysAndRefreshFlagged,
        [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            std::string properties;
            platform::ThrowIfFailed(Require(scope, Session().folderServices)
                                        .ShowAttributeProperties(workspace, oid, attributeName,
                                                                 caseName, classView, index,
                                                                 unitSet, properties));
            std::string history;
            // The history is read through the document's own GetAttributeHistory with a fixed
            // index of -2, flags of 1 and default dates. Its failure is raised again in this
            // scope, so the dialog is not shown.
            HRESULT hr = GetAttributeHistory(oid, history, attributeName, caseName, classView, -2,
                                             1, platform::DateValue{}, platform::DateValue{});
            if (Failed(hr)) {
                scope.Raise(VX_HERE, hr);
            }
            // The dialog opens only after both the properties and the history have been read.
            host_.Dialogs().ShowAttributeProperties(
                *this, {oid, attributeName, caseName, classView, index}, properties, history);
        });
}

bool CZOVezazuzeDoc::GenSvcsSelectClasses(bool flag, const std::string& currentClass,
                                          const std::string& rootClass,
                                          std::vector<std::string>& classes) {
    // chosen stays false on every early return and on any failure, so false covers cancel, error
    // and the single-class case alike.
    bool chosen = false;
    RunOperation("CZOVezazuzeDoc::GenSvcsSelectClasses", __LINE__, FailurePolicy::ReportOnce,
                 [&](VXComException& scope) {
                     std::shared_ptr<IVXClassSelector> selector;
                     platform::ThrowIfFailed(platform::ComponentRegistry::Instance().CreateInstance(
                         component_names::kClassSelector, selector));
                     WorkspacePtr workspace = Workspace(scope);
                     // A current class takes precedence; the root class is set only when no
                     // current class is given.
                     if (!currentClass.empty()) {
                         platform::ThrowIfFailed(selector->SetCurrentClass(currentClass));
                     } else if (!rootClass.empty()) {
                         platform::ThrowIfFailed(selector->SetRootClass(rootClass));
                     }
                     platform::ThrowIfFailed(selector->SetFlag(flag));
                     platform::ThrowIfFailed(selector->Load(workspace));
                     std::int32_t offered = 0;
                     platform::ThrowIfFailed(selector->GetOfferedCount(offered));
                     // With one offered class there is nothing to pick, so a message is shown and
                     // false is returned.
                     if (offered == 1) {
                         platform::CurrentUiHost().ShowMessage(
                             {"There are no other classes available for this item", "",
                              platform::MessageIcon::Information, platform::MessageButtons::Ok});
                         return;
                     }
                     // With none offered, the result only says whether the caller's classes
                     // already held names; classes is left as it came.
                     if (offered == 0) {
                         chosen = !classes.empty();
                         return;
                     }
                     bool ok = false;
                     platform::ThrowIfFailed(selector->Show(workspace, host_.MainWindow(), ok));
                     if (!ok) {
                         return;
                     }
                     std::int32_t count = 0;
                     platform::ThrowIfFailed(selector->GetSelectedCount(count));
                     // Selected classes are numbered from 1 and appended to whatever classes
                     // already holds.
                     for (std::int32_t index = 1; index <= count; ++index) {
                         std::string name;
                         platform::ThrowIfFailed(selector->GetSelectedClassName(index, name));
                         classes.push_back(name);
                     }
                     chosen = true;
                 });
    return chosen;
}
