/*
 * Paints a history row with a margin on its left for the current row's arrow and leaves the rest
 * to Qt's styled delegate. The base class's paint and sizeHint call initStyleOption, which sets
 * the bold font and the greyed state from the model's roles. Painting and size both take the
 * margin from MarginWidth, so the text keeps the room it was measured for.
 */
#include "view/HistoryRowDelegate.h"

#include <QPainter>
#include <QPainterPath>

#include "view/HistoryListModel.h"

int CHistoryRowDelegate::MarginWidth(const QStyleOptionViewItem& option)
{
    return option.fontMetrics.height();
}

void CHistoryRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(CHistoryListModel::kCurrentRole).toBool())
        option->font.setBold(true);
    // This changes only how the row is drawn; the model's flags are untouched, so an undone row
    // can still be chosen.
    if (index.data(CHistoryListModel::kUndoneRole).toBool())
        option->state &= ~QStyle::State_Enabled;
}

void CHistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int margin = MarginWidth(option);
    QStyleOptionViewItem rest = option;
    rest.rect.setLeft(option.rect.left() + margin);
    QStyledItemDelegate::paint(painter, rest, index);
    if (!index.data(CHistoryListModel::kCurrentRole).toBool())
        return;
    // A triangle pointing at the row, a little smaller than the text.
    const QRectF box(option.rect.left(), option.rect.top(), margin, option.rect.height());
    // For a font height of 20 half is 5.6, which makes the arrow about 11 high and 10 wide.
    const qreal half = margin * 0.28;
    const QPointF centre = box.center();
    QPainterPath arrow;
    arrow.moveTo(centre.x() - half * 0.8, centre.y() - half);
    arrow.lineTo(centre.x() + half, centre.y());
    arrow.lineTo(centre.x() - half * 0.8, centre.y() + half);
    arrow.closeSubpath();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(arrow, option.palette.brush(QPalette::Active, QPalette::Text));
    painter->restore();
}

QSize CHistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem bold = option;
    bold.font.setBold(true);  // every row as wide as it would be as the current one
    bold.fontMetrics = QFontMetrics(bold.font);
    return QStyledItemDelegate::sizeHint(bold, index) + QSize(MarginWidth(option), 0);
}
