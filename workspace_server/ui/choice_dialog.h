#pragma once

#include "workspace_server/ui/choice_list_view.h"

#include <QDialog>
#include <functional>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace workspace_server {

// The modal dialog of the server's selectors: a caption, a line that says what to
// choose, the list (with a search box where it can be long) and OK and Cancel. OK is the
// default button, so Enter accepts, Escape cancels, and a double click on a row accepts.
// OK is enabled while the choice is acceptable: by default while a row is chosen.
class ChoiceDialog : public QDialog {
    Q_OBJECT

public:
    ChoiceDialog(ChoiceList& list, const QString& caption, const QString& prompt,
                 ChoiceListView::Search search, QWidget* parent = nullptr);

    ChoiceListView* List() const { return listView_; }
    QPushButton* OkButton() const;
    QDialogButtonBox* Buttons() const { return buttons_; }
    // Adds a widget below the list (the new name of a case, say).
    void AddBelowList(QWidget* widget);
    // When OK may be pressed; the dialog asks again after every change of the choice
    // and after UpdateOk().
    void SetAcceptable(std::function<bool()> acceptable);
    void UpdateOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ChoiceList& list_;
    ChoiceListView* listView_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    std::function<bool()> acceptable_;
};

} // namespace workspace_server
