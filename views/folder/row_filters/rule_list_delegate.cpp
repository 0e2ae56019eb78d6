/*
 * Paints each line of a filter's rule list as coloured pieces and sizes the line to their text.
 * Segments builds the pieces from the rule that RuleAt reads out of the item's data roles. paint
 * draws the pieces left to right in their colours. sizeHint measures the same pieces joined by
 * LineText, so painting and sizing agree on the text.
 */
#include "views/folder/row_filters/rule_list_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

constexpr int kTextMargin = 2;

bool IsLastRow(const QModelIndex& index) {
    // Checks whether the row is last among its siblings under the same parent; only that line
    // leaves out " AND".
    return index.row() == index.model()->rowCount(index.parent()) - 1;
}

} // namespace

std::vector<CRuleListDelegate::Segment>
CRuleListDelegate::Segments(const FilterRule& rule, bool last, const QColor& normal) {
    // Example: rule {"Size", kIsGreater, "10"}, not last, gives Size, " is Greater than ", "10" in
    // quotes, then " AND", which reads: Size is Greater than "10" AND. An unknown type gives an
    // empty middle piece.
    std::vector<Segment> segments{
        {QString::fromStdString(rule.columnName), normal},
        {QString::fromUtf8(RuleTypeListText(rule.ruleType)), kTypeColour},
        {"\"" + QString::fromStdString(rule.value) + "\"", normal},
    };
    if (!last) {
        segments.push_back({" AND", kAndColour});
    }
    return segments;
}

QString CRuleListDelegate::LineText(const FilterRule& rule, bool last) {
    QString text;
    // Colours play no part in the plain text, so an empty colour is passed.
    for (const Segment& segment : Segments(rule, last, QColor())) {
        text += segment.text;
    }
    return text;
}

FilterRule CRuleListDelegate::RuleAt(const QModelIndex& index) {
    // A role the item lacks reads as an empty string or as type 0.
    return FilterRule{index.data(kColumnNameRole).toString().toStdString(),
                      index.data(kRuleTypeRole).toInt(),
                      index.data(kValueRole).toString().toStdString()};
}

void CRuleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QColor background = selected ? kSelectedBackground : option.palette.color(QPalette::Base);
    const QColor normal =
        option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The painter state is saved and later restored, so the pen and font set here do not carry
    // over to other items.
    painter->save();
    painter->fillRect(option.rect, background);
    painter->setFont(option.font);
    QFontMetrics metrics(option.font);
    int x = option.rect.left() + kTextMargin;
    for (const Segment& segment : Segments(RuleAt(index), IsLastRow(index), normal)) {
        painter->setPen(segment.colour);
        QRect area(x, option.rect.top(), option.rect.right() - x + 1, option.rect.height());
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          segment.text);
        // Each piece starts where the previous piece's text ends, measured with the same font used
        // to draw it.
        x += metrics.horizontalAdvance(segment.text);
    }
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies the common QStyleOption part (rect, palette, state and so on) into the focus
        // option.
        focus.QStyleOption::operator=(option);
        // Styles hide the rectangle until the keyboard moves the focus; this list always
        // shows it on the focused line.
        focus.state |= QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = background;
        // Falls back to the application style when the option has no widget.
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
    }
    painter->restore();
}

QSize CRuleListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QFontMetrics metrics(option.font);
    QString text = LineText(RuleAt(index), IsLastRow(index));
    // Adds a margin on the left and on the right, and two pixels of height beyond one text line.
    return QSize(metrics.horizontalAdvance(text) + 2 * kTextMargin, metrics.height() + 2);
}
