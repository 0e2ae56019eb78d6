#pragma once

#include "platform/xml.h"
#include "tests/document/session_fixture.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/folder/folder_tree.h"

#include <QStringList>
#include <QTreeWidgetItem>
#include <algorithm>
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <string>

namespace test_support {

// A view window standing for the folder or filter view the trees show things in.
class StandInView : public CExplorerView {
public:
    StandInView(CZOVezazuzeDoc& document, IExplorerFrame& frame, ViewKind kind)
        : CExplorerView(document, frame), kind_(kind) {}
    ViewKind Kind() const override { return kind_; }
    void OnUpdate(std::int32_t, const UpdateHint&) override {}

private:
    ViewKind kind_;
};

// The demo workspace opened, a recording explorer frame, and helpers to reach folders.
class TreeFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        OpenDemo();
    }

    CZOVezazuzeDoc& Doc() { return frame->document; }

    // Hint 1 as the opening of the workspace sends it: the root's sub-folders, two levels.
    void SendOpening(CVXFolderTree& tree) {
        std::string text;
        ASSERT_EQ(Doc().GetSubFolders(0, 2, text), S_OK) << ShownErrors();
        pugi::xml_document reply;
        ASSERT_TRUE(platform::LoadXml(text, reply));
        tree.OnUpdate(update_kinds::kWorkspaceChanged, UpdateHint{-1, "", reply});
    }

    // The item reached from the root through these labels.
    static QTreeWidgetItem* Find(QTreeWidget& tree, const QStringList& path) {
        QTreeWidgetItem* item = tree.topLevelItem(0);
        for (const QString& label : path) {
            QTreeWidgetItem* next = nullptr;
            for (int index = 0; item && index < item->childCount(); ++index) {
                if (item->child(index)->text(0) == label) {
                    next = item->child(index);
                }
            }
            item = next;
        }
        return item;
    }

    static QStringList ChildLabels(const QTreeWidgetItem* item) {
        QStringList labels;
        for (int index = 0; item && index < item->childCount(); ++index) {
            labels << item->child(index)->text(0);
        }
        return labels;
    }

    // The labels as the tree orders them: letter case ignored.
    static QStringList Sorted(QStringList labels) {
        std::sort(labels.begin(), labels.end(), [](const QString& a, const QString& b) {
            int order = a.compare(b, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a < b;
        });
        return labels;
    }

    workspace_server::ChangeAuthor Author() const { return DemoWorkspaceFixture::Author(); }

    RecordingExplorerFrame explorer;
};

} // namespace test_support
