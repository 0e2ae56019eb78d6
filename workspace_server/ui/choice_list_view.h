#pragma once

#include "workspace_server/ui/choice_list.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QTreeView;

namespace workspace_server {

class ChoiceItemModel;

// A ChoiceList on screen: an optional search box above a list or tree. The search box
// keeps the focus while the arrow keys move through the rows, so a user types a few
// letters, moves to the row and presses Enter. The widget writes every change of the
// highlighted rows back into the list.
class ChoiceListView : public QWidget {
    Q_OBJECT

public:
    enum class Search { Shown, Hidden };

    ChoiceListView(ChoiceList& list, Search search, QWidget* parent = nullptr);

    QLineEdit* SearchBox() const { return searchBox_; }
    QTreeView* View() const { return view_; }
    ChoiceItemModel* Model() const { return model_; }
    // Rebuilds the rows from the list (after its rows changed) and shows its choice.
    void Reload();
    // The widget that should have the focus when the dialog opens.
    QWidget* FocusTarget() const;

signals:
    void SelectionChanged();
    // A row that can be chosen was double-clicked.
    void RowActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnSearchChanged(const QString& text);
    void OnViewSelectionChanged();
    void ShowListSelection();

    ChoiceList& list_;
    QLineEdit* searchBox_ = nullptr;
    QTreeView* view_ = nullptr;
    ChoiceItemModel* model_ = nullptr;
    bool syncing_ = false;
};

} // namespace workspace_server
