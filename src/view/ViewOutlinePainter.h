#pragma once

#include <QPoint>
#include <QRegion>

#include "elements/OutlinePainter.h"
#include "view/ViewMapping.h"

class QPainter;

// Draws an element's outline on the view in inverted colours, which is what
// exclusive-or drawing with a white pen shows, and collects the area it
// touches so that the view can repaint exactly that area when the outline
// moves. Without a painter it only collects. Element coordinates are image
// coordinates; mapping places them in the viewport, so the outline is a
// one-pixel line at every zoom.
class CViewOutlinePainter : public COutlinePainter {
public:
    CViewOutlinePainter(QPainter* painter, const CViewMapping& mapping);

    int SelectPenStyle(int style) override;
    void Rectangle(const CPixelRect& rect) override;
    void Ellipse(const CPixelRect& rect) override;
    void Line(CPixelPoint from, CPixelPoint to) override;

    // What was drawn, in viewport coordinates.
    const QRegion& Touched() const { return m_touched; }

private:
    void ApplyPen();

    QPainter* m_pPainter;
    CViewMapping m_mapping;
    int m_nStyle = kSolid;
    QRegion m_touched;
};
