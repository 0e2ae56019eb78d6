#pragma once

#include "workspace_server/client_tools/error_document_reader.h"

#include <QDialog>
#include <vector>

class QPushButton;

namespace workspace_server {

// Shows the messages of an error document, newest first, each once however many scopes
// repeated it, and on request the source, activity, code, file and line of every element
// that carried it. "Copy" puts the whole document on the clipboard as plain text.
class ErrorDisplayDialog : public QDialog {
    Q_OBJECT

public:
    explicit ErrorDisplayDialog(std::vector<ErrorElement> elements, QWidget* parent = nullptr);

    bool DetailsShown() const;
    void ShowDetails(bool shown);
    void CopyToClipboard() const;

private:
    QWidget* BuildMessage(const ErrorMessage& message);

    std::vector<ErrorElement> elements_;
    std::vector<QWidget*> details_;
    QPushButton* detailsButton_ = nullptr;
    bool detailsShown_ = false;
};

} // namespace workspace_server
