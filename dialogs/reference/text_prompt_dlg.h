#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// A one-line text prompt: a caption, a prompt above the text box, OK and Cancel.
class TextPromptDlg : public QDialog {
    Q_OBJECT

public:
    TextPromptDlg(const QString& caption, const QString& prompt, QWidget* parent = nullptr);

    std::string Text() const;
    QLineEdit* TextEdit() const { return edit_; }

private:
    QLineEdit* edit_ = nullptr;
};
