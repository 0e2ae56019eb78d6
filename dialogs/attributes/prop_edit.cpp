/*
 * Restricts what can be typed into a QLineEdit according to Mode: free text, a signed integer, or
 * a signed real with an optional exponent. keyPressEvent works out the text that the key would
 * land in and asks the static Accepts, which holds the rules and can be called without a widget.
 */
#include "dialogs/attributes/prop_edit.h"

#include <QKeyEvent>
#include <QLocale>
#include <algorithm>

namespace {

bool IsExponentMark(QChar c) {
    return c == 'e' || c == 'E';
}

bool AcceptsInReal(const QString& text, int position, QChar typed, QChar decimalSeparator) {
    const QString before = text.left(position);
    const bool hasExponent = text.contains('e', Qt::CaseInsensitive);
    if (typed == '-') {
        // A minus goes only at the very start, if there is none yet, or right after an exponent
        // mark, so "1.5e" accepts "-".
        return (position == 0 && !text.startsWith('-')) ||
               (!before.isEmpty() && IsExponentMark(before.back()));
    }
    if (IsExponentMark(typed)) {
        // The mark needs a mantissa before it and nothing but the exponent after it.
        const bool digitBefore =
            std::any_of(before.begin(), before.end(), [](QChar c) { return c.isDigit(); });
        // "12" takes "e" at the end, but the mark is refused in "-", before any digit, as a second
        // mark, or in front of the separator.
        return !hasExponent && text != "-" && digitBefore &&
               !text.mid(position).contains(decimalSeparator);
    }
    if (typed == decimalSeparator) {
        // Only one separator is allowed, and none in the exponent.
        return !text.contains(decimalSeparator) && !before.contains('e', Qt::CaseInsensitive);
    }
    if (typed.isDigit()) {
        // No digit may go in front of a leading minus.
        return position > 0 || !text.startsWith('-');
    }
    return false;
}

} // namespace

CPropEdit::CPropEdit(QWidget* parent) : QLineEdit(parent) {}

bool CPropEdit::Accepts(Mode mode, const QString& text, int position, QChar typed,
                        QChar decimalSeparator) {
    switch (mode) {
    case Mode::Text:
        return true;
    case Mode::Integer:
        if (typed == '-') {
            return position == 0 && !text.startsWith('-');
        }
        // Digits must be ASCII, so digits of other scripts that isDigit accepts are refused.
        return typed.isDigit() && typed.unicode() < 128 && (position > 0 || !text.startsWith('-'));
    case Mode::Real:
        // A non-ASCII character passes only when it is the locale separator.
        return (typed.unicode() < 128 || typed == decimalSeparator) &&
               AcceptsInReal(text, position, typed, decimalSeparator);
    }
    return false;
}

void CPropEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Only single printable characters are checked; keys with no text or with a control character,
    // such as Backspace or the arrows, go straight to QLineEdit.
    if (mode_ != Mode::Text && typed.size() == 1 && typed[0] >= QChar(32) &&
        typed[0] != QChar(127)) {
        // What the character replaces goes first: the rules look at the text it lands in.
        QString text = this->text();
        int position = cursorPosition();
        if (hasSelectedText()) {
            position = selectionStart();
            text.remove(position, selectedText().size());
        }
        const QChar separator = QLocale().decimalPoint().front();
        if (!Accepts(mode_, text, position, typed[0], separator)) {
            // Accepting the event without passing it on drops the character.
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
