/*
 * Tests EmbeddedWebLink, which looks up a support or training address under one settings key and
 * hands it to the desktop host to open. Its last argument reports whether the page is available.
 * Each test points the user and machine-wide settings files at a temporary directory through
 * environment variables, then resets the settings backend so it reopens them. A user value takes
 * precedence over the machine-wide one. Only well-formed web addresses reach the ScriptedUiHost,
 * which records every address it is asked to open.
 */
#include "foundation/settings_store.h"
#include "platform/scripted_ui_host.h"
#include "platform/settings_backend.h"
#include "platform/settings_tree.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "workspace_server/services/core/embedded_web_link.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace workspace_server {
namespace {

using platform::SettingsBackend;

const std::string kKey = "ZOVezazuze\\Settings\\WebLinks";

// Temporary user and machine-wide settings files, and a desktop that records what it opens.
class WebLinkTest : public ::testing::Test {
protected:
    // Resetting before and after each test makes the backend reopen the files named by this test's
    // environment and drops state left by another test.
    void SetUp() override { SettingsBackend::ResetDefault(); }
    void TearDown() override { SettingsBackend::ResetDefault(); }

    // Writes the machine-wide file, which the store only ever reads, and reopens the store.
    void PutMachine(const std::string& name, const std::string& text) {
        {
            // Opened with Mode::User so the file can be written. The inner braces end the writer's
            // lifetime before ResetDefault reopens the store.
            platform::SettingsTree writer(dir / "machine.db", platform::SettingsFile::Mode::User);
            platform::SettingsTree::KeyId key = 0;
            ASSERT_EQ(
                writer.CreateKey(platform::SettingsTree::kRootKey, SettingsKeyPath(kKey), key),
                S_OK);
            ASSERT_EQ(writer.SetValue(key, name, platform::SettingValue::Text(text)), S_OK);
        }
        SettingsBackend::ResetDefault();
    }

    bool OpenSupport() {
        bool available = true;
        // available starts true, so a false result can only come from the call.
        EXPECT_EQ(link.OpenSupportPage("Corvane Halvorn", "V12", 1, available), S_OK);
        return available;
    }
    bool OpenTraining() {
        bool available = true;
        EXPECT_EQ(link.OpenTrainingPage("Corvane Halvorn", "V12", 1, available), S_OK);
        return available;
    }

    // dir must stay declared before the two ScopedEnv members, whose initialisers use it; members
    // are built in declaration order.
    test_support::TempDir dir;
    test_support::ScopedEnv userFile{SettingsBackend::kUserFileVariable,
                                     (dir / "settings.db").string()};
    test_support::ScopedEnv machineFile{SettingsBackend::kMachineFileVariable,
                                        (dir / "machine.db").string()};
    platform::ScriptedUiHost desktop;
    EmbeddedWebLink link;
};

TEST_F(WebLinkTest, NothingConfiguredIsUnavailableAndOpensNothing) {
    EXPECT_FALSE(OpenSupport());
    EXPECT_FALSE(OpenTraining());
    // Neither a page nor a message: an unconfigured address is reported only through available.
    EXPECT_TRUE(desktop.openedDocuments.empty());
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(WebLinkTest, EachPageOpensItsOwnConfiguredAddress) {
    ASSERT_EQ(WriteSetting(kKey, "Support", "https://support.example.com/halvorn"), S_OK);
    ASSERT_EQ(WriteSetting(kKey, "Training", "http://training.example.com/courses?v=12&p=1"), S_OK);

    EXPECT_TRUE(OpenSupport());
    EXPECT_TRUE(OpenTraining());
    EXPECT_EQ(desktop.openedDocuments,
              (std::vector<std::string>{"https://support.example.com/halvorn",
                                        "http://training.example.com/courses?v=12&p=1"}));
}

TEST_F(WebLinkTest, OnePageConfiguredLeavesTheOtherUnavailable) {
    ASSERT_EQ(WriteSetting(kKey, "Training", "https://training.example.com"), S_OK);
    EXPECT_FALSE(OpenSupport());
    EXPECT_TRUE(desktop.openedDocuments.empty());
    EXPECT_TRUE(OpenTraining());
}

TEST_F(WebLinkTest, TheMachineWideAddressServesWhenTheUserHasNone) {
    PutMachine("Support", "https://site.example.com/support");
    EXPECT_TRUE(OpenSupport());
    // Once the user file holds its own Support address, that address wins over the machine-wide
    // one.
    ASSERT_EQ(WriteSetting(kKey, "Support", "https://mine.example.com/support"), S_OK);
    EXPECT_TRUE(OpenSupport());
    EXPECT_EQ(desktop.openedDocuments,
              (std::vector<std::string>{"https://site.example.com/support",
                                        "https://mine.example.com/support"}));
}

TEST_F(WebLinkTest, ADesktopThatRefusesTheAddressMakesThePageUnavailable) {
    ASSERT_EQ(WriteSetting(kKey, "Support", "https://support.example.com"), S_OK);
    // The host still receives the address, but its refusal makes the call answer unavailable.
    desktop.openSucceeds = false;
    EXPECT_FALSE(OpenSupport());
    EXPECT_EQ(desktop.openedDocuments, std::vector<std::string>{"https://support.example.com"});
}

TEST_F(WebLinkTest, ANumberInPlaceOfTheAddressIsNotConfigured) {
    // A number stored under Support counts as no address.
    ASSERT_EQ(WriteSettingNumber(kKey, "Support", 1), S_OK);
    EXPECT_FALSE(OpenSupport());
    EXPECT_TRUE(desktop.openedDocuments.empty());
}

struct AddressCase {
    const char* stored;
    const char* opened; // null: treated as not configured
};

class WebLinkAddressTest : public WebLinkTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(WebLinkAddressTest, OnlyWebAddressesAreOpened) {
    ASSERT_EQ(WriteSetting(kKey, "Support", GetParam().stored), S_OK);
    const bool expected = GetParam().opened != nullptr;
    EXPECT_EQ(OpenSupport(), expected) << GetParam().stored;
    if (expected) {
        // Accepted addresses are opened after trimming, as the padded case shows.
        EXPECT_EQ(desktop.openedDocuments, std::vector<std::string>{GetParam().opened});
    } else {
        // The streamed message is evaluated only when the expectation fails, so front() is called
        // only on a non-empty vector.
        EXPECT_TRUE(desktop.openedDocuments.empty()) << desktop.openedDocuments.front();
    }
}

// Accepted: http or https in any letter case with a host, after trimming surrounding spaces and
// tabs. Rejected: empty or blank text, other schemes, a missing scheme or host, a space or line
// break inside, and a scheme with extra letters.
INSTANTIATE_TEST_SUITE_P(
    Addresses, WebLinkAddressTest,
    ::testing::Values(
        AddressCase{"https://example.com", "https://example.com"},
        AddressCase{"HTTP://Example.com/Path", "HTTP://Example.com/Path"},
        AddressCase{"  https://example.com/padded \t", "https://example.com/padded"},
        AddressCase{"", nullptr}, AddressCase{"   ", nullptr},
        AddressCase{"file:///etc/passwd", nullptr}, AddressCase{"/usr/bin/xterm", nullptr},
        AddressCase{"javascript:alert(1)", nullptr}, AddressCase{"ftp://example.com", nullptr},
        AddressCase{"example.com", nullptr}, AddressCase{"https://", nullptr},
        AddressCase{"https:///no-host", nullptr}, AddressCase{"https://example.com/a b", nullptr},
        AddressCase{"https://example.com/\n--new-window", nullptr},
        AddressCase{"httpsx://example.com", nullptr}));

} // namespace
} // namespace workspace_server
