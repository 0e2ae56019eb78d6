#pragma once

#include "platform/xml.h"
#include "tests/document/session_fixture.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/common/explorer_view.h"
#include "views/folder/tree/folder_tree.h"
#include "views/folder/tree/folder_tree_model.h"

#include <QAbstractItemView>
#include <QStringList>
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

    // The folder reached from the root through these labels.
    static QModelIndex Find(const QAbstractItemView& tree, const QStringList& path) {
        const QAbstractItemModel& model = *tree.model();
        QModelIndex index = model.index(0, 0);
        for (const QString& label : path) {
            QModelIndex next;
            for (int row = 0; index.isValid() && row < model.rowCount(index); ++row) {
                if (model.index(row, 0, index).data() == label) {
                    next = model.index(row, 0, index);
                }
            }
            index = next;
        }
        return index;
    }

    static QStringList ChildLabels(const QModelIndex& index) {
        QStringList labels;
        const QAbstractItemModel* model = index.model();
        for (int row = 0; model && row < model->rowCount(index); ++row) {
            labels << model->index(row, 0, index).data().toString();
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
