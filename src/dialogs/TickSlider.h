#pragma once

#include <QSlider>

// A slider whose tick marks read on any palette: the style draws the groove
// and the handle, the ticks are drawn here where the common styles put them,
// in the window text's colour halfway to the window's, brought to the
// contrast a line needs against the window. (Fusion draws them a shade
// darker than the window, which a dark palette swallows.)
class CTickSlider : public QSlider {
    Q_OBJECT
public:
    CTickSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawTicks(QPainter& painter, const QStyleOptionSlider& option) const;
};
