#pragma once

#include "platform/component_registry.h"
#include "shell/main_frame.h"
#include "tests/support/demo_workspace_test.h"
#include "tests/support/recording_error_display.h"

#include <cstdint>
#include <memory>
#include <string>

namespace test_support {

// The demo workspace open in a real main window whose error display records what it is
// asked to show: where the tests of the window's commands start.
class DemoFrameTest : public DemoWorkspaceTest {
protected:
    void SetUp() override {
        DemoWorkspaceTest::SetUp();
        frame = std::make_unique<CMainFrame>();
        frame->Session().OpenAtStartup(std::string("Demo Plant"));
        ASSERT_EQ(frame->Session().workspaceName, "Demo Plant");
    }
    void TearDown() override {
        frame.reset();
        DemoWorkspaceTest::TearDown();
    }

    // The demo object of that name; -1 when there is none.
    std::int32_t OidOf(const std::string& name) const {
        auto found = catalog->Open("Demo Plant")->Objects().FindByName(name);
        return found.empty() ? -1 : found.front().oid;
    }

    std::shared_ptr<RecordingErrorDisplay> display = std::make_shared<RecordingErrorDisplay>();
    platform::ScopedComponentRegistration displayRegistration{"VXClientTools.Globals.380",
                                                              [this] { return display; }};
    std::unique_ptr<CMainFrame> frame;
};

} // namespace test_support
