#include "elements/DesignElement.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "elements/OutlinePainter.h"
#include "host/RenderHost.h"
#include "image/ParallelRows.h"

CDesignElement::CDesignElement()
    : m_dRotation(0.0), m_nCursorId(32512), m_nOutlinePenStyle(COutlinePainter::kSolid),
      m_bClearsSelection(true)
{
}

void CDesignElement::Render(CImageBuffer&, const CPixelRect&, const CImageBuffer*, bool) {}

void CDesignElement::LoadDefaults()
{
    LoadParameters(m_parameters, m_strSection, *this);
}

void CDesignElement::SaveDefaults()
{
    SaveParameters(m_parameters, m_strSection, *this);
}

void CDesignElement::SetBuiltinDefaults()
{
    // An element that keeps its settings itself (a planet) resets only the rotation.
    if (m_parameters.empty())
        m_dRotation = 0.0;
    SetParameterDefaults(m_parameters, *this);
}

void CDesignElement::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    painter.Rectangle(rect);
}

void CDesignElement::GetBounds(CPixelRect& rect) const
{
    if (m_dRotation == 0.0)
        return;
    // The renderers turn the rectangle in buffer rows, whose centre can lie
    // a pixel from the centre in image coordinates; the box they scan is the
    // mirror image of the box of the mirrored rectangle, whatever the
    // picture's height, so the bounds take in that box too.
    const CPixelRect box = RotatedBoundingBox(rect, m_dRotation);
    const CPixelRect scanned = MirrorRows(RotatedBoundingBox(MirrorRows(rect), m_dRotation));
    rect.Union(rect, box);
    rect.Union(rect, scanned);
}

CPixelRect CDesignElement::MirrorRows(const CPixelRect& rect)
{
    return CPixelRect(rect.left, -rect.bottom, rect.right, -rect.top);
}

CPixelRect CDesignElement::RotatedBoundingBox(const CPixelRect& rect, double degrees)
{
    double theta = degrees * kDegreesToRadians;
    double c = std::cos(theta), s = std::sin(theta);
    const int cx = FloorCentre(rect.left, rect.right), cy = FloorCentre(rect.top, rect.bottom);
    double xs[2] = {double(rect.left - cx), double(rect.right - cx)};
    double ys[2] = {double(rect.top - cy), double(rect.bottom - cy)};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (double x : xs) {
        for (double y : ys) {
            double rx = x * c + y * s;
            double ry = -x * s + y * c;
            if (first) {
                minX = maxX = rx;
                minY = maxY = ry;
                first = false;
            }
            minX = std::min(minX, rx);
            maxX = std::max(maxX, rx);
            minY = std::min(minY, ry);
            maxY = std::max(maxY, ry);
        }
    }
    return CPixelRect(int(minX) + cx, int(minY) + cy, int(maxX) + cx, int(maxY) + cy);
}

void CDesignElement::DrawEllipseAndCross(COutlinePainter& painter, const CPixelRect& rect) const
{
    painter.Ellipse(rect);
    DrawRotatedCross(painter, rect);
}

void CDesignElement::DrawRotatedCross(COutlinePainter& painter, const CPixelRect& rect) const
{
    int previous = painter.SelectPenStyle(COutlinePainter::kDashed);
    int cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    int hx = rect.right - cx, hy = cy - rect.top;
    double theta = m_dRotation * kDegreesToRadians;
    double c = std::cos(theta), s = -std::sin(theta);
    int ax = int(c * hx), ay = int(s * hx), bx = int(s * hy), by = int(c * hy);
    painter.Line({cx + ax, cy + ay}, {cx - ax, cy - ay});
    painter.Line({cx - bx, cy + by}, {cx + bx, cy - by});
    painter.SelectPenStyle(previous);
}

void CDesignElement::RenderScanRows(CImageBuffer& image, const CPixelRect& scan, bool showProgress,
                                    const RowKernel& kernel)
{
    // Pixels outside the picture are skipped, so only the part inside is visited.
    const int x0 = std::max(scan.left, 0), x1 = std::min(scan.right, image.Width());
    const int y0 = std::max(scan.top, 0);
    const int y1 = x0 < x1 ? std::min(scan.bottom, image.Height()) : y0;
    // In 64 bits: a rotated box about a huge rectangle is wider than an int.
    const std::int64_t width = std::int64_t(scan.right) - scan.left;
    if (showProgress)
        m_progress.Begin((std::int64_t(scan.bottom) - scan.top) * width);
    std::function<void(int)> afterRow;
    if (showProgress)
        afterRow = [&](int rowsDone) {
            m_progress.Step((std::int64_t(y0) - scan.top + rowsDone - 1) * width);
            PumpWaitingMessages();
        };
    CParallelRows::RenderRows(
        image, y0, std::max(y0, y1), [&](int y, std::uint8_t* row) { kernel(y, row, x0, x1); }, afterRow,
        showProgress);
    if (showProgress) {
        // Rows outside the picture count as done, so a finished render
        // fills the bar wherever the rectangle lies.
        if (!g_bCancelRender)
            m_progress.Step((std::int64_t(scan.bottom) - scan.top) * width);
        m_progress.End();
    }
}
