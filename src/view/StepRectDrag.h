#pragma once

#include <QWidget>
#include <cstdint>

#include "image/PixelRect.h"

class CVastariaDoc;
class CVastariaView;

// Move/Resize: the rectangle of one design step as an outline with handles
// over the view's picture. Dragging inside the outline moves it, dragging a
// handle moves that corner or edge (a paste only moves: its size is its
// picture's); Enter or a double click makes the new rectangle the step's,
// one step of the history, and Escape leaves it as it was. The picture takes
// no other mouse input meanwhile. It ends itself when the step leaves the
// design.
class CStepRectDrag : public QWidget {
    Q_OBJECT
public:
    // Starts over view for the design step id; null when there is none.
    static CStepRectDrag* Start(CVastariaDoc& doc, CVastariaView& view, std::uint64_t id);

    const CPixelRect& Rect() const { return m_rect; }
    // Makes the rectangle the step's when it moved, and ends; false when no
    // change was made.
    bool Apply();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Which edges a drag from client moves: bits kLeft, kTop, kRight,
    // kBottom; all four move the whole rectangle.
    enum : int { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8, kAll = 15 };

    CStepRectDrag(CVastariaDoc& doc, CVastariaView& view, std::uint64_t id, const CPixelRect& rect, bool keepsSize);
    int EdgesAt(QPoint client) const;
    void End();

    CVastariaDoc& m_doc;
    CVastariaView& m_view;
    std::uint64_t m_id;
    CPixelRect m_rect, m_startRect;
    bool m_bKeepsSize;
    int m_nEdges = 0;  // of the drag in progress
    CPixelPoint m_dragFrom;
};
