#pragma once

#include "platform/clipboard.h"
#include "tests/document/session_fixture.h"
#include "tests/views/recording_explorer_frame.h"
#include "views/filter/filter_view.h"
#include "views/folder/folder_view.h"
#include "views/folder/list/folder_list_ctrl.h"
#include "views/folder/row_filters/filter_box.h"
#include "views/folder/row_filters/filter_store.h"
#include "views/pipe/pipe_view.h"

#include <QItemSelectionModel>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// A view window with the list's drop handling and the reply reading open to the test, as
// the drop target and the fetch reach them.
template <class View>
class Exposed : public View {
public:
    using View::Drop;
    using View::FilesDropped;
    using View::MayDrop;
    using View::ShowReply;
    using View::View;
};

// The demo workspace open, a recording explorer frame, a clipboard of the test's own, and
// the view windows built as the main frame builds them (first showing included).
class ViewFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        platform::SetClipboard(&clipboard);
        OpenDemo();
    }

    void TearDown() override {
        views.clear();
        platform::SetClipboard(nullptr);
        SessionFixture::TearDown();
    }

    CZOVezazuzeDoc& Doc() { return frame->document; }
    static workspace_server::ChangeAuthor Author() { return DemoWorkspaceFixture::Author(); }

    template <class View, class... Arguments>
    Exposed<View>& Open(Arguments... arguments) {
        auto view = std::make_unique<Exposed<View>>(arguments..., Doc(), explorer);
        view->OnInitialUpdate();
        Exposed<View>& opened = *view;
        views.push_back(std::move(view));
        return opened;
    }
    Exposed<CVXFolderView>& OpenFolderView() { return Open<CVXFolderView>(); }
    Exposed<CVXFilterView>& OpenFilterView() { return Open<CVXFilterView>(); }
    Exposed<CVXPipeView>& OpenPipeView(std::int32_t pipeOid) { return Open<CVXPipeView>(pipeOid); }
    // A folder view showing the demo folder.
    Exposed<CVXFolderView>& ShowFolder(const std::string& name) {
        Exposed<CVXFolderView>& view = OpenFolderView();
        view.OnUpdate(update_kinds::kShowFolder, UpdateHint{OidOf(name), "", {}});
        return view;
    }

    // The names of the objects filed in a demo folder, sorted.
    QStringList MemberNames(const std::string& folder) {
        QStringList names;
        for (workspace_server::Oid oid : Store().Folders().MemberOids(OidOf(folder))) {
            names << QString::fromStdString(Store().Objects().Get(oid).name);
        }
        names.sort();
        return names;
    }
    static QStringList Sorted(QStringList texts) {
        texts.sort();
        return texts;
    }

    // The texts of a column down the list, as the user reads them.
    static QStringList Column(const CVXFolderView& view, int column = 0) {
        QStringList texts;
        for (int row = 0; row < view.List().RowCount(); ++row) {
            texts << view.List().CellText(row, column);
        }
        return texts;
    }
    static QStringList Headers(const CVXFolderView& view) {
        QStringList headers;
        for (int column = 0; column < view.List().ColumnCount(); ++column) {
            headers << view.List().HeaderText(column);
        }
        return headers;
    }
    static std::vector<std::int32_t> Oids(const std::vector<const FolderRow*>& rows) {
        std::vector<std::int32_t> oids;
        for (const FolderRow* row : rows) {
            oids.push_back(row->oid);
        }
        return oids;
    }

    // Selects the rows showing these names (column 0), in addition to any selected.
    static void Select(CVXFolderView& view, const QStringList& names) {
        for (const QString& name : names) {
            int row = static_cast<int>(Column(view).indexOf(name));
            ASSERT_GE(row, 0) << name.toStdString();
            view.List().selectionModel()->select(view.List().Model().index(row, 0),
                                                 QItemSelectionModel::Select |
                                                     QItemSelectionModel::Rows);
        }
    }

    // Picks the filter box entry as the user does.
    static void ChooseFilter(CVXFolderView& view, const QString& name) {
        int index = view.FilterBox().findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        view.FilterBox().setCurrentIndex(index);
        view.FilterBox().OnSelchangeFilterCombo();
    }

    static void StoreFilter(bool pipe, int index, const FilterRecord& filter) {
        ASSERT_EQ(FilterStore(pipe).Save(index, filter), S_OK);
    }

    // The hints the view windows were sent through the frame, as (hint, text).
    std::vector<std::pair<std::int32_t, std::string>> ViewHints() const {
        std::vector<std::pair<std::int32_t, std::string>> hints;
        for (const RecordingExplorerFrame::Update& update : explorer.viewUpdates) {
            hints.emplace_back(update.hint, update.text);
        }
        return hints;
    }

    RecordingExplorerFrame explorer;
    platform::MemoryClipboard clipboard;
    std::vector<std::unique_ptr<CVXFolderView>> views;
};

} // namespace test_support
