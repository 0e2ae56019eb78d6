/*
 * Ties a ChoiceList to a QTreeView through a ChoiceItemModel, with an optional search line edit
 * above the view. Changes travel both ways. The search box and the view's highlighting write into
 * the list and emit SelectionChanged, while Reload and ShowListSelection copy the list's state
 * back into the view. The syncing_ flag stops the view's selection signal from writing a
 * half-applied selection back while the list's choice is being shown.
 */
#include "workspace_server/ui/choice_list_view.h"

#include "workspace_server/ui/choice_item_model.h"
#include "workspace_server/ui/ui_text.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace workspace_server {

ChoiceListView::ChoiceListView(ChoiceList& list, Search search, QWidget* parent)
    : QWidget(parent), list_(list) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (search == Search::Shown) {
        auto* searchRow = new QHBoxLayout;
        auto* label = new QLabel(tr("&Search:"), this);
        searchBox_ = new QLineEdit(this);
        searchBox_->setObjectName("search");
        searchBox_->setPlaceholderText(tr("Type to narrow the list"));
        searchBox_->setClearButtonEnabled(true);
        // The event filter lets the search box pass navigation keys on to the view.
        searchBox_->installEventFilter(this);
        // The label's ampersand shortcut then puts the focus in the search box.
        label->setBuddy(searchBox_);
        searchRow->addWidget(label);
        searchRow->addWidget(searchBox_, 1);
        layout->addLayout(searchRow);
        connect(searchBox_, &QLineEdit::textChanged, this, &ChoiceListView::OnSearchChanged);
    }
    model_ = new ChoiceItemModel(list_, this);
    view_ = new QTreeView(this);
    view_->setObjectName("choices");
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setAlternatingRowColors(true);
    view_->setAllColumnsShowFocus(true);
    // Rows are only chosen, never edited, and whole rows are highlighted.
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(list_.Multiple() ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    view_->setRootIsDecorated(list_.IsTree());
    // A list with a single column needs no header.
    view_->setHeaderHidden(list_.Headers().size() < 2);
    view_->header()->setStretchLastSection(true);
    layout->addWidget(view_, 1);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ChoiceListView::OnViewSelectionChanged);
    connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        int row = model_->RowOf(index);
        // Double-clicking a structure-only row does nothing.
        if (row >= 0 && list_.At(row).selectable) {
            emit RowActivated();
        }
    });
    // Applies the list's tree shape, selection mode and choice, none of which the model shows by
    // itself.
    Reload();
}

QWidget* ChoiceListView::FocusTarget() const {
    return searchBox_ ? static_cast<QWidget*>(searchBox_) : view_;
}

void ChoiceListView::Reload() {
    view_->setRootIsDecorated(list_.IsTree());
    view_->setSelectionMode(list_.Multiple() ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    model_->Refresh();
    view_->expandAll();
    // Every column but the last is fitted to its text, and the last stretches to fill the width.
    for (int column = 0; column + 1 < model_->columnCount(); ++column) {
        view_->resizeColumnToContents(column);
    }
    ShowListSelection();
}

void ChoiceListView::OnSearchChanged(const QString& text) {
    // Filtering can change the choice: hidden rows leave it, and single choice may pick the first
    // match. The view's highlighting is therefore rebuilt and listeners are told.
    list_.SetFilter(ToUtf8String(text));
    model_->Refresh();
    view_->expandAll();
    ShowListSelection();
    emit SelectionChanged();
}

void ChoiceListView::ShowListSelection() {
    // The flag is set while the selection is rebuilt, so OnViewSelectionChanged ignores the
    // signals this causes.
    syncing_ = true;
    QItemSelection selection;
    QModelIndex current;
    for (int row : list_.Selected()) {
        QModelIndex first = model_->IndexOf(row);
        // Each chosen row is highlighted across all columns. Hidden rows have no index and are
        // left out.
        QModelIndex last = model_->IndexOf(row, model_->columnCount() - 1);
        if (first.isValid()) {
            selection.select(first, last);
            if (!current.isValid()) {
                current = first;
            }
        }
    }
    QItemSelectionModel* selectionModel = view_->selectionModel();
    // ClearAndSelect drops any highlighting that no longer matches the list.
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    if (current.isValid()) {
        // The first chosen row becomes current without changing the selection and is scrolled into
        // view.
        selectionModel->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        view_->scrollTo(current);
    }
    syncing_ = false;
}

void ChoiceListView::OnViewSelectionChanged() {
    if (syncing_) {
        return;
    }
    std::vector<int> rows;
    // selectedRows gives one index per fully highlighted row.
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) {
        rows.push_back(model_->RowOf(index));
    }
    // The rows are sorted so the list receives them in row order.
    std::sort(rows.begin(), rows.end());
    list_.SetSelection(rows);
    emit SelectionChanged();
}

bool ChoiceListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == searchBox_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The rows move while the typing goes on in the search box.
            QCoreApplication::sendEvent(view_, event);
            // Returning true stops the search box from handling the key as well.
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace workspace_server
