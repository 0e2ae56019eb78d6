#pragma once

#include "views/folder/row_filters/filter_rule.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <vector>

// Draws the lines of a filter's rule list: the column name in the normal text colour, the
// rule type's text in green, the value in double quotes, and " AND" in blue on every line
// but the last. A selected line has a light grey background.
class CRuleListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The item data roles of a rule line.
    static constexpr int kColumnNameRole = Qt::UserRole;
    static constexpr int kRuleTypeRole = Qt::UserRole + 1;
    static constexpr int kValueRole = Qt::UserRole + 2;

    static inline const QColor kTypeColour{0, 128, 0};
    static inline const QColor kAndColour{0, 0, 255};
    static inline const QColor kSelectedBackground{192, 192, 192};

    struct Segment {
        QString text;
        QColor colour;

        bool operator==(const Segment&) const = default;
    };

    // The pieces of a rule's line in drawing order, the plain ones in `normal`.
    static std::vector<Segment> Segments(const FilterRule& rule, bool last, const QColor& normal);
    // The line as one plain text.
    static QString LineText(const FilterRule& rule, bool last);
    static FilterRule RuleAt(const QModelIndex& index);

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
