#pragma once

#include <array>
#include <cstdint>

#include "elements/Color.h"
#include "elements/DesignElement.h"
#include "elements/ElementDetail.h"
#include "elements/ElementEllipse.h"
#include "elements/Noise2D.h"

// A one-coloured translucent haze in the ellipse inscribed in the rectangle,
// fading smoothly toward the ellipse, optionally roughened by turbulence
// that follows the element's size and place (CElementDetail) or, without
// scaled detail, is anchored to image coordinates. It keeps no rotation.
class CInterstellarGas : public CDesignElement {
public:
    CInterstellarGas();

    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    // Builds the turbulence lattice from the generator.
    void Prepare() override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;
    // The turbulence is sampled at image coordinates; without any octave
    // of it the haze follows its rectangle alone.
    CLookScale LookScale() const override;

    std::uint32_t m_crColor;  // COLORREF of the gas
    double m_dIntensity;      // opacity at the centre
    bool m_bAddNoise;         // adds turbulence to the opacity
    double m_dFrequency;      // the turbulence sums octaves 1, 2, 4 ... below this
    CNoise2D m_noise;
    // The turbulence follows the element's size and place, with its terms
    // going on below the frequency times the size over the reference; else
    // it is fixed to the picture.
    bool m_bScaleDetail;

    // Everything a row needs, computed once per render. Rows are independent
    // and lie in the picture that MakeFrame was given.
    struct Frame {
        CElementEllipse ellipse;
        double intensity;
        double size;  // the turbulence's: the frequency, times the size factor as the detail scales
        bool addNoise;
        // Fades below this leave every channel as it is, whatever the noise.
        double invisibleFade;
        CColor colour;
        std::array<int, 3> channels;  // the colour's PixelChannels
        const CNoise2D* noise;
        // Turbulence terms of the size, 0 without noise.
        int terms;
        bool scaleDetail;
        CElementDetail detail;
        // Every term of every pixel of the picture (of the ellipse, as the
        // detail scales) fits the int lattice and the opacity lies in
        // [0, 1]: the rows take the unchecked turbulence and blend. False
        // for parameters beyond what the dialog gives, which take the
        // checked ones.
        bool inRange;
    };
    Frame MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const;
    static void RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1);
};

// The interstellar gas's parameters, in the order its section is written.
std::span<const CElementParameter> GasParameters();
