/*
 * Tests the column page of a folder or pipe list through its child widgets, found by object name:
 * the displayed entries, the available fields, the title and attribute boxes, the field or
 * attribute choice, and the add, update, delete, up and down buttons. Each test starts from three
 * stored folder columns and a new page loaded from them. Names checks that the page's entries and
 * its displayed list agree. SaveData writes the entries back to the settings, which the tests read
 * with CColumnStore and the fixture helpers. With the demo workspace open, the page gets the
 * server's attribute names for completion and for the question about unknown names.
 */
#include "tests/support/case_name.h"
#include "tests/views/list/folder_list_fixture.h"
#include "views/folder/columns/column_store.h"
#include "views/folder/columns/folder_view_dlg.h"

#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using list_tests::FolderListFixture;

class FolderViewDlgTest : public FolderListFixture {
protected:
    void SetUp() override {
        FolderListFixture::SetUp();
        // Class is stored with an empty width, which the save test later expects to be written as
        // 100.
        StoreColumn(ColumnList::Folder, 0, {"Name", "Name", "130", ""});
        StoreColumn(ColumnList::Folder, 1, {"Pressure", "Attribute", "90", AttribDataFor("P & T")});
        StoreColumn(ColumnList::Folder, 2, {"Class", "Class", "", ""});
        // The page is built after the stores, so it opens with these three entries.
        page = std::make_unique<CFolderViewDlg>(ColumnList::Folder);
    }

    // A missing child fails the test with its name, but execution goes on with a null pointer,
    // because an ASSERT cannot return a value.
    template <typename Widget>
    Widget* Control(const char* name) {
        auto* widget = page->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget* Displayed() { return Control<QListWidget>("displayedFields"); }
    QListWidget* Available() { return Control<QListWidget>("availableFields"); }
    QLineEdit* Title() { return Control<QLineEdit>("title"); }
    QLineEdit* AttributeName() { return Control<QLineEdit>("attributeName"); }
    QRadioButton* FieldChoice() { return Control<QRadioButton>("fieldChoice"); }
    QRadioButton* AttributeChoice() { return Control<QRadioButton>("attributeChoice"); }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    bool Enabled(const char* button) { return Control<QPushButton>(button)->isEnabled(); }

    void SelectDisplayed(int row) { Displayed()->setCurrentRow(row); }
    // The label must match exactly one available field.
    void SelectAvailable(const QString& label) {
        const auto found = Available()->findItems(label, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        Available()->setCurrentItem(found.front());
    }

    // Every test that calls this also checks that the displayed list mirrors the page's entries
    // one for one.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const ColumnDefinition& entry : page->Entries()) {
            names.push_back(entry.displayName);
        }
        std::vector<std::string> shown;
        for (int row = 0; row < Displayed()->count(); ++row) {
            shown.push_back(Displayed()->item(row)->text().toStdString());
        }
        EXPECT_EQ(names, shown);
        return names;
    }

    std::unique_ptr<CFolderViewDlg> page;
};

TEST_F(FolderViewDlgTest, OpensWithTheStoredColumnsAndTheFixedFields) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"Name", "Pressure", "Class"}));
    EXPECT_EQ(page->Entries()[1].attribData, AttribDataFor("P & T"));
    QStringList fields;
    for (int row = 0; row < Available()->count(); ++row) {
        fields << Available()->item(row)->text();
    }
    EXPECT_EQ(fields, (QStringList{"Name", "Class", "OID", "Locked", "Locked By", "Clone", "Shared",
                                   "In Scope", "Claim Status", "Claimed By"}));
    // Nothing is selected at first, so the field choice is active and neither move button is
    // usable.
    EXPECT_TRUE(FieldChoice()->isChecked());
    EXPECT_TRUE(Available()->isEnabled());
    EXPECT_FALSE(AttributeName()->isEnabled());
    EXPECT_FALSE(Enabled("up"));
    EXPECT_FALSE(Enabled("down"));
}

TEST_F(FolderViewDlgTest, ThePipePageOffersThePipeFields) {
    CFolderViewDlg pipe(ColumnList::Pipe);
    auto* available = pipe.findChild<QListWidget*>("availableFields");
    // Only folder columns were stored, so the pipe page offers its own eight fields and writes its
    // defaults.
    ASSERT_EQ(available->count(), 8);
    EXPECT_EQ(available->item(5)->text(), "Nominal Bore");
    EXPECT_EQ(pipe.Entries().size(), 8u); // the defaults, written on first use
}

TEST_F(FolderViewDlgTest, TheChoiceSwitchesBetweenFieldsAndTheAttributeBox) {
    AttributeChoice()->setChecked(true);
    EXPECT_FALSE(Available()->isEnabled());
    EXPECT_TRUE(AttributeName()->isEnabled());
    FieldChoice()->setChecked(true);
    EXPECT_TRUE(Available()->isEnabled());
    EXPECT_FALSE(AttributeName()->isEnabled());
}

TEST_F(FolderViewDlgTest, SelectingAnEntryShowsItAndEnablesMoving) {
    // The middle entry is an attribute: its name comes back from AttribData into the attribute
    // box, and both moves are allowed.
    SelectDisplayed(1);
    EXPECT_EQ(Title()->text(), "Pressure");
    EXPECT_EQ(AttributeName()->text(), "P & T");
    EXPECT_TRUE(AttributeChoice()->isChecked());
    EXPECT_TRUE(Enabled("up"));
    EXPECT_TRUE(Enabled("down"));

    SelectDisplayed(2);
    EXPECT_EQ(Title()->text(), "Class");
    EXPECT_TRUE(FieldChoice()->isChecked());
    ASSERT_EQ(Available()->selectedItems().size(), 1);
    // A field entry selects its own field among the available ones.
    EXPECT_EQ(Available()->selectedItems().front()->text(), "Class");
    EXPECT_TRUE(Enabled("up"));
    EXPECT_FALSE(Enabled("down"));
    EXPECT_EQ(Displayed()->currentRow(), 2); // the field's selection kept the entry selected

    // The top entry cannot move up.
    SelectDisplayed(0);
    EXPECT_FALSE(Enabled("up"));
    EXPECT_TRUE(Enabled("down"));
}

TEST_F(FolderViewDlgTest, SelectingAFieldFillsTheTitleAndClearsTheEntrySelection) {
    SelectDisplayed(1);
    FieldChoice()->setChecked(true);
    // Picking a field puts its label into the title and clears the entry selection, so no move is
    // offered.
    SelectAvailable("Claim Status");
    EXPECT_EQ(Title()->text(), "Claim Status");
    EXPECT_TRUE(Displayed()->selectedItems().isEmpty());
    EXPECT_FALSE(Enabled("up"));
    EXPECT_FALSE(Enabled("down"));
}

TEST_F(FolderViewDlgTest, AddAppendsAFieldOrAnAttribute) {
    SelectAvailable("Locked By");
    Title()->setText("Holder");
    Click("add");
    AttributeChoice()->setChecked(true);
    AttributeName()->setText("DesignPressure");
    Title()->setText("Design P");
    Click("add");
    ASSERT_EQ(page->Entries().size(), 5u);
    // Added entries have an empty width; a field entry's type is the field label, and an attribute
    // entry's type is "Attribute", with its name in AttribData.
    EXPECT_EQ(page->Entries()[3], (ColumnDefinition{"Holder", "Locked By", "", ""}));
    EXPECT_EQ(page->Entries()[4],
              (ColumnDefinition{"Design P", "Attribute", "",
                                "Attribute=\"DesignPressure\" Case=\"Design\""}));
    EXPECT_EQ(Names().back(), "Design P");
}

struct EmptyTitleCase {
    const char* name;
    bool attribute;
    QString chosen; // the field label or the attribute name
    std::string expectedName;
};

class EmptyTitleTest : public FolderViewDlgTest,
                       public ::testing::WithParamInterface<EmptyTitleCase> {
protected:
    // The title is cleared after the choice, because selecting a field fills the title with its
    // label.
    void Choose() {
        if (GetParam().attribute) {
            AttributeChoice()->setChecked(true);
            AttributeName()->setText(GetParam().chosen);
        } else {
            SelectAvailable(GetParam().chosen);
        }
        Title()->clear();
    }
};

TEST_P(EmptyTitleTest, AddGivesTheEntryItsLabel) {
    Choose();
    Click("add");
    ASSERT_EQ(page->Entries().size(), 4u);
    // With no title, the entry is named after the chosen field's label or the attribute name.
    EXPECT_EQ(page->Entries().back().displayName, GetParam().expectedName);
}

INSTANTIATE_TEST_SUITE_P(Choices, EmptyTitleTest,
                         ::testing::Values(EmptyTitleCase{"Field", false, "Clone", "Clone"},
                                           EmptyTitleCase{"Attribute", true, "Size", "Size"}),
                         test_support::CaseName());

// Selecting a field clears the entry selection, so an update keeps the entry's own field
// or attribute and takes a new title, or none.
TEST_F(FolderViewDlgTest, UpdateWithAnEmptyTitleGivesTheEntryItsLabel) {
    for (const auto& [row, label] :
         std::vector<std::pair<int, std::string>>{{2, "Class"}, {1, "P & T"}}) {
        SelectDisplayed(row);
        Title()->clear();
        Click("update");
        // The display text follows the new name; for the attribute entry the name is its
        // attribute, and its AttribData is kept.
        EXPECT_EQ(page->Entries()[static_cast<std::size_t>(row)].displayName, label);
        EXPECT_EQ(Displayed()->item(row)->text().toStdString(), label);
    }
    EXPECT_EQ(page->Entries()[1].attribData, AttribDataFor("P & T"));
    EXPECT_EQ(page->Entries()[1].width, ""); // a rebuilt entry, as a new one
}

TEST_F(FolderViewDlgTest, AnEntryWithoutAnyNameIsNotAdded) {
    AttributeChoice()->setChecked(true);
    AttributeName()->clear();
    Title()->clear();
    // An empty attribute box adds nothing, and neither does a title with no field selected.
    Click("add");
    FieldChoice()->setChecked(true);
    Available()->clearSelection();
    Title()->setText("No field");
    Click("add");
    EXPECT_EQ(page->Entries().size(), 3u);
}

TEST_F(FolderViewDlgTest, UpdateReplacesTheSelectedEntryInPlace) {
    SelectDisplayed(0);
    Title()->setText("Tag");
    Click("update");
    // Update keeps the entry's type but rebuilds it, so the stored width of 130 is lost.
    EXPECT_EQ(page->Entries()[0], (ColumnDefinition{"Tag", "Name", "", ""}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tag", "Pressure", "Class"}));
    Displayed()->clearSelection();
    Title()->setText("Nowhere");
    // With no entry selected, update changes nothing.
    Click("update");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Tag", "Pressure", "Class"}));
}

TEST_F(FolderViewDlgTest, DeleteRemovesTheEntryAndClearsTheBoxes) {
    SelectDisplayed(1);
    // Deleting also empties the title and attribute boxes, so they no longer show the removed
    // entry.
    Click("delete");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Name", "Class"}));
    EXPECT_EQ(Title()->text(), "");
    EXPECT_EQ(AttributeName()->text(), "");
    Click("delete"); // nothing selected
    EXPECT_EQ(page->Entries().size(), 2u);
}

TEST_F(FolderViewDlgTest, UpAndDownMoveTheEntryAndKeepItSelected) {
    SelectDisplayed(2);
    Click("up");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Name", "Class", "Pressure"}));
    // The moved entry stays current, so the next click moves it again.
    EXPECT_EQ(Displayed()->currentRow(), 1);
    Click("up");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Class", "Name", "Pressure"}));
    EXPECT_FALSE(Enabled("up"));
    // At the top, up is disabled, and a click leaves the order unchanged.
    Click("up");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Class", "Name", "Pressure"}));
    Click("down");
    Click("down");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Name", "Pressure", "Class"}));
    EXPECT_FALSE(Enabled("down"));
    // Width and AttribData travel with the entry.
    EXPECT_EQ(page->Entries()[1].attribData, AttribDataFor("P & T")); // moved whole
    EXPECT_EQ(page->Entries()[1].width, "90");
}

TEST_F(FolderViewDlgTest, SaveDataStoresTheEntriesAndEndsTheList) {
    SelectDisplayed(2);
    Click("delete");
    ASSERT_EQ(page->SaveData(), S_OK);
    EXPECT_EQ(
        CColumnStore(ColumnList::Folder).Load(),
        (std::vector<ColumnDefinition>{{"Name", "Name", "130", ""},
                                       {"Pressure", "Attribute", "90", AttribDataFor("P & T")}}));
    // The key of the old third entry must be deleted, not just left out of what Load returns.
    EXPECT_FALSE(EntryExists(ColumnList::Folder, 2));
}

TEST_F(FolderViewDlgTest, SaveDataWritesAnEmptyWidthAs100) {
    SelectAvailable("OID");
    Click("add");
    ASSERT_EQ(page->SaveData(), S_OK);
    // Both the stored Class entry and the newly added OID entry had empty widths.
    EXPECT_EQ(Stored(ColumnList::Folder, 2, "Width"), "100");
    EXPECT_EQ(Stored(ColumnList::Folder, 3, "Width"), "100");
    EXPECT_EQ(Stored(ColumnList::Folder, 3, "Type"), "OID");
}

TEST_F(FolderViewDlgTest, AFailedSaveIsReported) {
    RefuseNewSettingsKeys();
    Click("add"); // nothing chosen: nothing added
    SelectDisplayed(0);
    Click("delete");
    // New keys are refused, so saving the shortened list fails. One error is shown, and the stored
    // list keeps its three entries.
    EXPECT_TRUE(Failed(page->SaveData()));
    EXPECT_EQ(ErrorsShown(), 1u);
    EXPECT_EQ(CColumnStore(ColumnList::Folder).Load().size(), 3u);
}

// The page opened on the demo workspace: its attribute names come from the server.
class AttributeNamesTest : public FolderViewDlgTest {
protected:
    void SetUp() override {
        FolderViewDlgTest::SetUp();
        // The page is rebuilt with the workspace's attribute names and switched to the attribute
        // choice, so the box is enabled.
        OpenDemo();
        AttributeNames names = frame->document.GetAttributeNames();
        ASSERT_TRUE(names.has_value()) << ShownErrors();
        page = std::make_unique<CFolderViewDlg>(ColumnList::Folder, nullptr, std::move(names));
        AttributeChoice()->setChecked(true);
    }
    void Name(const QString& name, const QString& title = "Column") {
        AttributeName()->setText(name);
        Title()->setText(title);
    }
};

TEST_F(AttributeNamesTest, TheAttributeBoxCompletesTheWorkspacesNames) {
    QCompleter* completer = AttributeName()->completer();
    ASSERT_NE(completer, nullptr);
    // The lowercase prefix must still offer "DesignPressure", so completion ignores case and
    // matches inside a name.
    completer->setCompletionPrefix("pressure");
    QStringList offered;
    // setCurrentRow returns false once past the last completion, which ends the loop.
    for (int row = 0; completer->setCurrentRow(row); ++row) {
        offered << completer->currentCompletion();
    }
    EXPECT_TRUE(offered.contains("DesignPressure")) << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains("NominalBore"));
}

TEST_F(FolderViewDlgTest, WithoutAWorkspaceNothingIsOfferedOrQuestioned) {
    // Without an open workspace there are no names, so an unknown attribute is added without a
    // question.
    EXPECT_EQ(frame->document.GetAttributeNames(), std::nullopt);
    EXPECT_EQ(AttributeName()->completer(), nullptr);
    AttributeChoice()->setChecked(true);
    AttributeName()->setText("NoSuchAttribute");
    Click("add");
    EXPECT_EQ(page->Entries().size(), 4u);
    EXPECT_TRUE(user.messages.empty());
}

struct NameCase {
    const char* name;
    QString attribute;
    std::optional<platform::MessageResult> answer; // nothing: no question is asked
    bool taken;
};

class AttributeNameCheckTest : public AttributeNamesTest,
                               public ::testing::WithParamInterface<NameCase> {
protected:
    void ExpectQuestionAsked() {
        if (!GetParam().answer) {
            EXPECT_TRUE(user.messages.empty()) << user.MessageTexts().front();
            return;
        }
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text,
                  "No class of the workspace has an attribute named \"" +
                      GetParam().attribute.toStdString() +
                      "\": its column would stay empty.\nAdd it all the same?");
        EXPECT_EQ(user.messages[0].buttons, platform::MessageButtons::YesNo);
    }
};

TEST_P(AttributeNameCheckTest, AddTakesTheNameOnlyWhenItIsKnownOrWanted) {
    if (GetParam().answer) {
        // The answer is queued before the click, so the question gets it.
        user.answers.push_back(*GetParam().answer);
    }
    Name(GetParam().attribute);
    Click("add");
    ExpectQuestionAsked();
    EXPECT_EQ(page->Entries().size(), GetParam().taken ? 4u : 3u);
}

TEST_P(AttributeNameCheckTest, UpdateTakesTheNameOnlyWhenItIsKnownOrWanted) {
    if (GetParam().answer) {
        user.answers.push_back(*GetParam().answer);
    }
    SelectDisplayed(2);
    AttributeChoice()->setChecked(true);
    Name(GetParam().attribute);
    Click("update");
    ExpectQuestionAsked();
    // A refused name leaves the Class entry as it was.
    EXPECT_EQ(page->Entries()[2].type, GetParam().taken ? "Attribute" : "Class");
}

// An exact name and one in another case are taken without a question. A misspelled name asks
// first, and the answer decides whether it is taken.
INSTANTIATE_TEST_SUITE_P(Names, AttributeNameCheckTest,
                         ::testing::Values(NameCase{"Known", "DesignPressure", std::nullopt, true},
                                           NameCase{"KnownInOtherCase", "designpressure",
                                                    std::nullopt, true},
                                           NameCase{"UnknownAndWanted", "DesignPresure",
                                                    platform::MessageResult::Yes, true},
                                           NameCase{"UnknownAndRefused", "DesignPresure",
                                                    platform::MessageResult::No, false}),
                         [](const ::testing::TestParamInfo<NameCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
