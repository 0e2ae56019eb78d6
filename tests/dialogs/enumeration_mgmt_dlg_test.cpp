/*
 * Drives CEnumerationMgmtDlg, which lists the open enumerations in a combo box and the chosen
 * enumeration's options in a list view, against the fixture's workspace. Nested dialogs are
 * scripted with OnNextDialog before the click that opens them. StoredOptions opens a second dialog
 * to read what the server keeps, so each test can tell a shown change from a stored one. The tests
 * cover button enabling by right and option kind, adding and cancelled adds, remove/replace, usage
 * reports, printing to PDF and a refused change.
 */
#include "dialogs/reference/enumeration_mgmt_dlg.h"
#include "dialogs/reference/remove_replace_dlg.h"
#include "dialogs/reference/text_prompt_dlg.h"
#include "dialogs/reference/usage_results_dlg.h"
#include "platform/scripted_ui_host.h"
#include "tests/dialogs/reference_dialog_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/dialog_script.h"
#include "tests/support/scoped_env.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using test_support::OnNextDialog;

class EnumerationMgmtDlgTest : public test_support::ReferenceDialogFixture {
protected:
    // Picks the named enumeration when the combo lists it; otherwise the combo keeps the entry it
    // opened on.
    std::unique_ptr<CEnumerationMgmtDlg> Open(const char* enumeration = "FluidCode") {
        auto dialog = std::make_unique<CEnumerationMgmtDlg>(Workspace(), enumerations);
        dialog->show();
        int index = dialog->Enumerations()->findText(enumeration);
        if (index >= 0) {
            dialog->Enumerations()->setCurrentIndex(index);
        }
        return dialog;
    }
    // Option texts in list order, as Texts reads them from the view's model.
    static std::vector<std::string> Options(const CEnumerationMgmtDlg& dialog) {
        return Texts(*dialog.Options()->model());
    }
    // Makes the matching row current by linear scan; a missing option records a failure without
    // ending the test.
    static void Select(CEnumerationMgmtDlg& dialog, const QString& option) {
        const QAbstractItemModel& model = *dialog.Options()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == option) {
                dialog.Options()->setCurrentIndex(model.index(row, 0));
                return;
            }
        }
        ADD_FAILURE() << "no option " << option.toStdString();
    }
    // The option text of the stored enumeration, as a fresh dialog would list it.
    std::vector<std::string> StoredOptions() { return Options(*Open()); }
};

TEST_F(EnumerationMgmtDlgTest, OpensWithTheOpenEnumerationsAndNoOptionSelected) {
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), "Enumeration Management");
    EXPECT_TRUE(dialog->ModifyEnumerations());
    ASSERT_GE(dialog->Enumerations()->findText("FluidCode"), 0);
    std::vector<std::string> options = Options(*dialog);
    for (const char* option : {"HC", "FG", "HO"}) {
        EXPECT_NE(std::find(options.begin(), options.end(), option), options.end()) << option;
    }
    EXPECT_TRUE(dialog->AddButton()->isEnabled());
    EXPECT_FALSE(dialog->ShowUsageButton()->isEnabled());
    EXPECT_FALSE(dialog->RemoveReplaceButton()->isEnabled());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

struct EnablingCase {
    const char* name;
    bool restricted;
    const char* option;
    // Expected enabled state of the Add, Show Usage and Remove/Replace buttons.
    bool add, showUsage, removeReplace;
};

class EnumerationEnablingTest : public EnumerationMgmtDlgTest,
                                public testing::WithParamInterface<EnablingCase> {};

TEST_P(EnumerationEnablingTest, ButtonsFollowTheRightAndTheOption) {
    const EnablingCase& test = GetParam();
    if (test.restricted) {
        RestrictManagement();
    }
    auto dialog = Open();
    Select(*dialog, test.option);
    EXPECT_EQ(dialog->ModifyEnumerations(), !test.restricted);
    EXPECT_EQ(dialog->AddButton()->isEnabled(), test.add);
    EXPECT_EQ(dialog->ShowUsageButton()->isEnabled(), test.showUsage);
    EXPECT_EQ(dialog->RemoveReplaceButton()->isEnabled(), test.removeReplace);
}

// Add follows the right alone, Show Usage is enabled whenever an option is selected, and
// Remove/Replace needs both the right and an extension option such as HO, as the cases show.
INSTANTIATE_TEST_SUITE_P(
    Options, EnumerationEnablingTest,
    testing::Values(EnablingCase{"Extension", false, "HO", true, true, true},
                    EnablingCase{"BuiltIn", false, "HC", true, true, false},
                    EnablingCase{"ExtensionNotModifiable", true, "HO", false, true, false},
                    EnablingCase{"BuiltInNotModifiable", true, "HC", false, true, false}),
    test_support::CaseName());

TEST_F(EnumerationMgmtDlgTest, AnAddedOptionIsListedAndStored) {
    auto dialog = Open();
    OnNextDialog<TextPromptDlg>([](TextPromptDlg& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "Create New Enumeration Option");
        prompt.TextEdit()->setText("LO");
        prompt.accept();
    });
    dialog->AddButton()->click();
    std::vector<std::string> options = Options(*dialog);
    EXPECT_NE(std::find(options.begin(), options.end(), "LO"), options.end());
    options = StoredOptions();
    EXPECT_NE(std::find(options.begin(), options.end(), "LO"), options.end());
    // The combo entry keeps the new XML: coming back to it lists the option still.
    dialog->Enumerations()->setCurrentIndex(dialog->Enumerations()->count() - 1);
    dialog->Enumerations()->setCurrentIndex(dialog->Enumerations()->findText("FluidCode"));
    options = Options(*dialog);
    EXPECT_NE(std::find(options.begin(), options.end(), "LO"), options.end());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

struct PromptCase {
    const char* name;
    bool accept;
    // The text typed before accepting or rejecting.
    const char* text;
};

class CancelledAddTest : public EnumerationMgmtDlgTest,
                         public testing::WithParamInterface<PromptCase> {};

TEST_P(CancelledAddTest, SendsNothing) {
    auto dialog = Open();
    const std::vector<std::string> before = Options(*dialog);
    // The script keeps its own copy of the case.
    OnNextDialog<TextPromptDlg>([test = GetParam()](TextPromptDlg& prompt) {
        prompt.TextEdit()->setText(test.text);
        test.accept ? prompt.accept() : prompt.reject();
    });
    dialog->AddButton()->click();
    EXPECT_EQ(Options(*dialog), before);
    EXPECT_EQ(StoredOptions(), before);
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// A rejected prompt and an accepted empty text both leave the shown and stored options unchanged
// without an error.
INSTANTIATE_TEST_SUITE_P(Prompts, CancelledAddTest,
                         testing::Values(PromptCase{"Cancelled", false, "LO"},
                                         PromptCase{"Empty", true, ""}),
                         test_support::CaseName());

// The choice opens on Remove with both replacement inputs disabled and HO left out of the existing
// options. Replace-new with no text disables OK. Replacing HO with FG drops HO from the list, and
// with no option selected Remove/Replace is disabled again.
TEST_F(EnumerationMgmtDlgTest, RemoveReplaceOffersTheOtherOptionsAndReplaces) {
    auto dialog = Open();
    Select(*dialog, "HO");
    OnNextDialog<CRemoveReplaceDlg>([](CRemoveReplaceDlg& choice) {
        EXPECT_EQ(choice.windowTitle(), "Choose Remove/Replace Option For Option HO");
        EXPECT_TRUE(choice.RemoveButton()->isChecked());
        EXPECT_FALSE(choice.ExistingOptions()->isEnabled());
        EXPECT_FALSE(choice.NewOptionEdit()->isEnabled());
        EXPECT_EQ(choice.ExistingOptions()->findText("HO"), -1);
        choice.ReplaceNewButton()->setChecked(true);
        EXPECT_FALSE(choice.OkButton()->isEnabled()) << "a new option needs a text";
        choice.ReplaceExistingButton()->setChecked(true);
        choice.ExistingOptions()->setCurrentIndex(choice.ExistingOptions()->findText("FG"));
        choice.accept();
    });
    dialog->RemoveReplaceButton()->click();
    std::vector<std::string> options = Options(*dialog);
    EXPECT_EQ(std::find(options.begin(), options.end(), "HO"), options.end());
    EXPECT_FALSE(dialog->RemoveReplaceButton()->isEnabled());
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
}

// HO's report starts with its header and names E-301. The freshly added LO has no users, so its
// report is exactly the no-usage text.
TEST_F(EnumerationMgmtDlgTest, ShowUsageReportsTheUsersOrNoUsage) {
    auto dialog = Open();
    Select(*dialog, "HO");
    std::string report;
    OnNextDialog<CUsageResultsDlg>([&](CUsageResultsDlg& results) {
        EXPECT_EQ(results.windowTitle(), "Enumeration Option Usage Results");
        EXPECT_TRUE(results.Report()->isReadOnly());
        report = results.Report()->toPlainText().toStdString();
        results.CloseButton()->click();
    });
    dialog->ShowUsageButton()->click();
    EXPECT_EQ(report.rfind("Results found for option HO are:\n", 0), 0u) << report;
    EXPECT_NE(report.find("E-301"), std::string::npos) << report;

    OnNextDialog<TextPromptDlg>([](TextPromptDlg& prompt) {
        prompt.TextEdit()->setText("LO");
        prompt.accept();
    });
    dialog->AddButton()->click();
    Select(*dialog, "LO");
    OnNextDialog<CUsageResultsDlg>([&](CUsageResultsDlg& results) {
        report = results.Report()->toPlainText().toStdString();
        results.CloseButton()->click();
    });
    dialog->ShowUsageButton()->click();
    EXPECT_EQ(report, "There is no current usage of this enumeration option");
}

// Printed as documents print: into a PDF in the workspace's documents folder when there is
// no printer.
TEST_F(EnumerationMgmtDlgTest, PrintWritesTheReportIntoAPdfWithoutAPrinter) {
    // The variable is set only for this test's scope.
    test_support::ScopedEnv toPdf{"EXPLORER_PRINT_TO_PDF", "1"};
    CUsageResultsDlg results(Workspace(), "There is no current usage of this enumeration option");
    results.PrintButton()->click();
    EXPECT_EQ(ErrorsShown(), 0u) << ShownErrors();
    std::vector<std::filesystem::path> pdfs;
    // Searches the documents folder and its subfolders for a file named after the report's title;
    // exactly one non-empty file must exist, and it is the document the user host was asked to
    // open.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "documents")) {
        if (entry.path().filename() == "Enumeration Option Usage Results.pdf") {
            pdfs.push_back(entry.path());
        }
    }
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_GT(std::filesystem::file_size(pdfs.front()), 0u);
    EXPECT_EQ(user.openedDocuments, std::vector<std::string>{pdfs.front().string()});
}

// A refused change (the rights went while the dialog was open) is shown with the handler's
// activity, and the list keeps what it showed.
TEST_F(EnumerationMgmtDlgTest, AServerFailureIsShownAndTheListsStay) {
    // The right goes after the dialog opened, so the Add button stays enabled and the server
    // refuses the new option. The one error names the activity CreateNewEnumerationOption, and the
    // list keeps its earlier options.
    auto dialog = Open();
    const std::vector<std::string> before = Options(*dialog);
    RestrictManagement();
    OnNextDialog<TextPromptDlg>([](TextPromptDlg& prompt) {
        prompt.TextEdit()->setText("LO");
        prompt.accept();
    });
    dialog->AddButton()->click();
    ASSERT_EQ(ErrorsShown(), 1u);
    EXPECT_NE(ShownErrors().find("Activity=\"CreateNewEnumerationOption\""), std::string::npos)
        << ShownErrors();
    EXPECT_EQ(Options(*dialog), before);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
