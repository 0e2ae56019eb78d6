/*
 * Checks that a package exported from the demo workspace can be imported into a second workspace
 * or back into the same one. Export and Import from PackagesFixture make the text; the tests then
 * compare the copies with the originals. Values are compared through PortableValues, which names
 * cases and referenced objects instead of giving their ids, so they can be compared across
 * workspaces. The tests cover folder structure, name clashes, file content, history, the governing
 * case and verbatim text. Expected uses the second workspace to decide which references an import
 * into it can keep.
 */
#include "platform/xml.h"
#include "tests/workspace_services/packages_fixture.h"
#include "workspace_server/packages/package_export_settings.h"
#include "workspace_server/services/documents/file_attributes.h"

#include <fstream>
#include <set>
#include <sstream>

namespace workspace_server {
namespace {

using Names = std::vector<std::string>;

// The line has six components, which several tests count.
constexpr const char* kLine = "100-P-002-100-A1"; // from P-101A to E-101

class PackagesExportImportTest : public PackagesFixture {
protected:
    // The values of the original as the import should have them: references to objects
    // the target workspace does not hold are left out.
    std::vector<PortableValue> Expected(Oid original) {
        // Tuple element 8 is the name of the referenced object, or empty when the value holds no
        // reference.
        std::vector<PortableValue> values = PortableValues(Store(), original);
        // A reference is dropped when the second workspace has no object of that name. For
        // example, DrivenBy of P-101A names M-101A, which is absent there, so that value is left
        // out of the expectation.
        std::erase_if(values, [&](const PortableValue& value) {
            const std::string& referenced = std::get<8>(value);
            return !referenced.empty() && Second().Objects().FindByName(referenced).empty();
        });
        return values;
    }

    // Collects the stored file by appending each chunk the store passes to the callback, so
    // content can be compared byte for byte.
    std::string FileContent(WorkspaceStore& store, Oid oid) {
        std::string bytes;
        store.Files().Read(oid, [&](std::string_view chunk) { bytes += chunk; });
        return bytes;
    }
};

// Exports one piece of equipment, one vessel and one line together, so references between them are
// inside the package and others point outside it.
TEST_F(PackagesExportImportTest, AnotherWorkspaceGetsEveryValueInEveryCaseWithReferencesRemapped) {
    std::string text = Export(OidsOf({"P-101A", "V-201", kLine}));
    ASSERT_TRUE(text.starts_with("<")) << text;

    // The returned message starts with the count and the target workspace name, then adds one note
    // per left-out reference and per created case.
    std::string message = Import(secondWorkspace, text);

    // P-101A, V-201 and its nozzle schedule, the line and its six components.
    EXPECT_TRUE(message.starts_with("Imported 10 objects into \"Second Plant\"; ")) << message;
    EXPECT_NE(message.find("The reference DrivenBy of \"P-101A\" was left empty: there is no "
                           "object \"M-101A\" of the class Motor in this workspace."),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("Created the case \"Operating\"."), std::string::npos) << message;
    EXPECT_NE(message.find("Created the restricted case \"Upset\"."), std::string::npos) << message;

    for (const char* name : {"P-101A", "V-201", "V-201 Nozzle Schedule", kLine}) {
        Oid copy = Only(Second(), name);
        // Objects keep their class even though they get new ids in the target.
        EXPECT_EQ(Second().Objects().ClassName(copy), Store().Objects().ClassName(OidOf(name)));
        // Both sides are portable values, so case and reference ids may differ; only names and
        // data must match.
        EXPECT_EQ(PortableValues(Second(), copy), Expected(OidOf(name))) << name;
        // The copy belongs to the user who ran the import.
        EXPECT_EQ(Second().Objects().Get(copy).owner, Author().user);
    }
    // Inside the package references point at the new objects; outside ones stay empty.
    Oid line = Only(Second(), kLine);
    CaseId design = Second().Cases().Get("Design").id;
    EXPECT_EQ(Second().Attributes().Get({line, "FromEquipment", design})->reference,
              Only(Second(), "P-101A"));
    // ToEquipment names E-101, which is neither in the package nor in the second workspace, so no
    // value is stored at all.
    EXPECT_FALSE(Second().Attributes().Get({line, "ToEquipment", design}));
    // The line's components arrive in the same member order.
    EXPECT_EQ(MemberNames(Second(), line), MemberNames(Store(), OidOf(kLine)));
    EXPECT_EQ(
        Second().Attributes().Get({Only(Second(), "V-201"), "NozzleSchedule", design})->reference,
        Only(Second(), "V-201 Nozzle Schedule"));

    // Cases and governing cases come by name; the restricted case only for its objects.
    Oid reactor = Only(Second(), "V-201");
    CaseInfo upset = Second().Cases().Get("Upset");
    EXPECT_TRUE(upset.isRestricted);
    EXPECT_TRUE(Second().Cases().AppliesTo(upset.id, reactor));
    // The restricted case "Upset" applies only to objects that had values in it, so the pump is
    // not covered by it.
    EXPECT_FALSE(Second().Cases().AppliesTo(upset.id, Only(Second(), "P-101A")));
    EXPECT_EQ(Second().Cases().GoverningCase(reactor).name, "Upset");
    EXPECT_EQ(Second().Cases().GoverningCase(Only(Second(), "P-101A")).name, "Operating");
    // The nozzle schedule and the components arrive inside their owners, so only the three chosen
    // objects are filed at the root, in export order.
    EXPECT_EQ(MemberNames(Second(), Second().RootFolder()), (Names{"P-101A", "V-201", kLine}));
}

TEST_F(PackagesExportImportTest, AFolderComesWithItsStructureOrFlat) {
    Oid byType = OidOf("Equipment by Type");
    Import(secondWorkspace, Export({byType}));
    Oid copy = Only(Second(), "Equipment by Type");
    EXPECT_EQ(MemberNames(Second(), copy), MemberNames(Store(), byType));
    EXPECT_EQ(MemberNames(Second(), Only(Second(), "Pumps")), MemberNames(Store(), OidOf("Pumps")));

    // Without folder structure the objects of the folders come flat into the target.
    std::set<Oid> expected;
    // Collects the members of each subfolder, two levels down. A set keeps an object that sits in
    // two subfolders from being counted twice.
    for (Oid folder : Store().Folders().MemberOids(byType)) {
        for (Oid member : Store().Folders().MemberOids(folder)) {
            expected.insert(member);
        }
    }
    PackageExportSettings flat;
    // With folderStructure off, the importer files the folders' contents directly into the target
    // instead of the folders themselves.
    flat.folderStructure = false;
    Oid target = Second().Objects().Create(NewObject{"Folder", "Flat"}, Author());
    Second().Folders().Add(Second().RootFolder(), target);
    // The target folder is passed explicitly here; the earlier import used 0, the fixture default.
    Import(secondWorkspace, Export({byType}, flat.ToOptions()), target);
    std::vector<ObjectRecord> members = Second().Folders().Members(target);
    EXPECT_EQ(members.size(), expected.size());
    for (const ObjectRecord& member : members) {
        // No member may be a folder of any kind, including classes derived from FolderBase.
        EXPECT_FALSE(Second().Classes().IsDerived(member.className, "FolderBase")) << member.name;
    }
}

TEST_F(PackagesExportImportTest, ImportingTwiceGivesTwoSetsWithFreeNames) {
    std::string text = Export(OidsOf({"P-101A", kLine}));
    Oid folder = Store().Objects().Create(NewObject{"Folder", "Imports"}, Author());
    Store().Folders().Add(Store().RootFolder(), folder);

    // Both imports go into the same workspace the package came from, so every name already exists
    // there.
    Import(workspace, text, folder);
    Import(workspace, text, folder);

    // The first import takes suffix (2) and the second takes (3), since the plain name and (2) are
    // already used. Each package's objects stay in export order.
    EXPECT_EQ(MemberNames(Store(), folder), (Names{"P-101A (2)", std::string(kLine) + " (2)",
                                                   "P-101A (3)", std::string(kLine) + " (3)"}));
    CaseId design = Store().Cases().Get("Design").id;
    for (const char* suffix : {" (2)", " (3)"}) {
        Oid line = OidOf(kLine + std::string(suffix));
        // A reference inside the package goes to its own set; one outside it to the
        // workspace's object of that name and class.
        EXPECT_EQ(Store().Attributes().Get({line, "FromEquipment", design})->reference,
                  OidOf("P-101A" + std::string(suffix)));
        // E-101 was not exported, so the reference is resolved by name and class against the
        // target workspace. There the original E-101 exists.
        EXPECT_EQ(Store().Attributes().Get({line, "ToEquipment", design})->reference,
                  OidOf("E-101"));
        // Each copy of the line gets its own six components.
        EXPECT_EQ(Store().Folders().MemberOids(line).size(), 6u);
    }
    // M-101A exists in this workspace, so DrivenBy stays set, unlike the import into the second
    // workspace.
    EXPECT_EQ(Store().Attributes().Get({OidOf("P-101A (3)"), "DrivenBy", design})->reference,
              OidOf("M-101A"));
}

TEST_F(PackagesExportImportTest, AnObjectAddedTwiceTravelsOnce) {
    Oid folder = Store().Objects().Create(NewObject{"Folder", "Imports"}, Author());
    Store().Folders().Add(Store().RootFolder(), folder);

    // The same id is added twice, but the package holds it once, so only two copies appear.
    Import(workspace, Export(OidsOf({"P-101A", "E-101", "P-101A"})), folder);

    EXPECT_EQ(MemberNames(Store(), folder), (Names{"P-101A (2)", "E-101 (2)"}));
}

TEST_F(PackagesExportImportTest, KeepingNamesAllowsTheSameNameTwice) {
    // With kPackageKeepNames no suffix is added, so a second object named P-101A sits beside the
    // original.
    Import(workspace, Export(OidsOf({"P-101A"})), 0, kPackageKeepNames);
    EXPECT_EQ(Store().Objects().FindByName("P-101A").size(), 2u);
}

TEST_F(PackagesExportImportTest, APastedPackageTextLandsInTheFolder) {
    std::string text = Export(OidsOf({"E-101"}));
    Oid folder = OidOf("Area 300 Separation");
    EmbeddedPackageService service;
    std::string message;
    // ImportText takes the package text directly instead of a path.
    ASSERT_EQ(service.ImportText(workspace, text, folder, message), S_OK) << LastError();
    // Only the first line of the message is compared. The count is 2 although only E-101 was
    // chosen, so one more object travels with it.
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "Imported 2 objects into \"Area 300 Separation\".");
    // New objects are appended at the end of the folder's members.
    EXPECT_EQ(MemberNames(Store(), folder).back(), "E-101 (2)");
    EXPECT_EQ(PortableValues(Store(), OidOf("E-101 (2)")).size(),
              PortableValues(Store(), OidOf("E-101")).size());
}

TEST_F(PackagesExportImportTest, ThePackageFileIsWrittenAndImportedFromDisk) {
    PackageExportSettings settings;
    // Setting packageFile makes Export also write the text to that path.
    settings.packageFile = (dir / "feed pump.vxpkg").string();
    settings.description = "Feed pump for the vendor";
    std::string text = Export(OidsOf({"P-101A"}), settings.ToOptions());

    std::ifstream in(settings.packageFile, std::ios::binary);
    std::stringstream onDisk;
    onDisk << in.rdbuf();
    // The file holds exactly the returned text, read in binary so line endings are not translated.
    EXPECT_EQ(onDisk.str(), text);
    // No file ending in .part may remain in the directory after the export.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".part")) << entry.path();
    }
    pugi::xml_document document;
    ASSERT_TRUE(platform::LoadXml(text, document));
    pugi::xml_node root = document.document_element();
    EXPECT_STREQ(root.name(), "VXPackage");
    // Attribute values are compared as text.
    EXPECT_STREQ(root.attribute("FormatVersion").value(), "1");
    EXPECT_STREQ(root.attribute("FromWorkspace").value(), "Demo Plant");
    EXPECT_STREQ(root.attribute("Description").value(), "Feed pump for the vendor");
    EXPECT_EQ(root.attribute("By").value(), Author().user);

    EmbeddedPackageService service;
    std::string message;
    // Here the same service is given a file path and kPackageImportFromFile instead of package
    // text.
    ASSERT_EQ(service.Import(secondWorkspace, settings.packageFile, std::int32_t{0}, 0,
                             kPackageImportFromFile, message),
              S_OK)
        << LastError();
    EXPECT_TRUE(message.starts_with("Imported 1 object into \"Second Plant\"")) << message;
    // Only fails the test unless exactly one object has this name.
    Only(Second(), "P-101A");
}

TEST_F(PackagesExportImportTest, FileContentTravelsByteExactOrIsLeftOutWithAWarning) {
    Oid files = OidOf("Files");
    // A check-out stays behind in the workspace it was made in.
    Oid plan = OidOf("Plot Plan.dwg");
    // The check-out records a user and a local path in the demo store.
    Store().Files().CheckOut(plan, "a.kowalski", (dir / "plan.dwg").string());
    // The CheckedOutBy attribute is written only by this update, which the assertion below relies
    // on.
    FileAttributes::Update(Store(), Store().Files().Get(plan), Author());
    ASSERT_TRUE(Store().Attributes().Get({plan, "CheckedOutBy", Store().Cases().Default().id}));

    Import(secondWorkspace, Export({files}));
    Oid planCopy = Only(Second(), "Plot Plan.dwg");
    // Neither the check-out state nor its attribute may be carried into the copy.
    EXPECT_FALSE(Second().Files().Get(planCopy).IsCheckedOut());
    EXPECT_FALSE(
        Second().Attributes().Get({planCopy, "CheckedOutBy", Second().Cases().Default().id}));
    for (const ObjectRecord& file : Store().Folders().Members(files)) {
        Oid copy = Only(Second(), file.name);
        EXPECT_EQ(FileContent(Second(), copy), FileContent(Store(), file.oid)) << file.name;
        // The stored file name must also match, not just the bytes.
        EXPECT_EQ(Second().Files().Get(copy).fileName, Store().Files().Get(file.oid).fileName);
    }

    PackageExportSettings withoutFiles;
    withoutFiles.includeFiles = false;
    // includeFiles off leaves the content out of the package. The import still creates the object
    // and warns about it.
    std::string message =
        Import(secondWorkspace, Export({OidOf("Line List.xlsx")}, withoutFiles.ToOptions()));
    EXPECT_NE(message.find("The package holds no content for the file \"Line List.xlsx\""),
              std::string::npos)
        << message;
    // The copy is named (2) because the earlier import already brought Line List.xlsx. Find
    // returns nothing because no file record was made for it.
    EXPECT_FALSE(Second().Files().Find(Only(Second(), "Line List.xlsx (2)")));
}

TEST_F(PackagesExportImportTest, HistoryGoesAlongOnlyWhenAskedFor) {
    Oid pump = OidOf("P-101A");
    std::vector<HistoryEntry> original = Store().History().ForObject(pump);
    // The test needs at least one entry, or the comparisons below would prove nothing.
    ASSERT_FALSE(original.empty());

    PackageExportSettings withHistory;
    withHistory.includeHistory = true;
    Import(secondWorkspace, Export({pump}, withHistory.ToOptions()));
    std::vector<HistoryEntry> brought = Second().History().ForObject(Only(Second(), "P-101A"));
    // Timestamps are compared as text. Entries that sort before the cutoff are the ones the demo
    // store already held, and entries written by the import sort after it.
    auto fromDemo = [](const HistoryEntry& entry) { return entry.changedAt < "2025"; };
    EXPECT_EQ(std::count_if(brought.begin(), brought.end(), fromDemo),
              static_cast<long>(original.size()));
    auto first = std::find_if(brought.begin(), brought.end(), fromDemo);
    // The first carried entry matches the original's first entry, so the original order and
    // authors are kept.
    EXPECT_EQ(first->changedAt, original.front().changedAt);
    EXPECT_EQ(first->user, original.front().user);

    // Default settings leave history out, so the copy has only the entries the import itself
    // writes.
    Import(workspace, Export({pump}));
    std::vector<HistoryEntry> fresh = Store().History().ForObject(OidOf("P-101A (2)"));
    EXPECT_TRUE(std::none_of(fresh.begin(), fresh.end(), fromDemo));
}

TEST_F(PackagesExportImportTest, TheGoverningCaseOnlyTakesThatCase) {
    PackageExportSettings governing;
    // With governingCaseOnly, only the values in the object's governing case travel. For P-101A
    // that case is Operating.
    governing.governingCaseOnly = true;
    Import(secondWorkspace, Export(OidsOf({"P-101A"}), governing.ToOptions()));
    Oid copy = Only(Second(), "P-101A");
    EXPECT_EQ(Second().Cases().CasesWithValues(copy),
              (std::vector<CaseId>{Second().Cases().Get("Operating").id}));
    // A case with no exported values is not created in the target.
    EXPECT_FALSE(Second().Cases().Find("Start-up"));
}

TEST_F(PackagesExportImportTest, NamesAndCasesThatLookLikeMarkupOrSqlAreKeptVerbatim) {
    // The name and case contain quotes, angle brackets, ampersands, SQL-like text and a non-ASCII
    // letter. They must survive the round trip as they are.
    const std::string name = "P-1 \"<Object Id='9'/>\" & '; DROP TABLE objects;-- Ω";
    const std::string caseName = "Case \"<&>\" ';--";
    Oid pump = OidOf("P-101A");
    Store().Objects().Rename(pump, name, Author());
    CaseId odd = Store().Cases().CreateGlobal(caseName);
    // The value itself looks like closing and opening XML tags, so any escaping fault in the
    // package would show here.
    Store().Attributes().Set({pump, "Service", odd}, AttributeValue::Text("</Value><x a=\"1\"/>"),
                             Author());

    Import(secondWorkspace, Export({pump}));

    Oid copy = Only(Second(), name);
    CaseInfo copiedCase = Second().Cases().Get(caseName);
    // The case is found by its odd name in the target. The value text must come back unchanged.
    EXPECT_EQ(Second().Attributes().Get({copy, "Service", copiedCase.id})->data,
              "</Value><x a=\"1\"/>");
}

} // namespace
} // namespace workspace_server
