#pragma once

#include <cstdint>

#include "elements/Color.h"
#include "elements/DesignElement.h"
#include "elements/ElementEllipse.h"

// One large glowing star in the ellipse inscribed in the rectangle: a core of
// constant opacity out to the radius, a narrow ramp across the core's edge and
// an exponential glow that fades to nothing at the ellipse. The colour runs
// from the low colour (transparent) to the high colour (opaque).
class CStar : public CDesignElement {
public:
    CStar();

    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;

    double m_dDropoff;  // steepness of the glow
    double m_dRadius;   // core radius as a fraction of the ellipse
    std::uint32_t m_crColorHigh;  // COLORREF at full opacity
    std::uint32_t m_crColorLow;   // COLORREF at zero opacity
    bool m_bTransparentInterior;

    // Everything a row needs, computed once per render. Rows are independent.
    struct Frame {
        CElementEllipse ellipse;
        double radius, dropoff, edge, inner;
        CColor low, high;
    };
    Frame MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const;
    // Renders buffer row y, whose pixels start at row, from column x0 while
    // x < x1, testing the cancel flag before every pixel.
    static void RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1);
    // The opacity at normalised elliptical distance d.
    static double Opacity(const Frame& frame, double d);
};

// The star's parameters, in the order its section is written.
std::span<const CElementParameter> StarParameters();
