#pragma once

#include <cstdint>

#include "elements/DesignElement.h"
#include "elements/FractalNoise2D.h"
#include "elements/ElementDetail.h"
#include "elements/ElementEllipse.h"

// A soft elliptical cloud inscribed in the rectangle: fractal noise gives the
// opacity, which fades toward the rim of the (rotatable) ellipse; the colour
// runs in concentric bands from the high colour at the centre to the low
// colour and back. The noise follows the element (its centre, size and
// rotation, CElementDetail) when the detail scales, and is anchored to image
// coordinates otherwise.
class CNebula : public CDesignElement {
public:
    CNebula();

    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    // Five whole octaves (H 1, lacunarity 2) from the generator.
    void Prepare() override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;
    // The noise is sampled at image coordinates.
    // Noise on the picture's pixels looks like the preview only at its size.
    CLookScale LookScale() const override
    {
        return m_bScaleDetail ? CLookScale::kFollowsRect : CLookScale::kFixedToPicture;
    }

    double m_dIntensity;  // added to the fractal value before it is kept to [0, 1]
    double m_dDropoff;    // steepness of the fade toward the rim
    double m_dFrequency;  // quarter periods of the colour bands from centre to rim
    CFractalNoise2D m_fractal;
    std::uint32_t m_crColorHigh;  // COLORREF at the centre and the band peaks
    std::uint32_t m_crColorLow;   // COLORREF between the bands
    // The noise follows the element's size and place, with an octave more
    // for each doubling of the size beyond the reference; else it is fixed
    // to the picture at five octaves.
    bool m_bScaleDetail;

    // Everything a row needs, computed once per render. Rows are independent
    // and lie in the picture that MakeFrame was given.
    struct Frame {
        CElementEllipse ellipse;
        double intensity, dropoff, frequency;
        CColor low, high;
        std::array<int, 3> lowChannels, highChannels;
        const CFractalNoise2D* fractal;
        CFractalNoise2D::Octaves octaves;  // the fractal's own, or more as the detail scales
        bool scaleDetail;
        CElementDetail detail;
        // The noise of every pixel of the picture (of the ellipse, as the
        // detail scales) fits the int lattice, and the band fraction and
        // the opacity lie in [0, 1]: the rows take the unchecked noise and
        // blends. False for parameters beyond what the dialog gives, which
        // take the checked ones.
        bool inRange;
    };
    Frame MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const;
    static void RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1);
};

// The nebula's parameters, in the order its section is written.
std::span<const CElementParameter> NebulaParameters();
