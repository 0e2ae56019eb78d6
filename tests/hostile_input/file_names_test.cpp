// Hostile file names: files added from disk, got back, checked out, and the files the
// client tools save under a document's name. Each keeps its name exactly or is refused,
// and nothing is written outside the folder it is asked for.
#include "platform/error_info.h"
#include "platform/scripted_ui_host.h"
#include "platform/variant_array.h"
#include "tests/hostile_input/hostile_values.h"
#include "tests/support/scoped_env.h"
#include "tests/support/workspace_fixture.h"
#include "workspace_server/client_tools/client_tools_globals.h"
#include "workspace_server/services/documents/embedded_file_services.h"
#include "workspace_server/services/objects/embedded_object_services.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace hostile_input {
namespace {

namespace fs = std::filesystem;
using workspace_server::Oid;

// The stream is read in binary mode, so the bytes come back as stored. A missing file gives an
// empty string rather than an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A value the file system can hold as one file name.
bool IsOneFileName(const std::string& text) {
    // The value must be 1 to 255 bytes, hold no '/' or NUL, and not be "." or "..". For example,
    // "../../escaped" and the one megabyte value are left out.
    return !text.empty() && text.size() <= 255 && text.find('/') == std::string::npos &&
           text.find('\0') == std::string::npos && text != "." && text != "..";
}

class FileNamesTest : public test_support::DemoWorkspaceFixture {
protected:
    // The four folders are created before any test writes, so writing a file into them only fails
    // because of its name.
    void SetUp() override {
        DemoWorkspaceFixture::SetUp();
        for (const fs::path& folder : {source, target, checkout, saved}) {
            fs::create_directories(folder);
        }
    }

    // Nothing under the area but in the folders a test writes to.
    void ExpectNothingOutsideTheFolders() {
        // The paths are relative to area, so the top is the part before the first '/'. For
        // example, "saved/x" gives "saved", and "source" itself has no '/' and is kept whole.
        for (const std::string& path : Tree(area)) {
            std::string top = path.substr(0, path.find('/'));
            EXPECT_TRUE(top == "source" || top == "target" || top == "checkout" || top == "saved")
                << path << " was written outside its folder";
        }
        // The absolute path value must not have made a file at the place it names.
        EXPECT_FALSE(fs::exists("/tmp/escaped-absolute"));
    }

    fs::path area = dir / "area";
    fs::path source = area / "source";
    fs::path target = area / "target";
    fs::path checkout = area / "checkout";
    fs::path saved = area / "saved";
    // The checkout folder is set in the environment for the fixture's lifetime, so working copies
    // land under area, where ExpectNothingOutsideTheFolders looks.
    test_support::ScopedEnv checkoutRoot{"EXPLORER_CHECKOUT_DIR", checkout.string()};
    workspace_server::EmbeddedFileServices files;
};

TEST_F(FileNamesTest, AddedFilesKeepTheirNamesOrAreRefused) {
    workspace_server::EmbeddedObjectServices objects;
    for (const HostileValue& value : HostileValues()) {
        if (!IsOneFileName(value.text)) {
            continue;
        }
        SCOPED_TRACE(Describe(value));
        fs::path file = source / value.text;
        // Each file holds its own label, so comparing contents shows that the right file came
        // back.
        std::ofstream(file, std::ios::binary) << "content of " << value.label;
        std::int32_t oid = 0;
        HRESULT hr = files.AddFile(file.string(), 0, workspace, oid);
        // A name with a control character or invalid UTF-8, such as the "invalid utf-8" value,
        // must be refused with a message instead of being stored altered.
        if (!FitsTypedName(value.text)) {
            EXPECT_TRUE(Failed(hr));
            EXPECT_FALSE(LastError().empty());
            continue;
        }
        ASSERT_EQ(hr, S_OK) << LastError();
        std::string name;
        ASSERT_EQ(objects.GetObjectName(workspace, oid, name), S_OK);
        // The stored name must equal the file name byte for byte, quotes, markup and shell syntax
        // included.
        EXPECT_EQ(name, value.text);
        ASSERT_EQ(files.GetFile(oid, 0, target.string(), workspace), S_OK) << LastError();
        EXPECT_EQ(ReadFile(target / value.text), ReadFile(file));
        platform::Variant workingCopy;
        ASSERT_EQ(files.CheckoutFile(oid, workspace, workingCopy), S_OK) << LastError();
        EXPECT_EQ(fs::path(workingCopy.Text()).filename().string(), value.text);
        EXPECT_EQ(ReadFile(workingCopy.Text()), ReadFile(file));
    }
    ExpectNothingOutsideTheFolders();
}

TEST_F(FileNamesTest, AFileNameThatIsNoFileIsRefused) {
    // None of these paths names a readable file: an empty path, a folder, a missing file, a climb
    // to a missing path, the root, and a path cut by NUL. The oid must stay 0 when the add fails.
    const std::string paths[] = {"",
                                 source.string() + "/",
                                 source.string() + "/missing",
                                 source.string() + "/../../../no-such",
                                 "/",
                                 source.string() + std::string(1, '\0') + "x"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::int32_t oid = 0;
        EXPECT_TRUE(Failed(files.AddFile(path, 0, workspace, oid)));
        EXPECT_FALSE(LastError().empty());
        EXPECT_EQ(oid, 0);
    }
}

// Datasheets renamed to hostile names are saved under names fit for one file each, in
// the chosen folder and nowhere else.
TEST_F(FileNamesTest, SavedDocumentsStayInTheChosenFolder) {
    platform::ScriptedUiHost user;
    // The same datasheet is renamed for each value, so every save writes that one document under a
    // new name.
    Oid datasheet = Store().Objects().OfClass("Datasheet").front().oid;
    workspace_server::ClientToolsGlobals tools;
    ASSERT_EQ(tools.SetWorkspace(workspace), S_OK);
    std::size_t written = 0;
    for (const HostileValue& value : HostileValues()) {
        if (!FitsTypedName(value.text)) {
            continue;
        }
        SCOPED_TRACE(Describe(value));
        Store().Objects().Rename(datasheet, value.text, Author());
        platform::VariantArray oids;
        oids.Append(platform::Variant(static_cast<std::int32_t>(datasheet)));
        ASSERT_EQ(tools.SaveDatasheets(oids, 1, saved.string()), S_OK) << LastError();
        // The final count only matches if every save adds exactly two new files. A name that
        // collides with an earlier save, or a file written elsewhere, breaks the equality below.
        written += 2; // the page and its table
        for (const std::string& name : Tree(saved)) {
            // Tree recurses, so a name without '/' shows that no subfolder was made. A name
            // without a leading dot cannot be hidden, ".", or "..".
            EXPECT_EQ(name.find('/'), std::string::npos) << name;
            EXPECT_NE(name.front(), '.') << name;
        }
    }
    EXPECT_EQ(Tree(saved).size(), written);
    ExpectNothingOutsideTheFolders();
}

} // namespace
} // namespace hostile_input
