// The package reader. Whatever it accepts is whole (every id it refers to is one of its
// objects), imports into the demo workspace without a stray failure, and what the import
// made the writer writes back as a package the reader takes whole. Inputs of a few bytes
// instead pick demo objects and export settings for the writer. Every write to the
// workspace is rolled back.
#include "workspace_server/packages/package.h"

#include "tests/fuzz/fuzz_target.h"
#include "tests/fuzz/fuzz_workspace.h"
#include "workspace_server/model/folder_store.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/packages/package_importer.h"
#include "workspace_server/packages/package_writer.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

using workspace_server::Package;

// The reference check lets through a value with no reference at all and one whose reference has
// object 0; only a nonzero object id must be among the packaged objects.
void CheckWhole(const Package& package) {
    fuzz::Check(package.positions.size() == package.objects.size(), "object ids are distinct");
    std::set<std::string> cases;
    for (const workspace_server::PackageCase& packageCase : package.cases) {
        cases.insert(packageCase.name);
        for (int id : packageCase.members) {
            fuzz::Check(package.Find(id) != nullptr, "a case member is a packaged object");
        }
    }
    for (int id : package.roots) {
        fuzz::Check(package.Find(id) != nullptr, "a root is a packaged object");
    }
    for (const workspace_server::PackageContainer& container : package.containers) {
        fuzz::Check(package.Find(container.object) != nullptr, "a container is packaged");
        for (int id : container.members) {
            fuzz::Check(package.Find(id) != nullptr, "a container member is packaged");
        }
    }
    for (const workspace_server::PackageObject& object : package.objects) {
        for (const workspace_server::PackageValue& value : object.values) {
            fuzz::Check(!value.reference || value.reference->object == 0 ||
                            package.Find(value.reference->object) != nullptr,
                        "a value refers to a packaged object or to one by name");
        }
    }
}

// The header arguments are fixed, so only the listed objects and the settings vary between runs.
// Reading the written text back must give a package that passes CheckWhole and holds as many
// objects as the writer reports having written.
void CheckWrittenBackWhole(workspace_server::WorkspaceStore& store,
                           const std::vector<workspace_server::Oid>& listed,
                           const workspace_server::PackageExportSettings& settings) {
    workspace_server::PackageWriter writer(store, settings);
    const std::string text = writer.Write(listed, "Demo Plant", "2026-01-01T00:00:00", "fuzz",
                                          "a package written by the fuzzer");
    Package again = Package::Read(text);
    CheckWhole(again);
    fuzz::Check(again.objects.size() == writer.ObjectCount(),
                "a written package reads back with every object");
}

// The import runs inside a rolled-back transaction, so each input starts from the same demo
// workspace and leaves it unchanged.
void CheckImportWritesBack(const Package& package) {
    fuzz::RunRolledBack([&](workspace_server::ServiceContext& context) {
        workspace_server::WorkspaceStore& store = context.store;
        const workspace_server::Oid root = store.RootFolder();
        std::vector<workspace_server::Oid> before = store.Folders().MemberOids(root);
        workspace_server::PackageImporter(context, kPackageRenameClashes).Import(package, 0);
        std::vector<workspace_server::Oid> imported;
        // The imported objects are the root folder members that were not there before the import.
        // Only what the import placed directly in the root folder is written back.
        for (workspace_server::Oid member : store.Folders().MemberOids(root)) {
            if (std::find(before.begin(), before.end(), member) == before.end()) {
                imported.push_back(member);
            }
        }
        workspace_server::PackageExportSettings settings;
        // With history included, the writer also has to write the imported objects' history in a
        // form the reader takes back whole.
        settings.includeHistory = true;
        CheckWrittenBackWhole(store, imported, settings);
    });
}

// Bits of the first byte turn four export settings on; for example 0x05 sets governingCaseOnly and
// includeFiles. Each further byte is taken as an oid from 0 to 255, which may be repeated or name
// no object. The writer must still produce a package that reads back whole.
void CheckWriterRoundTrip(const std::uint8_t* data, std::size_t size) {
    fuzz::RunRolledBack([&](workspace_server::ServiceContext& context) {
        workspace_server::PackageExportSettings settings;
        settings.governingCaseOnly = data[0] & 1;
        settings.includeHistory = data[0] & 2;
        settings.includeFiles = data[0] & 4;
        settings.folderStructure = data[0] & 8;
        std::vector<workspace_server::Oid> listed;
        for (std::size_t i = 1; i < size; ++i) {
            listed.push_back(data[i]);
        }
        CheckWrittenBackWhole(context.store, listed, settings);
    });
}

int FuzzPackage(const std::uint8_t* data, std::size_t size) {
    // Inputs of one to four bytes go only to the writer path, where data[0] is always present.
    // Empty and longer inputs go to the reader.
    if (size > 0 && size <= 4) {
        CheckWriterRoundTrip(data, size);
        return 0;
    }
    std::optional<Package> package;
    // A service error thrown by Read leaves package empty, so only packages the reader accepted
    // are checked and imported.
    fuzz::RunExpectingServiceErrors([&] { package = Package::Read(fuzz::Text(data, size)); });
    if (package) {
        CheckWhole(*package);
        CheckImportWritesBack(*package);
    }
    return 0;
}

} // namespace

EXPLORER_FUZZ_TARGET(package, FuzzPackage);
