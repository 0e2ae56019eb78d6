// Hostile values inside a package file: names, values, case names and the names of the
// files it carries. An import keeps each exactly or refuses the package whole, and a file
// it brought is written only inside the folder it is asked for.
#include "platform/xml.h"
#include "tests/hostile_input/hostile_values.h"
#include "tests/support/scoped_env.h"
#include "tests/workspace_services/packages_fixture.h"
#include "tests/workspace_services/workspace_fingerprint.h"
#include "workspace_server/services/documents/embedded_file_services.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace hostile_input {
namespace {

namespace fs = std::filesystem;
using test_support::WorkspaceFingerprint;
using workspace_server::Oid;

constexpr const char* kMark = "HOSTILE-VALUE-MARK";

// Where in a package a value goes: the XPath of the attribute the mark is put in.
struct Place {
    const char* name;
    const char* exported; // the object exported
    const char* element;
    const char* attribute;
    bool (*accepts)(const std::string&);
    // The value as the importing workspace reads it back.
    std::string (*readBack)(workspace_server::WorkspaceStore&, Oid);
};

class PackageValuesTest : public workspace_server::PackagesFixture {
protected:
    // The package of the object with the mark in the place, the mark then replaced by the
    // value escaped as a writer would (a NUL or bad byte goes in as it is).
    std::string PackageWith(const Place& place, const std::string& value) {
        pugi::xml_document document;
        EXPECT_TRUE(platform::LoadXml(Export({OidOf(place.exported)}), document));
        pugi::xpath_node node = document.select_node(place.element);
        EXPECT_TRUE(node) << place.element;
        node.node().attribute(place.attribute).set_value(kMark);
        std::string text = platform::XmlToString(document);
        std::size_t at = text.find(kMark);
        return text.replace(at, std::string(kMark).size(), platform::EscapeXmlAttribute(value));
    }

    Oid LastOid() {
        return static_cast<Oid>(Second()
                                    .GetDatabase()
                                    .QueryInt64("SELECT COALESCE(max(oid), 0) FROM objects")
                                    .value_or(0));
    }

    // The object of the place's class that the import added after `last`; 0 when none.
    Oid Added(const Place& place, Oid last) {
        std::string className = Store().Objects().Get(OidOf(place.exported)).className;
        for (Oid oid = last + 1; oid <= LastOid(); ++oid) {
            if (Second().Objects().Exists(oid) &&
                Second().Objects().Get(oid).className == className) {
                return oid;
            }
        }
        return 0;
    }

    void Check(const Place& place, const HostileValue& value);
};

std::string NameOf(workspace_server::WorkspaceStore& store, Oid oid) {
    return oid ? store.Objects().Get(oid).name : "<none>";
}

std::string ServiceOf(workspace_server::WorkspaceStore& store, Oid oid) {
    auto value = oid ? store.Attributes().Get({oid, "Service", store.Cases().Get("Design").id})
                     : std::nullopt;
    return value ? value->data : "<missing>";
}

std::string FileNameOf(workspace_server::WorkspaceStore& store, Oid oid) {
    return oid ? store.Files().Get(oid).fileName : "<none>";
}

bool Name(const std::string& text) {
    return FitsTypedName(text);
}
bool Text(const std::string& text) {
    return FitsXmlText(text);
}

const Place kPlaces[] = {
    {"object name", "P-101A", "//Object[@Name='P-101A']", "Name", Name, NameOf},
    {"value data", "P-101A", "//Object/Value[@Attribute='Service']", "Data", Text, ServiceOf},
    {"file name", "Plot Plan.dwg", "//Object/File", "Name", Text, FileNameOf},
};

void PackageValuesTest::Check(const Place& place, const HostileValue& value) {
    SCOPED_TRACE(std::string(place.name) + " <- " + Describe(value));
    Oid last = LastOid();
    WorkspaceFingerprint unchanged = WorkspaceFingerprint::Of(Second());
    workspace_server::EmbeddedPackageService service;
    std::string message;
    HRESULT hr = service.Import(secondWorkspace, PackageWith(place, value.text),
                                std::int32_t{kPackageRenameClashes}, 0, 0, message);
    if (place.accepts(value.text)) {
        ASSERT_EQ(hr, S_OK) << LastError();
        Oid added = Added(place, last);
        ASSERT_NE(added, 0);
        std::string stored = place.readBack(Second(), added);
        EXPECT_TRUE(stored == value.text) << "read back as " << stored.substr(0, 80);
        return;
    }
    EXPECT_TRUE(Failed(hr)) << "imported, read back as "
                            << place.readBack(Second(), Added(place, last)).substr(0, 80);
    EXPECT_FALSE(LastError().empty());
    EXPECT_EQ(WorkspaceFingerprint::Of(Second()), unchanged);
}

TEST_F(PackageValuesTest, EveryValueIsImportedExactlyOrThePackageIsRefused) {
    for (const Place& place : kPlaces) {
        for (const HostileValue& value : HostileValues()) {
            Check(place, value);
        }
    }
}

// A file brought by a package under a name that is a path is written, on GetFile into a
// folder and on check-out, inside that folder and nowhere else.
TEST_F(PackageValuesTest, AFileNameThatIsAPathNeverLeavesItsFolder) {
    fs::path root = dir / "area";
    fs::path target = root / "target";
    fs::path checkout = root / "checkout";
    fs::create_directories(target);
    test_support::ScopedEnv checkoutRoot("EXPLORER_CHECKOUT_DIR", checkout.string());
    const std::string names[] = {"../../../escaped", "/tmp/escaped-absolute", "..", ".",
                                 "a/../../escaped",  "sub/inner.txt"};
    workspace_server::EmbeddedFileServices files;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Oid last = LastOid();
        Import(secondWorkspace, PackageWith(kPlaces[2], name));
        Oid added = Added(kPlaces[2], last);
        ASSERT_NE(added, 0);
        EXPECT_EQ(Second().Files().Get(added).fileName, name);
        EXPECT_EQ(files.GetFile(added, 0, target.string(), secondWorkspace), S_OK) << LastError();
        platform::Variant workingCopy;
        EXPECT_EQ(files.CheckoutFile(added, secondWorkspace, workingCopy), S_OK) << LastError();
        EXPECT_EQ(fs::path(workingCopy.Text()).parent_path().parent_path().parent_path(), checkout);
        EXPECT_FALSE(fs::exists("/tmp/escaped-absolute"));
    }
    std::vector<std::string> inTarget = Tree(target);
    EXPECT_EQ(inTarget, std::vector<std::string>{"File"});
    for (const std::string& path : Tree(root)) {
        EXPECT_TRUE(path == "target" || path.starts_with("target/") || path.starts_with("checkout"))
            << path << " was written outside its folder";
    }
    EXPECT_FALSE(fs::exists(dir / "escaped"));
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "escaped"));
}

} // namespace
} // namespace hostile_input
