#include "platform/component_registry.h"
#include "server/case_components.h"
#include "server/component_names.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/scripted_selectors.h"
#include "views/folder/folder_view.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "workspace_server/client_tools/error_document_reader.h"

#include <QItemSelectionModel>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace ids = command_ids;
using Messages = std::vector<std::string>;

// The case rename dialog answered by the test: the names once, then cancel (a refused
// name brings the dialog back).
class ScriptedCaseRename : public IVXCaseRename {
public:
    ScriptedCaseRename(std::string oldName, std::string newName)
        : oldName_(std::move(oldName)), newName_(std::move(newName)) {}
    HRESULT Show(const WorkspacePtr&, std::int32_t, bool& ok) override {
        ok = shows_++ == 0;
        return S_OK;
    }
    HRESULT GetOldName(std::string& name) override {
        name = oldName_;
        return S_OK;
    }
    HRESULT GetNewName(std::string& name) override {
        name = newName_;
        return S_OK;
    }

private:
    std::string oldName_;
    std::string newName_;
    int shows_ = 0;
};

// The demo workspace open in a real main window whose error display records what it is
// asked to show.
class ErrorReportingTest : public test_support::DemoFrameTest {
protected:
    // What the user reads in each dialog shown: its messages, each once (a message's
    // double quotes travel as apostrophes).
    std::vector<Messages> Dialogs() const {
        std::vector<Messages> dialogs;
        for (const std::string& document : *display->shown) {
            Messages messages;
            for (const workspace_server::ErrorMessage& message :
                 workspace_server::GroupByDescription(
                     workspace_server::ErrorDocumentReader::Read(document))) {
                messages.push_back(message.description);
            }
            dialogs.push_back(messages);
        }
        return dialogs;
    }

    // A folder view showing a demo folder with one row selected.
    void SelectInFolder(const std::string& folder, const std::string& row) {
        frame->OpenView(kFolderViewKind, 0);
        auto* view = dynamic_cast<CVXFolderView*>(frame->ActiveView());
        ASSERT_TRUE(view);
        view->OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf(folder), "", {}});
        CVXFolderListCtrl& list = view->List();
        for (int index = 0; index < list.Model().rowCount(); ++index) {
            if (list.Model().index(index, 0).data().toString().toStdString() == row) {
                list.selectionModel()->select(list.Model().index(index, 0),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
                return;
            }
        }
        FAIL() << row << " is not in " << folder;
    }
};

// Every path a user command takes to the error display: the frame's own commands, a
// document operation under a view command, the frame's plant breakdown entry. Run one
// after another in one window, each must show its own failure, once, and nothing of the
// failures before it.
TEST_F(ErrorReportingTest, EachFailureIsShownOnceInOneDialogWithNothingOfEarlierOnes) {
    struct Case {
        const char* path;
        std::function<void()> run;
        Messages shown;
    };
    const std::string longName(65, 'x');
    const Case cases[] = {
        {"frame command, server refusal of a long name",
         [&] {
             platform::ScopedComponentRegistration rename(component_names::kCaseRename, [&] {
                 return std::make_shared<ScriptedCaseRename>("Operating", longName);
             });
             frame->RunCommand(ids::kCaseRename);
         },
         {"The case name is longer than 64 characters"}},
        {"frame command, duplicate case name",
         [&] {
             platform::ScopedComponentRegistration rename(component_names::kCaseRename, [] {
                 return std::make_shared<ScriptedCaseRename>("Operating", "Start-up");
             });
             frame->RunCommand(ids::kCaseRename);
         },
         {"A case named 'Start-up' exists already."}},
        {"frame command, a case that does not exist",
         [&] {
             platform::ScopedComponentRegistration picker(component_names::kCasePicker, [] {
                 return std::make_shared<test_support::ScriptedCasePicker>("Shutdown");
             });
             frame->RunCommand(ids::kCaseSetGlobalDefault);
         },
         {"There is no case named 'Shutdown'."}},
        {"view command through a document operation",
         [&] {
             SelectInFolder("Files", "Plot Plan.dwg");
             frame->RunCommand(ids::kFileCheckIn);
         },
         {"The file 'Plot Plan.dwg' is not checked out."}},
        {"the frame's plant breakdown entry past the folder's template",
         [&] {
             frame->SelectTreeFolder(OidOf("Files"));
             frame->RunCommand(ids::kLastPlantBreakdownItem);
         },
         {"The folder's template has no item 52"}},
        // Opening a diagram fails here: the recording display is no document tool. Twice
        // in a row, each time one dialog.
        {"view command opening a diagram",
         [&] {
             SelectInFolder("Documents", "PFD-100 Process Flow Diagram");
             frame->RunCommand(ids::kFirstOpenDocument);
         },
         {"Can't create VXClientTools instance"}},
        {"the same diagram again",
         [&] { frame->RunCommand(ids::kFirstOpenDocument); },
         {"Can't create VXClientTools instance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        display->shown->clear();
        c.run();
        EXPECT_EQ(Dialogs(), std::vector<Messages>{c.shown});
    }
}

} // namespace
