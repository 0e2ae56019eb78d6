/*
 * Date-picker editor of a cell, with conversions between QDate and automation date numbers counted
 * from kDayZero. The minimum date, one day before day zero, marks the invalid date and shows as
 * kInvalidDateText. An event filter on the calendar popup's window tracks whether it is dropped,
 * so focusOutEvent does not end the edit while the user picks. When the popup closes, the focus
 * returns to the editor, and the next focus loss commits the date number.
 */
#include "controls/grid_date_ctrl.h"

#include "controls/attribute_value_writer.h"
#include "controls/tree_list.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace {

const QDate kDayZero(1899, 12, 30);
// One day before day zero stands for the invalid date (-1.0) and shows its text.
const QDate kInvalidDate(1899, 12, 29);

} // namespace

CGridDateCtrl::CGridDateCtrl(CTreeList& owner, QWidget* parent, const QRect& rect, int cellRow,
                             int cellColumn, const QString& initialText, const QString& text,
                             int id)
    : QDateEdit(parent), CGridCellEditor(owner, cellRow, cellColumn, text, id) {
    setFont(owner.font());
    setGeometry(rect);
    setMinimumDate(kInvalidDate);
    setSpecialValueText(QString::fromLatin1(kInvalidDateText));
    setCalendarPopup(true);
    // A text that looks like a date but reads as none starts on the invalid marker, so leaving
    // without a pick commits nothing.
    setDate(ReadInitialDate(initialText).value_or(kInvalidDate));
    if (QCalendarWidget* calendar = calendarWidget())
        calendar->window()->installEventFilter(this);
    setFocus(Qt::OtherFocusReason);
}

std::optional<QDate> CGridDateCtrl::ReadInitialDate(const QString& text) {
    const QLocale locale;
    // Formats are tried in order. For example, if neither locale format reads "5/3/2021", the
    // fixed last format gives 5 March 2021.
    for (const QString& format :
         {locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
          QStringLiteral("d/M/yyyy")}) {
        const QDate date = locale.toDate(text.trimmed(), format);
        if (date.isValid())
            return date;
    }
    // No format matched. A text holding any digit counts as a broken date (nullopt, hence the
    // invalid marker), while text with no digits, such as an empty cell, maps to day zero.
    for (QChar c : text)
        if (c.isDigit())
            return std::nullopt;
    return kDayZero;
}

double CGridDateCtrl::ToOleDate(const QDate& date) {
    return static_cast<double>(kDayZero.daysTo(date));
}

QDate CGridDateCtrl::FromOleDate(double value) {
    // floor drops the time-of-day fraction towards minus infinity, so 2.75 gives 1 January 1900
    // and -0.5 gives 29 December 1899.
    return kDayZero.addDays(static_cast<qint64>(std::floor(value)));
}

QString CGridDateCtrl::FormatOleDate(double value) {
    return QString::fromStdString(AttributeValueWriter::FormatFixed(value));
}

QString CGridDateCtrl::FormatCellDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

double CGridDateCtrl::OleDate() const {
    return HasValidDate() ? ToOleDate(date()) : -1.0;
}

bool CGridDateCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        calendarDropped = true;
    } else if (event->type() == QEvent::Hide && calendarDropped) {
        calendarDropped = false;
        // Posted, so the focus comes back after the popup has gone.
        QMetaObject::invokeMethod(
            this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
    }
    return QDateEdit::eventFilter(watched, event);
}

void CGridDateCtrl::keyPressEvent(QKeyEvent* event) {
    // Enter, Escape, Delete and Ctrl keys stay here even inside a dialog.
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelEdit();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ReturnFocusToList();
        event->accept();
        return;
    default:
        break;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    const QString typed = event->text();
    // Printable text typed without Ctrl is swallowed before QDateEdit sees it, so only the
    // calendar and non-text keys such as the arrows change the date.
    if (!control && !typed.isEmpty() && typed.front().isPrint()) {
        event->accept(); // typed text is not read as a date
        return;
    }
    QDateEdit::keyPressEvent(event);
    // Ctrl combinations and Delete are accepted after QDateEdit handles them, so they do not
    // travel on to a parent dialog.
    if (control || event->key() == Qt::Key_Delete)
        event->accept();
}

void CGridDateCtrl::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    if (calendarDropped || event->reason() == Qt::PopupFocusReason)
        return;
    FinishEdit(*this, [this]() -> std::optional<QString> {
        if (!HasValidDate())
            return std::nullopt; // nothing was picked: never write a made-up date
        const double dateNumber = OleDate();
        return CommitValue(
            "griddatectrl",
            [dateNumber](AttributeValueWriter& writer) {
                writer.WriteDate(dateNumber);
                return S_OK;
            },
            FormatOleDate(dateNumber));
    });
}
