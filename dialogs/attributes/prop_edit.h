#pragma once

#include <QLineEdit>

// The value field of the attribute properties: in number modes it drops, without a word,
// every typed character that cannot belong to an integer or a real number at its place.
// Control characters and backspace always pass.
class CPropEdit : public QLineEdit {
    Q_OBJECT

public:
    enum class Mode { Text, Integer, Real };

    explicit CPropEdit(QWidget* parent = nullptr);

    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }

    // Whether `typed` may go in at `position` of `text` in the mode; `decimalSeparator`
    // is the user's.
    static bool Accepts(Mode mode, const QString& text, int position, QChar typed,
                        QChar decimalSeparator);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Mode mode_ = Mode::Text;
};
