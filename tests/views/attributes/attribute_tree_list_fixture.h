#pragma once

#include "controls/grid_combo_ctrl.h"
#include "controls/grid_date_ctrl.h"
#include "controls/grid_edit_ctrl.h"
#include "foundation/call_trace.h"
#include "tests/document/session_fixture.h"
#include "views/attributes/attribute_tree_list.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace test_support {

// The attributes view as the list sees it: records the hidden-cases text and the
// repopulations it is asked for, and repopulates the way the view does.
class RecordingListOwner : public IAttributeListOwner {
public:
    void SetHiddenCasesText(const QString& text) override {
        hiddenText = text;
        ++hiddenTextCalls;
    }
    void RepopulateKeepingExpansion() override {
        ++repopulations;
        if (repopulate)
            repopulate();
    }

    QString hiddenText;
    int hiddenTextCalls = 0;
    int repopulations = 0;
    std::function<void()> repopulate;
};

// Counts the document operations the list runs, from the call trace every operation writes.
class OperationCounter : public TraceSink {
public:
    void Write(std::string_view text) override { written += text; }
    int Count(const std::string& operation) const {
        const std::string line = "Enter CZOVezazuzeDoc::" + operation + "()";
        int count = 0;
        for (std::size_t at = written.find(line); at != std::string::npos;
             at = written.find(line, at + 1))
            ++count;
        return count;
    }
    void Reset() { written.clear(); }

    std::string written;
};

// Ends an in-place edit as the focus leaving the editor does.
inline void TakeFocusFrom(QWidget& editor) {
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(&editor, &out);
    QApplication::processEvents();
}

// The demo workspace open through a real document, and an attribute list inside a
// recording attributes view, shown and active so that its editors get and lose the focus.
class AttributeTreeListTest : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
        savedSink = CallTrace::Instance().Sink();
        CallTrace::Instance().SetSink(counter);
        CallTrace::Instance().SetThreshold(0);
        list = std::make_unique<CAttributeTreeList>(frame->document, &owner);
        tester = std::make_unique<QAbstractItemModelTester>(
            &list->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        owner.repopulate = [this] { Populate(shownOid); };
        list->resize(900, 600);
        list->show();
        list->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        list->setFocus();
    }

    void TearDown() override {
        tester.reset();
        list.reset();
        CallTrace::Instance().SetSink(savedSink);
        CallTrace::Instance().SetThreshold(1);
        SessionFixture::TearDown();
    }

    CZOVezazuzeDoc& Doc() { return frame->document; }

    // Asks the server for an object's attributes as the view does and fills the list.
    void Populate(std::int32_t oid, bool showAll = false) {
        shownOid = oid;
        std::string reply;
        ASSERT_EQ(Doc().GetObjectAttributes(oid, "", showAll, false, false, false, false, "SI", "",
                                            "", "", reply),
                  S_OK)
            << ShownErrors();
        list->PopulateFromXml(nullptr, reply);
    }
    void Populate(const std::string& objectName, bool showAll = false) {
        Populate(OidOf(objectName), showAll);
    }

    // The element of an attribute in one case, as the server holds it now.
    std::string StoredElement(std::int32_t oid, const std::string& caseName,
                              const std::string& attribute, bool showAll = true) {
        std::string reply;
        EXPECT_EQ(Doc().GetObjectAttributes(oid, "", showAll, false, false, false, false, "SI", "",
                                            "", "", reply),
                  S_OK);
        pugi::xml_document document;
        document.load_string(reply.c_str());
        const std::string path =
            "/Attributes/Case[@Name='" + caseName + "']/Attribute[@Name='" + attribute + "']";
        pugi::xpath_node found = document.select_node(path.c_str());
        std::ostringstream text;
        if (found)
            found.node().print(text, "", pugi::format_raw);
        return text.str();
    }
    std::string StoredData(std::int32_t oid, const std::string& caseName,
                           const std::string& attribute) {
        pugi::xml_document document;
        document.load_string(StoredElement(oid, caseName, attribute).c_str());
        return document.document_element().attribute("Data").as_string();
    }

    int Row(const QString& text) const {
        for (int row = 0; row < list->RowCount(); ++row)
            if (list->ItemAt(row)->Text() == text)
                return row;
        ADD_FAILURE() << "no row " << text.toStdString();
        return -1;
    }
    int Column(const std::string& caseName) const {
        for (int column = 0; column < list->ColumnCount(); ++column)
            if (list->CaseName(column) == caseName)
                return column;
        ADD_FAILURE() << "no column " << caseName;
        return -1;
    }
    QString Shown(const QString& rowText, const std::string& caseName) const {
        return list->Model().index(Row(rowText), Column(caseName)).data().toString();
    }
    QStringList RowTexts() const {
        QStringList texts;
        for (int row = 0; row < list->RowCount(); ++row)
            texts << list->ItemAt(row)->Text();
        return texts;
    }

    void Expand(const QString& rowText) { list->Expand(Row(rowText)); }
    void Collapse(const QString& rowText) { list->Collapse(Row(rowText)); }

    template <class Editor>
    Editor* OpenEditor(const QString& rowText, const std::string& caseName) {
        EXPECT_TRUE(list->BeginEdit(Row(rowText), Column(caseName)));
        return list->viewport()->findChild<Editor*>();
    }
    // Takes the focus from an open editor, as a click elsewhere does. The focus-out goes
    // to the editor itself: an offscreen window may have lost its activation to a popup.
    void LeaveEditor() {
        list->setFocus(Qt::MouseFocusReason);
        for (QWidget* editor : list->viewport()->findChildren<QWidget*>())
            if (dynamic_cast<CGridCellEditor*>(editor) && editor->isVisible())
                TakeFocusFrom(*editor);
        QApplication::processEvents();
    }

    std::shared_ptr<OperationCounter> counter = std::make_shared<OperationCounter>();
    std::shared_ptr<TraceSink> savedSink;
    RecordingListOwner owner;
    std::unique_ptr<CAttributeTreeList> list;
    std::unique_ptr<QAbstractItemModelTester> tester;
    std::int32_t shownOid = 0;
};

} // namespace test_support
