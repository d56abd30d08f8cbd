#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// The "Polar View" of the lighting dialog: the planet seen from above its
// pole (right is +x, up is -z, away from the viewer), a circle around it and
// a dot on the circle where the light stands. Painted whole into an
// off-screen picture first, so it does not flicker.
class CPolarView : public QWidget {
    Q_OBJECT
public:
    explicit CPolarView(QWidget* parent = nullptr);

    // The circle for a view of width x height: radius min / 2 - 4 about the
    // centre (width / 2, height / 2), truncating. Also run on every resize.
    void Layout(int width, int height);
    // Stores the angle (degrees, counter-clockwise from the right) and
    // repaints at once.
    void SetAngle(int degrees);

    int Angle() const { return m_nAngle; }
    int Radius() const { return m_nRadius; }
    QPoint Centre() const { return {m_nCentreX, m_nCentreY}; }
    QRect CircleRect() const { return m_circle; }
    // Where the dot's centre stands for the current angle and circle.
    QPoint DotCentre() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_nAngle = 0;
    QRect m_circle;  // left, top, right, bottom as the circle's bounds, right and bottom exclusive
    int m_nCentreX = 0, m_nCentreY = 0;
    int m_nRadius = 0;
};
