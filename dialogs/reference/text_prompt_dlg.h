#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLineEdit;

// A one-line text prompt: a caption, a prompt above the text box, OK and Cancel.
class TextPromptDlg : public QDialog {
    Q_OBJECT

public:
    TextPromptDlg(const QString& caption, const QString& prompt, QWidget* parent = nullptr);

    std::string Text() const;
    QLineEdit* TextEdit() const { return edit_; }

    // A text the check refuses is not accepted: the message is shown and the prompt stays.
    void RefuseWhen(std::function<bool(const std::string&)> refused, std::string message);

    void accept() override;

private:
    QLineEdit* edit_ = nullptr;
    std::function<bool(const std::string&)> refused_;
    std::string refusal_;
};
