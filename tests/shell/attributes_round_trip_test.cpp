/*
 * Drives the main frame on the demo workspace through the attributes view. A test opens the view
 * for an object by name, finds a row by its text and a case column by its case name, and reads
 * cells from the list's model. One test edits a cell through its in-place edit control, closes and
 * reopens the workspace, then reads the change list through the properties and history dialogs.
 * The other checks that the F2 shortcut action opens the edit control on the current cell.
 */
#include "controls/grid_edit_ctrl.h"
#include "dialogs/attributes/attrib_hist_view_dlg.h"
#include "dialogs/attributes/attribute_history_dlg.h"
#include "dialogs/attributes/attribute_properties_dlg.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "tests/shell/demo_frame_test.h"
#include "tests/support/dialog_script.h"
#include "views/attributes/attribute_tree_list.h"
#include "views/attributes/attributes_view.h"
#include "views/common/view_command_ids.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// An engineer edits a value of a case that does not govern the object, in the main window,
// and finds it, and its history, after the workspace was closed and opened again.
class AttributesRoundTripTest : public test_support::DemoFrameTest {
protected:
    // Opens the view for the named object and returns whichever view the frame then makes active.
    CVXAttributesView& ShowAttributes(const std::string& name) {
        frame->OpenView(kAttributesViewKind, OidOf(name));
        auto* view = dynamic_cast<CVXAttributesView*>(frame->ActiveView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Scans every row and returns -1 when no row has the text, which the callers' ASSERT_GE
    // catches.
    static int RowOf(const CAttributeTreeList& list, const QString& text) {
        for (int row = 0; row < list.RowCount(); ++row) {
            if (list.ItemAt(row)->Text() == text) {
                return row;
            }
        }
        return -1;
    }
    static int ColumnOf(const CAttributeTreeList& list, const std::string& caseName) {
        // The search for a case begins at column 2, so columns 0 and 1 are never matched as a
        // case.
        for (int column = 2; column < list.ColumnCount(); ++column) {
            if (list.CaseName(column) == caseName) {
                return column;
            }
        }
        return -1;
    }
    // Reads the model's display data rather than the edit control, so it shows the value as it was
    // stored.
    static QString Shown(const CAttributeTreeList& list, int row, int column) {
        return list.Model().index(row, column).data().toString();
    }
};

TEST_F(AttributesRoundTripTest, AnEditInANonGoverningCaseSurvivesReopeningWithItsHistory) {
    frame->show();
    {
        CVXAttributesView& view = ShowAttributes("P-101A");
        CAttributeTreeList& list = view.List();
        const int row = RowOf(list, "DesignPressure");
        const int design = ColumnOf(list, "Design"); // P-101A is governed by "Operating"
        ASSERT_GE(row, 0);
        ASSERT_GE(design, 0);
        const QString operating = Shown(list, row, ColumnOf(list, "Operating"));
        ASSERT_TRUE(list.BeginEdit(row, design));
        auto* edit = list.viewport()->findChild<CGridEditCtrl*>();
        ASSERT_NE(edit, nullptr);
        edit->setText("2550");
        // Taking focus away from the edit control is what commits the typed value here. No Enter
        // key is pressed.
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(edit, &out);
        QApplication::processEvents();
        // The edit raised no message, and the Operating column, which governs the object, kept its
        // value.
        EXPECT_EQ(display->shown->size(), 0u);
        EXPECT_EQ(Shown(list, row, design), "2550");
        EXPECT_EQ(Shown(list, row, ColumnOf(list, "Operating")), operating);
    }

    frame->RunCommand(command_ids::kCloseWorkspace);
    ASSERT_TRUE(frame->Views().empty() || frame->Session().workspaceName.empty());
    // Reopening through the startup path rebuilds the view from the workspace, so the value read
    // next comes from what was stored.
    frame->Session().OpenAtStartup(std::string("Demo Plant"));
    ASSERT_EQ(frame->Session().workspaceName, "Demo Plant");

    CVXAttributesView& view = ShowAttributes("P-101A");
    CAttributeTreeList& list = view.List();
    const int row = RowOf(list, "DesignPressure");
    const int design = ColumnOf(list, "Design");
    ASSERT_GE(row, 0);
    EXPECT_EQ(Shown(list, row, design), "2550");

    QStringList changes;
    // Both dialog handlers are registered before anything opens a dialog. The properties handler
    // registers the history handler before clicking the history button. The history handler
    // collects the first column of each change and then closes both dialogs.
    test_support::OnNextDialog<CAttributePropertiesDlg>([&](CAttributePropertiesDlg& properties) {
        properties.Tabs()->setCurrentWidget(properties.HistoryView());
        test_support::OnNextDialog<CAttributeHistoryDlg>([&](CAttributeHistoryDlg& history) {
            for (int index = 0; index < history.ChangeList()->topLevelItemCount(); ++index) {
                changes << history.ChangeList()->topLevelItem(index)->text(0);
            }
            history.accept();
            properties.reject();
        });
        properties.HistoryView()->HistoryButton()->click();
    });
    list.SetCurrentCell(row, design);
    frame->RunCommand(view_command_ids::kAttributeProperties);
    ASSERT_FALSE(changes.isEmpty());
    // The first change listed shows the edited value with its unit.
    EXPECT_EQ(changes.front(), "2550 kPa g");
}

TEST_F(AttributesRoundTripTest, F2EditsTheSelectedCellThoughTheWindowHasNoRenameHere) {
    frame->show();
    QApplication::setActiveWindow(frame.get());
    CVXAttributesView& view = ShowAttributes("P-101A");
    CAttributeTreeList& list = view.List();
    // The list must hold focus so that the F2 action, found by its object name, acts on the list's
    // current cell.
    list.SetCurrentCell(RowOf(list, "Service"), ColumnOf(list, "Start-up"));
    list.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &list);
    auto* f2 = frame->findChild<QAction*>(QString("Shortcut%1").arg(view_command_ids::kRename));
    ASSERT_NE(f2, nullptr);
    f2->trigger();
    EXPECT_NE(list.viewport()->findChild<CGridEditCtrl*>(), nullptr);
}

} // namespace
