#pragma once

#include "platform/variant.h"
#include "platform/variant_array.h"
#include "server/workspace.h"

#include <cstdint>
#include <string>

// Packages carry objects from one workspace to another: exported to a package file or
// to the clipboard as a package text, imported into a folder. The format and the
// meaning of the settings are the server's (workspace_server/PROTOCOL.md, "Packages").

// Positions of the package dialog's export settings, as GetExportSetting reads them and
// as the package service's Export takes them in its options array.
enum PackageExportSetting : std::int32_t {
    kPackageCases = 1,           // Int32: 0 every case with values, 1 the governing case only
    kPackageHistory = 2,         // Bool: the values' change history goes along
    kPackageFiles = 3,           // Bool: the content of File objects goes along
    kPackageFolderStructure = 4, // Bool: folders go with their contents (else their objects, flat)
    kPackageFile = 5,            // Text: the package file to write (empty: none)
    kPackageDescription = 6,     // Text: a description kept in the package
};
inline constexpr std::int32_t kPackageExportSettingCount = 6;

// How an import names objects whose name the target workspace already uses: the second
// value of the package dialog's import.
enum PackageNameClash : std::int32_t {
    kPackageRenameClashes = 0, // "P-101A" becomes "P-101A (2)"
    kPackageKeepNames = 1,     // names as in the package, even when taken
};

// Bits of the flags argument of IVXPackageService::Import.
inline constexpr std::int32_t kPackageImportFromFile = 1; // the entry is a package file's path

// The package dialog. Export: SetValue, then Show, then the six export settings. Import:
// Show without SetValue, then the package file name, the name-clash value and the
// entries (the package files chosen).
class IVXPackageDialog : public virtual platform::Component {
public:
    // The caller's value before an export: a text names what is exported (it suggests
    // the file name); any value makes the next Show an export.
    virtual HRESULT SetValue(const platform::Variant& value) = 0;
    // Flag 1 shows the dialog modally; 0 takes the settings as they stand (defaults).
    virtual HRESULT Show(const WorkspacePtr& workspace, std::int32_t ownerWindow, std::int32_t flag,
                         bool& ok) = 0;
    // position from 1 to kPackageExportSettingCount
    virtual HRESULT GetExportSetting(std::int32_t position, platform::Variant& value) = 0;
    virtual HRESULT GetPackageFileName(std::string& path) = 0;
    // A PackageNameClash as Int32.
    virtual HRESULT GetImportOption(platform::Variant& value) = 0;
    virtual HRESULT GetEntryCount(std::int32_t& count) = 0;
    // index from 1
    virtual HRESULT GetEntry(std::int32_t index, std::string& entry) = 0;
};

// The package service: export of the objects added, import of a package file or text.
class IVXPackageService : public virtual platform::Component {
public:
    virtual HRESULT AddObject(std::int32_t oid) = 0;
    // Exports the objects added. `options` holds the export settings by position from
    // its lower bound (fewer, or empty values, take the defaults); `texts` is a comment
    // kept in the package. Answers the package text, which starts with "<"; with nothing
    // to export it answers a message for the user instead. With a package file in the
    // settings the package is written there as well.
    virtual HRESULT Export(const WorkspacePtr& workspace, const platform::VariantArray& options,
                           const std::string& texts, std::string& packageText) = 0;
    // Imports the package of the entry (a file's path with kPackageImportFromFile, else
    // the package text) into the target folder (0 = root); `secondValue` is a
    // PackageNameClash. Answers a summary for the user.
    virtual HRESULT Import(const WorkspacePtr& workspace, const std::string& entryText,
                           const platform::Variant& secondValue, std::int32_t targetFolderOid,
                           std::int32_t flags, std::string& messageText) = 0;
    // Imports a package text (the clipboard's) into the target folder, renaming clashes.
    virtual HRESULT ImportText(const WorkspacePtr& workspace, const std::string& packageText,
                               std::int32_t targetFolderOid, std::string& messageText) = 0;
};

// Imports a plant model file of the XMpLant family into a folder.
class IVXXMpLantImport : public virtual platform::Component {
public:
    // Answers a summary: "Imported N objects; M warnings: ...".
    virtual HRESULT ImportXMpLant(const WorkspacePtr& workspace, const std::string& filePath,
                                  std::int32_t targetFolderOid, std::string& messageText) = 0;
};
