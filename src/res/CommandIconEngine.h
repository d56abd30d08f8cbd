#pragma once

#include <QIconEngine>

// The icon of a toolbar command, drawn whenever it is asked for with the
// lines made to read on the application palette's window colour at that
// moment: a palette change shows at the next repaint, with nothing to redraw
// by hand. Disabled and selected looks come from the style, as for any icon.
class CCommandIconEngine : public QIconEngine {
public:
    explicit CCommandIconEngine(int commandId) : m_nCommandId(commandId) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override { return new CCommandIconEngine(m_nCommandId); }
    QString key() const override { return QStringLiteral("vastaria-command"); }

private:
    int m_nCommandId;
};
