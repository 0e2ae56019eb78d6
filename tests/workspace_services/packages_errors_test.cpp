/*
 * Tests that package import refuses damaged or unsuitable packages whole, leaving the target
 * workspace unchanged. It also tests that export fails on unknown objects, bad options and missing
 * folders. Packages are exported from the demo workspace and imported into the second workspace.
 * What the target cannot take, such as unknown classes and attributes or references that match no
 * single object, is left out or left empty with a warning rather than a failure. Unknown elements
 * and attributes in a package are passed over.
 */
#include "platform/text.h"
#include "tests/workspace_services/packages_fixture.h"
#include "workspace_server/services/documents/file_system_error.h"

namespace workspace_server {
namespace {

class PackagesErrorsTest : public PackagesFixture {
protected:
    // Imports and expects the failure; nothing may have changed in the target.
    void ExpectRefused(const std::string& text, HRESULT code, const std::string& message,
                       Oid folder = 0) {
        std::int64_t before = Second().Objects().Count();
        EmbeddedPackageService service;
        // Preset so the check proves that a refused import clears the answer.
        std::string answer = "untouched";
        EXPECT_EQ(service.ImportText(secondWorkspace, text, folder, answer), code);
        std::string error = LastError();
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(answer, "");
        EXPECT_EQ(Second().Objects().Count(), before);
        EXPECT_EQ(Second().Cases().List().size(), 1u); // no case was made either
    }

    // Every damage row starts from this text, which must contain each fragment the rows replace.
    std::string Package() { return Export(OidsOf({"V-201", "100-P-002-100-A1"})); }

    static std::string Replaced(std::string text, const std::string& from, const std::string& to,
                                bool last = false) {
        // Replaces the first occurrence, or the last when last is set. A missing fragment fails
        // the test, but the text comes back unchanged so the row still runs.
        std::size_t at = last ? text.rfind(from) : text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }
};

// One row of damage: a label for the trace, a function that damages the exported text, and the
// expected code and message fragment.
struct BrokenPackage {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    HRESULT code;
    const char* message;
};

TEST_F(PackagesErrorsTest, ABrokenPackageIsRefusedWholeWithAClearMessage) {
    const BrokenPackage table[] = {
        {"truncated", [](const std::string& text) { return text.substr(0, text.size() / 2); },
         E_INVALIDARG, "The package is not well-formed XML; it may be truncated"},
        {"cut between objects",
         [](const std::string& text) {
             // Drops the last Object element up to the closing Objects tag, so the package holds
             // fewer objects than it announces.
             std::size_t last = text.rfind("<Object ");
             std::size_t end = text.find("</Objects>");
             return text.substr(0, last) + text.substr(end);
         },
         E_INVALIDARG, "The package is damaged: it announces"},
        {"newer format",
         [](const std::string& text) {
             // Only version 1 is read; version 2 gets STG_E_INVALIDHEADER rather than
             // E_INVALIDARG.
             return Replaced(text, "FormatVersion=\"1\"", "FormatVersion=\"2\"");
         },
         STG_E_INVALIDHEADER, "written in format version 2 by a newer server"},
        {"no version",
         [](const std::string& text) { return Replaced(text, "FormatVersion=\"1\"", ""); },
         E_INVALIDARG, "is not a version number"},
        {"not XML", [](const std::string&) { return std::string("PK\x03\x04 zip file"); },
         E_INVALIDARG, "not well-formed XML"},
        {"another root",
         [](const std::string&) { return std::string("<PasteData FromWorkspace=\"x\"/>"); },
         E_INVALIDARG, "its root element is 'PasteData', not 'VXPackage'"},
        {"empty", [](const std::string&) { return std::string("  \n"); }, E_INVALIDARG,
         "The package is empty"},
        {"a reference to an id it does not hold",
         [](const std::string& text) {
             // Prefixing 9 to the first Design NozzleSchedule reference id makes it point at an id
             // the package does not contain.
             return Replaced(text, "Attribute=\"NozzleSchedule\" Case=\"Design\" Object=\"",
                             "Attribute=\"NozzleSchedule\" Case=\"Design\" Object=\"9");
         },
         E_INVALIDARG, "which it does not hold"},
        {"an unlisted case",
         [](const std::string& text) {
             // Only the first use of Design is replaced, with a case name the package does not
             // list.
             return Replaced(text, "Case=\"Design\"", "Case=\"Nowhere\"");
         },
         E_INVALIDARG, "the case 'Nowhere' is used but not listed"},
        {"broken base64",
         [](const std::string& text) {
             // Marks the first Design value of DesignPressure as base64 and starts its data with
             // characters base64 does not use.
             return Replaced(text, "Attribute=\"DesignPressure\" Case=\"Design\" Data=\"",
                             "Attribute=\"DesignPressure\" Case=\"Design\" Encoding=\"base64\" "
                             "Data=\"@@");
         },
         E_INVALIDARG, "is not valid base64"},
    };
    // Exported once. Each damage function takes the text by const reference and returns a changed
    // copy, so every row starts from the same package.
    std::string package = Package();
    for (const BrokenPackage& row : table) {
        SCOPED_TRACE(row.what);
        ExpectRefused(row.damage(package), row.code, row.message);
    }
}

TEST_F(PackagesErrorsTest, ATargetThatIsNoFolderIsRefused) {
    std::string text = Package();
    // A pump and a pipe are created in the target to serve as folder arguments that are not
    // folders. An unknown OID fails as not found, with the number in the message.
    Oid pump = Second().Objects().Create(NewObject{"CentrifugalPump", "P-1"}, Author());
    Oid line = Second().Objects().Create(NewObject{"Pipe", "1-P-001"}, Author());
    ExpectRefused(text, E_INVALIDARG, "is not a folder", pump);
    ExpectRefused(text, E_INVALIDARG, "is not a folder", line);
    ExpectRefused(text, DB_E_NOTFOUND, "999999", 999999);
}

TEST_F(PackagesErrorsTest, AFileWhoseContentDoesNotMatchItsChecksumIsRefused) {
    std::string text = Export({OidOf("Plot Plan.dwg")});
    // Offset 7 is the length of <Chunk>, so this is the first character of the chunk data.
    // Flipping it between Q and R always changes it, so the content no longer matches its
    // checksum.
    std::size_t chunk = text.find("<Chunk>") + 7;
    text[chunk] = text[chunk] == 'Q' ? 'R' : 'Q';
    ExpectRefused(text, E_INVALIDARG, "does not match its size or checksum");
}

TEST_F(PackagesErrorsTest, ExportFailuresAndMessages) {
    EmbeddedPackageService unknown;
    // One unknown OID among the objects fails the whole export, clears the text and names the OID.
    unknown.AddObject(OidOf("P-101A"));
    unknown.AddObject(987654);
    std::string text = "untouched";
    EXPECT_EQ(unknown.Export(workspace, platform::VariantArray(), "", text), DB_E_NOTFOUND);
    EXPECT_EQ(text, "");
    EXPECT_NE(LastError().find("987654"), std::string::npos);

    // With nothing to export the answer is a message for the user, not a package.
    EmbeddedPackageService empty;
    EXPECT_EQ(empty.Export(workspace, platform::VariantArray(), "", text), S_OK);
    EXPECT_EQ(text, EmbeddedPackageService::kNothingToExport);
    EXPECT_FALSE(text.starts_with("<"));

    EmbeddedPackageService badOption;
    badOption.AddObject(OidOf("P-101A"));
    // Options holding the integer 7, or eight entries ending in a string, are refused as invalid
    // arguments.
    platform::VariantArray options(1);
    options.Append(std::int32_t{7});
    EXPECT_EQ(badOption.Export(workspace, options, "", text), E_INVALIDARG);
    platform::VariantArray tooMany(1);
    for (int i = 0; i < 7; ++i) {
        tooMany.Append(platform::Variant());
    }
    tooMany.Append(std::string("x"));
    EXPECT_EQ(badOption.Export(workspace, tooMany, "", text), E_INVALIDARG);

    // The package file goes nowhere when its folder does not exist; nothing is left behind.
    PackageExportSettings settings;
    settings.packageFile = (dir / "missing" / "p.vxpkg").string();
    EmbeddedPackageService toNowhere;
    toNowhere.AddObject(OidOf("P-101A"));
    EXPECT_EQ(toNowhere.Export(workspace, settings.ToOptions(), "", text), STG_E_PATHNOTFOUND);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    platform::GetErrorInfo();
}

TEST_F(PackagesErrorsTest, ImportFailuresOfTheArguments) {
    EmbeddedPackageService service;
    std::string message;
    // A missing package file is refused as not found. An empty path, and a third argument of 5 or
    // of a string, are each refused as invalid arguments.
    EXPECT_EQ(service.Import(secondWorkspace, (dir / "none.vxpkg").string(), std::int32_t{0}, 0,
                             kPackageImportFromFile, message),
              STG_E_FILENOTFOUND);
    EXPECT_EQ(
        service.Import(secondWorkspace, "", std::int32_t{0}, 0, kPackageImportFromFile, message),
        E_INVALIDARG);
    EXPECT_EQ(service.Import(secondWorkspace, Package(), std::int32_t{5}, 0, 0, message),
              E_INVALIDARG);
    EXPECT_EQ(service.Import(secondWorkspace, Package(), std::string("Rename"), 0, 0, message),
              E_INVALIDARG);
    // With the target closed the import fails; the workspace is then reopened so it is open again.
    second->Close();
    EXPECT_EQ(service.ImportText(secondWorkspace, Package(), 0, message), E_FAIL);
    ASSERT_EQ(second->Open(), S_OK);
    platform::GetErrorInfo();
}

TEST_F(PackagesErrorsTest, WhatTheWorkspaceCannotTakeIsLeftOutWithAWarning) {
    std::string text = Package();
    // Renames the vessel's class to one the target lacks, and the last DesignPressure attribute to
    // an unknown one; the import still succeeds, with warnings.
    text = Replaced(text, "Class=\"Vessel\"", "Class=\"FluxCapacitor\"");
    text = Replaced(text, "Attribute=\"DesignPressure\"", "Attribute=\"WarpFactor\"", true);
    std::string message = Import(secondWorkspace, text);
    EXPECT_NE(
        message.find("\"V-201\" was left out: this workspace has no class \"FluxCapacitor\"."),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("has no attribute WarpFactor"), std::string::npos) << message;
    EXPECT_TRUE(Second().Objects().FindByName("V-201").empty());
    EXPECT_TRUE(Second().Objects().FindByName("V-201 Nozzle Schedule").empty()) << "goes with it";
    Only(Second(), "100-P-002-100-A1");
}

TEST_F(PackagesErrorsTest, AReferenceToOneOfSeveralObjectsOfTheNameIsLeftEmpty) {
    // Two motors named M-101A make DrivenBy ambiguous. E-101 exists only as a Motor, so the
    // reference to an exchanger finds no object of the right class. Both references are left empty
    // with a warning.
    for (int i = 0; i < 2; ++i) {
        Second().Objects().Create(NewObject{"Motor", "M-101A"}, Author());
    }
    Second().Objects().Create(NewObject{"Motor", "E-101"}, Author()); // of another class
    std::string message = Import(secondWorkspace, Export(OidsOf({"P-101A", "100-P-002-100-A1"})));
    EXPECT_NE(message.find("The reference DrivenBy of \"P-101A\" was left empty: there are several "
                           "objects named \"M-101A\" of the class Motor in this workspace."),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("The reference ToEquipment of \"100-P-002-100-A1\" was left empty: "
                           "there is no object \"E-101\" of the class ShellAndTubeExchanger"),
              std::string::npos)
        << message;
}

TEST_F(PackagesErrorsTest, WhatAReaderOfThisVersionDoesNotKnowIsPassedOver) {
    // Adds an unknown Signature element, a Comment element and an Extra attribute on the first
    // Value; the import passes over them and reports 9 objects.
    std::string text = Replaced(Package(), "<Objects>", "<Signature Algorithm=\"none\"/><Objects>");
    text = Replaced(text, "<Value ", "<Comment>checked</Comment><Value Extra=\"1\" ");
    std::string message = Import(secondWorkspace, text);
    EXPECT_TRUE(message.starts_with("Imported 9 objects")) << message;
}

} // namespace
} // namespace workspace_server
