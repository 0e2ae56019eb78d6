/*
 * Generates a benchmark workspace. It validates the sizes, creates the store file, and fills it in
 * one transaction with folders and equipment objects, each carrying three values in the case
 * "Design". It then reports counts and elapsed time. Kinds, tags and values are derived from the
 * object's index alone, and a single clock reading stamps every write, so two runs with the same
 * arguments differ only in that time. If filling throws, the store is dropped and the file with
 * its "-wal" and "-shm" companions is removed before the exception is rethrown.
 */
#include "workspace_server/sample/workspace_generator.h"

#include "platform/text.h"
#include "workspace_server/model/workspace_store.h"
#include "workspace_server/storage/storage_error.h"
#include "workspace_server/storage/transaction.h"

#include <array>

namespace workspace_server {

namespace {

struct Kind {
    const char* className;
    const char* tagPrefix;
};

constexpr std::array<Kind, 8> kKinds = {{
    {"CentrifugalPump", "P"},
    {"Drum", "V"},
    {"ShellAndTubeExchanger", "E"},
    {"Tank", "T"},
    {"Compressor", "C"},
    {"FlowController", "FIC"},
    {"PressureTransmitter", "PT"},
    {"TemperatureElement", "TE"},
}};

constexpr std::array<const char*, 5> kMaterials = {"CS", "SS304", "SS316", "Duplex", "Inconel"};

void Fill(WorkspaceStore& store, int objectCount, int largestFolderSize,
          const GeneratorOptions& options, GeneratorReport& report) {
    // One reading of the clock for the whole run: the objects are made "at once".
    auto now = std::chrono::system_clock::now();
    // The lambda copies `now`, so every time stamp the store asks for is this one value.
    store.SetClock([now] { return now; });

    // Every write below shares this transaction; it is committed only after the last object.
    Transaction transaction(store.GetDatabase());
    ObjectStore& objects = store.Objects();
    FolderStore& folders = store.Folders();
    AttributeStore& attributes = store.Attributes();
    CaseId design = store.Cases().Get("Design").id;
    Oid root = store.RootFolder();

    auto makeFolder = [&](Oid parent, const std::string& name) {
        Oid oid = objects.Create(NewObject{"Folder", name}, options.author);
        folders.Add(parent, oid);
        ++report.folders;
        return oid;
    };
    Oid largest = makeFolder(root, platform::Format("All Equipment (%d)", largestFolderSize));
    Oid groups = makeFolder(root, "Equipment Groups");

    Oid current = largest;
    int inCurrent = 0;
    for (int i = 0; i < objectCount; ++i) {
        // Objects past the largest folder open a new group at its boundary or when the current
        // group is full. With 2500 objects, a largest folder of 1000 and folderSize 1000, index
        // 1000 opens "Group 0001" and index 2000 opens "Group 0002", which holds 500. With
        // largestFolderSize 0, index 0 opens Group 0001 and "All Equipment (0)" stays empty.
        if (i >= largestFolderSize && (i == largestFolderSize || inCurrent == options.folderSize)) {
            int group = (i - largestFolderSize) / options.folderSize + 1;
            current = makeFolder(groups, platform::Format("Group %04d", group));
            inCurrent = 0;
        }
        // Kinds cycle by index: i = 0 gives "P-000001" and i = 8 gives "P-000009"; tags are
        // numbered from 1.
        const Kind& kind = kKinds[static_cast<std::size_t>(i) % kKinds.size()];
        Oid oid = objects.Create(
            NewObject{kind.className, platform::Format("%s-%06d", kind.tagPrefix, i + 1)},
            options.author);
        folders.Add(current, oid);
        ++inCurrent;
        ++report.objects;

        // Pressure runs from 500 to 500 + 96 × 25 = 2900 kPag, and temperature from 40 to 40 + 30
        // × 10 = 340 degC.
        attributes.Set(ValueKey{oid, "DesignPressure", design},
                       AttributeValue::Real(500 + (i % 97) * 25.0, "kPag"), options.author);
        attributes.Set(ValueKey{oid, "DesignTemperature", design},
                       AttributeValue::Real(40 + (i % 31) * 10.0, "degC"), options.author);
        attributes.Set(
            ValueKey{oid, "Material", design},
            AttributeValue::Text(kMaterials[static_cast<std::size_t>(i) % kMaterials.size()]),
            options.author);
        report.values += 3;
    }
    transaction.Commit();
}

} // namespace

GeneratorReport GenerateWorkspace(const std::filesystem::path& file, int objectCount,
                                  int largestFolderSize, const GeneratorOptions& options) {
    // Negative sizes, a largest folder bigger than the object count, and a zero folder size are
    // all rejected before any file is created; a zero folder size would also divide by zero in
    // Fill.
    if (objectCount < 0 || largestFolderSize < 0 || largestFolderSize > objectCount ||
        options.folderSize < 1) {
        throw StorageError(E_INVALIDARG,
                           "The largest folder cannot hold more than all objects, and folders "
                           "need room for at least one.");
    }
    auto started = std::chrono::steady_clock::now();
    GeneratorReport report;
    auto store = WorkspaceStore::Create(file, options.name, options.author);
    try {
        Fill(*store, objectCount, largestFolderSize, options, report);
    } catch (...) {
        // Half a benchmark workspace measures nothing: take the file away again.
        store.reset();
        // Removal errors are ignored, so the original exception is the one rethrown.
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(file.string() + suffix, ignored);
        }
        throw;
    }
    // The elapsed time covers creating the store as well as filling it.
    report.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    return report;
}

} // namespace workspace_server
