// Packages, the package clipboard format and the paste check of the document.
#include "document/doc_support.h"
#include "document/package_clipboard.h"
#include "document/vx_explorer_doc.h"
#include "platform/clipboard.h"
#include "platform/component_registry.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "platform/ui_host.h"
#include "platform/xml.h"
#include "server/component_names.h"
#include "server/package_components.h"
#include "server/workspace_session.h"

#include <pugixml.hpp>

namespace {

// Shows the service's text as an information message with OK and Cancel buttons; the answer is not
// read, so either button only closes the message.
void ShowServiceMessage(const std::string& text) {
    platform::CurrentUiHost().ShowMessage(
        {text, "", platform::MessageIcon::Information, platform::MessageButtons::OkCancel});
}

// The package text of the listed objects, or the service's message.
std::string ExportText(IVXPackageService& service, const WorkspacePtr& workspace,
                       const std::vector<std::int32_t>& oids,
                       const platform::VariantArray& settings) {
    // Each OID is handed to the service before Export is called; a failed add throws before
    // anything is exported.
    for (std::int32_t oid : oids) {
        platform::ThrowIfFailed(service.AddObject(oid));
    }
    std::string text;
    // The service answers in one text: a package when it begins with '<', otherwise a message for
    // the user, so each caller tells the two apart by the first character.
    platform::ThrowIfFailed(service.Export(workspace, settings, "", text));
    return text;
}

// The number of objects a package holds, from its root element's "ObjectCount": only the
// root's start tag is read, never the whole package.
std::optional<std::int32_t> PackageObjectCount(const std::string& package) {
    // Holds the quote character while inside an attribute value, so a '>' inside quotes does not
    // end the tag: in `<Package Name="a>b" ObjectCount="3">` the first '>' is skipped and the tag
    // ends after `"3"`.
    char quote = 0;
    for (std::size_t end = 0; end < package.size(); ++end) {
        const char c = package[end];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // A root that is already self-closing ends in '/' here; dropping it keeps the appended
            // "/>" from making "//>", e.g. `<P ObjectCount="2"/` becomes `<P ObjectCount="2"/>`.
            std::string tag = package.substr(0, end);
            if (!tag.empty() && tag.back() == '/') {
                tag.pop_back();
            }
            pugi::xml_document root;
            pugi::xml_attribute count;
            // The start tag alone is parsed as an empty element; a tag that does not load, or has
            // no ObjectCount, gives no count.
            if (platform::LoadXml(tag + "/>", root)) {
                count = root.document_element().attribute("ObjectCount");
            }
            // A value that does not parse gives no count; one that does is cast to 32 bits,
            // dropping any fraction.
            std::optional<double> number =
                count ? platform::ParseDoubleExact(count.value()) : std::nullopt;
            return number ? std::optional(static_cast<std::int32_t>(*number)) : std::nullopt;
        }
    }
    // Reached when no '>' outside quotes exists, that is, the text holds no complete start tag.
    return std::nullopt;
}

// A failed read of the setting throws, while a setting that cannot be converted to text gives an
// empty string.
std::string TextSetting(IVXPackageDialog& dialog, std::int32_t position) {
    platform::Variant setting;
    platform::ThrowIfFailed(dialog.GetExportSetting(position, setting));
    platform::Variant text;
    return Succeeded(platform::ChangeType(setting, platform::VarType::Text, text)) ? text.Text()
                                                                                   : std::string();
}

} // namespace

HRESULT CZOVezazuzeDoc::ExportPackage(const std::vector<std::int32_t>& oids,
                                      const platform::Variant& value,
                                      std::optional<ExportedPackage>& exported) {
    // Cleared first, so after a cancel, a service message or a failure the caller finds no
    // package.
    exported.reset();
    return RunOperation(
        "CZOVezazuzeDoc::ExportPackage", __LINE__, FailurePolicy::None, [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            auto dialog =
                platform::CreateComponent<IVXPackageDialog>(component_names::kPackageDialog);
            platform::ThrowIfFailed(dialog->SetValue(value));
            bool ok = false;
            // A cancelled dialog ends here with nothing exported and no service created.
            platform::ThrowIfFailed(dialog->Show(workspace, host_.MainWindow(), 1, ok));
            if (!ok) {
                return;
            }
            auto service =
                platform::CreateComponent<IVXPackageService>(component_names::kPackageService);
            // Positions 1 through kPackageExportSettingCount are appended in order, so the array
            // lists the settings in the dialog's order.
            platform::VariantArray settings(1);
            for (std::int32_t position = 1; position <= kPackageExportSettingCount; ++position) {
                platform::Variant setting;
                platform::ThrowIfFailed(dialog->GetExportSetting(position, setting));
                settings.Append(setting);
            }
            std::string text = ExportText(*service, workspace, oids, settings);
            // Empty text does nothing; a non-XML answer is the service's message and yields no
            // package.
            if (!text.empty() && text.front() != '<') {
                ShowServiceMessage(text);
            } else if (!text.empty()) {
                // The result pairs the package file setting, read back from the dialog as text,
                // with the object count from the package root, which may be absent.
                exported =
                    ExportedPackage{TextSetting(*dialog, kPackageFile), PackageObjectCount(text)};
            }
        });
}

HRESULT CZOVezazuzeDoc::ImportPackage(std::int32_t targetFolderOid) {
    return RunChange(
        "CZOVezazuzeDoc::ImportPackage", __LINE__, FailurePolicy::None, [&](VXComException& scope) {
            WorkspacePtr workspace = Workspace(scope);
            auto dialog =
                platform::CreateComponent<IVXPackageDialog>(component_names::kPackageDialog);
            bool ok = false;
            platform::ThrowIfFailed(dialog->Show(workspace, host_.MainWindow(), 1, ok));
            if (!ok) {
                return;
            }
            std::string fileName;
            platform::Variant secondValue;
            std::int32_t count = 0;
            platform::ThrowIfFailed(dialog->GetPackageFileName(fileName));
            platform::ThrowIfFailed(dialog->GetImportOption(secondValue));
            platform::ThrowIfFailed(dialog->GetEntryCount(count));
            std::string entry;
            // Entries are numbered from 1 and only the first is imported; no entries or an empty
            // first entry ends without importing.
            if (count > 0) {
                platform::ThrowIfFailed(dialog->GetEntry(1, entry));
            }
            if (entry.empty()) {
                return;
            }
            auto service =
                platform::CreateComponent<IVXPackageService>(component_names::kPackageService);
            std::string message;
            // The dialog's import option and the target folder go to the service with
            // kPackageImportFromFile, and the service reports its result in message.
            platform::ThrowIfFailed(service->Import(workspace, entry, secondValue, targetFolderOid,
                                                    kPackageImportFromFile, message));
            if (!message.empty()) {
                ShowServiceMessage(message);
            }
        });
}

HRESULT CZOVezazuzeDoc::CopyAsPackage(const std::vector<std::int32_t>& oids) {
    return RunOperation("CZOVezazuzeDoc::CopyAsPackage", __LINE__,
                        FailurePolicy::ReportOnceAndRefresh, [&](VXComException& scope) {
                            auto service = platform::CreateComponent<IVXPackageService>(
                                component_names::kPackageService);
                            // Exports with no dialog and an empty settings array, unlike
                            // ExportPackage.
                            std::string text = ExportText(*service, Workspace(scope), oids,
                                                          platform::VariantArray(1));
                            if (text.empty()) {
                                return;
                            }
                            // Only a package goes to the clipboard, under its own format and
                            // encoded by EncodePackageClipboardText; PasteFromPackage reads it
                            // back with DecodePackageClipboardText.
                            if (text.front() == '<') {
                                platform::CurrentClipboard().SetData(
                                    {{kPackageClipboardFormat, EncodePackageClipboardText(text)}});
                            } else {
                                ShowServiceMessage(text);
                            }
                        });
}

HRESULT CZOVezazuzeDoc::PasteFromPackage(std::int32_t targetFolderOid) {
    return RunChange(
        "CZOVezazuzeDoc::PasteFromPackage", __LINE__, FailurePolicy::None,
        [&](VXComException& scope) {
            // No package on the clipboard is not an error: nothing is pasted.
            auto block = platform::CurrentClipboard().GetData(kPackageClipboardFormat);
            if (!block) {
                return;
            }
            std::optional<std::string> text = DecodePackageClipboardText(*block);
            // A block that does not decode is reported as E_INVALIDARG with a message for the
            // user.
            if (!text) {
                scope.Raise(VX_HERE, E_INVALIDARG,
                            "The package on the clipboard is damaged and cannot be pasted");
            }
            auto service =
                platform::CreateComponent<IVXPackageService>(component_names::kPackageService);
            std::string message;
            platform::ThrowIfFailed(
                service->ImportText(Workspace(scope), *text, targetFolderOid, message));
            // The service's answer is the user's only news of what was pasted.
            if (!message.empty()) {
                ShowServiceMessage(message);
            }
        });
}

// The paste check. Paste data from another workspace never pastes (packages carry objects
// between workspaces). Into the root anything from this workspace may go. Otherwise the
// target must be a folder kind ("FolderBase"), and every pasted object a "FolderItem" or a
// folder ("Folder", "DocumentFolder" derive from "FolderBase"); a "DocumentFolder" takes
// only documents and document folders; a "PbsV2TemplateItem" goes only into a template
// container that does not list it among its plant breakdown items already.
bool CZOVezazuzeDoc::CanPaste(std::int32_t targetFolderOid, const std::string& pasteData) {
    pugi::xml_document document;
    // Paste data that is not XML is refused.
    if (!platform::LoadXml(pasteData, document)) {
        return false;
    }
    // A missing FromWorkspace reads as an empty string, so an empty session workspace name is
    // refused as well; otherwise data without the attribute would match it.
    pugi::xml_node data = document.document_element();
    // Exactly: the catalogue keeps workspaces apart whose names differ only in letter case.
    if (data.attribute("FromWorkspace").value() != Session().workspaceName ||
        Session().workspaceName.empty()) {
        return false;
    }
    std::vector<std::int32_t> oids;
    // Each element child of the root is one pasted object; text and other non-element children are
    // skipped.
    for (pugi::xml_node object : data.children()) {
        if (object.type() == pugi::node_element) {
            oids.push_back(static_cast<std::int32_t>(
                platform::ParseLeadingLong(object.attribute("OID").value())));
        }
    }
    // Data naming no objects is refused, even for the root.
    if (oids.empty()) {
        return false;
    }
    // OID 0 is the root, which takes the paste without any class checks.
    if (targetFolderOid == 0) {
        return true;
    }
    try {
        CWorkspaceSession& session = Session();
        std::string targetClass = GetClassNameFromOid(targetFolderOid);
        if (!session.IsDerived(targetClass, "FolderBase")) {
            return false;
        }
        const bool documentFolder = session.IsDerived(targetClass, "DocumentFolder");
        std::vector<std::string> listedItems;
        // Only a template container reads its plant breakdown folder information; its OIDs stay
        // text and are compared with std::to_string(oid), so a listed "0012" does not match OID
        // 12.
        if (session.IsDerived(targetClass, "PbsV2TemplateContainer")) {
            pugi::xml_document info;
            if (platform::LoadXml(session.GetFolderInfoForPbs(targetFolderOid), info)) {
                for (pugi::xpath_node node : info.select_nodes("//OID")) {
                    listedItems.push_back(node.node().text().get());
                }
            }
        }
        // The first object that fails a rule refuses the whole paste.
        for (std::int32_t oid : oids) {
            std::string className = GetClassNameFromOid(oid);
            const bool folder = session.IsDerived(className, "Folder") ||
                                session.IsDerived(className, "DocumentFolder");
            if (!folder && !session.IsDerived(className, "FolderItem")) {
                return false;
            }
            // For example, a Folder pasted into a DocumentFolder passes the folder rule above but
            // is neither a Document nor a DocumentFolder, so it is refused here.
            if (documentFolder && !session.IsDerived(className, "Document") &&
                !session.IsDerived(className, "DocumentFolder")) {
                return false;
            }
            if (session.IsDerived(className, "PbsV2TemplateItem") &&
                (!session.IsDerived(targetClass, "PbsV2TemplateContainer") ||
                 std::find(listedItems.begin(), listedItems.end(), std::to_string(oid)) !=
                     listedItems.end())) {
                return false;
            }
        }
        return true;
    } catch (const platform::ComError&) {
        platform::GetErrorInfo(); // a question the server could not answer refuses the paste
        return false;
    }
}
