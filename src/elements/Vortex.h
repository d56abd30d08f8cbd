#pragma once

#include <array>
#include <cstdint>

#include "elements/DesignElement.h"
#include "elements/FractalNoise2D.h"
#include "elements/ElementEllipse.h"

// A swirling cloud in the ellipse inscribed in the rectangle, with a
// transparent eye: fractal noise sampled through a twist that grows from the
// centre outward winds into spiral arms. The noise is attached to the
// element's own normalised, rotated coordinates, so the pattern turns with
// the rotation and scales with the rectangle.
class CVortex : public CDesignElement {
public:
    CVortex();

    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    // Eight whole octaves (H 1, lacunarity 2) from the generator.
    void Prepare() override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;

    double m_dIntensity;    // added to the fractal value before taking its magnitude
    double m_dDropoff;      // steepness of the fade toward the rim
    double m_dFrequency;    // quarter periods of the colour bands from centre to rim
    double m_dSwirl;        // half turns of twist between the eye and the rim
    double m_dInnerRadius;  // radius of the eye as a fraction of the ellipse
    CFractalNoise2D m_fractal;
    std::uint32_t m_crColorHigh;  // COLORREF at the centre and the band peaks
    std::uint32_t m_crColorLow;   // COLORREF between the bands

    // Everything a row needs, computed once per render. Rows are independent.
    struct Frame {
        CElementEllipse ellipse;
        double intensity, dropoff, frequency, swirl, innerRadius;
        double edge;  // the fade just outside the eye's edge
        CColor low, high;
        std::array<int, 3> lowChannels, highChannels;
        const CFractalNoise2D* fractal;
        // The twisted noise coordinates of every pixel inside the ellipse
        // fit the int lattice, and the band fraction and the opacity lie in
        // [0, 1]: the rows take the unchecked noise and blends. False for
        // parameters beyond what the dialog gives, which take the checked
        // ones.
        bool inRange;
    };
    Frame MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const;
    // Frame::inRange for the element's parameters, but for the eye's edge
    // value, which MakeFrame checks.
    bool ParametersInRange() const;
    static void RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1);
};

// The vortex's parameters, in the order its section is written.
std::span<const CElementParameter> VortexParameters();
