#pragma once

#include <QStyledItemDelegate>

// Draws a History panel row: the current row in bold with an arrow in a
// margin on its left, drawn in the palette's text colour so that it reads on
// light and dark palettes alike; an undone row with its picture greyed as a
// disabled one is.
class CHistoryRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    static int MarginWidth(const QStyleOptionViewItem& option);
};
