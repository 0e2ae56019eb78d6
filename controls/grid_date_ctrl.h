#pragma once

#include "controls/grid_cell_editor.h"

#include <QDateEdit>

// The date picker editor of a cell. It commits the picked date as an automation date
// number ("%f": days since 30 December 1899). While its calendar is dropped down it does
// not commit; when the calendar closes it takes the focus back. Typed text does not
// change the date. An invalid date shows "Invalid DateTime" and commits nothing. A cell
// holding attribute XML receives the date number in that XML.
class CGridDateCtrl : public QDateEdit, public CGridCellEditor {
    Q_OBJECT
public:
    CGridDateCtrl(CTreeList& list, QWidget* parent, const QRect& cell, int row, int column,
                  const QString& initialText, const QString& cellText, int controlId = 4659);

    bool IsCalendarDropped() const { return calendarDropped; }
    bool HasValidDate() const { return date() != minimumDate(); }
    // The date number of the picked date, -1.0 when it is invalid.
    double OleDate() const;

    // The date read from a text in the user's locale; an invalid date when the text
    // looks like a date but is none; day 0 (30 December 1899) when it is not a date.
    static std::optional<QDate> ReadInitialDate(const QString& text);
    static double ToOleDate(const QDate& date);
    static QDate FromOleDate(double value);
    // "%f" of the date number, locale-free.
    static QString FormatOleDate(double value);
    // The cell text of a date: "%d/%m/%Y".
    static QString FormatCellDate(const QDate& date);

    static constexpr const char* kInvalidDateText = "Invalid DateTime";

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool calendarDropped = false;
};
