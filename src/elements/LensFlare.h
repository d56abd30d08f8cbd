#pragma once

#include <cstdint>

#include "elements/DesignElement.h"

// The light of a bright point source added to the picture: a white-hot core
// fading into a glow coloured by the channels switched on, an optional faint
// ring, a star of primary streaks and an optional fainter secondary set. It
// is centred in the rectangle, sized by its shorter side, and only brightens.
class CLensFlare : public CDesignElement {
public:
    CLensFlare();

    // Also replaces m_crRingColor by the colour derived from the switches.
    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    void DrawOutline(COutlinePainter& painter, const CPixelRect& rect) override;

    double m_dFlareInten;  // the light is multiplied by this times 255
    double m_dDropoff;     // larger gives a smaller, tighter glow
    bool m_bRedOn;         // the channels of the glow colour
    bool m_bBlueOn;
    bool m_bGreenOn;
    int m_nPrimaryStreaks;  // 0 or less: no streaks of either kind
    double m_dPrimaryInten;
    bool m_bSecondary;
    bool m_bRingOn;
    std::uint32_t m_crRingColor;  // COLORREF; each render derives it from the switches

    // The ring colour of the switches: 40 for a channel that is on, else 5
    // for red and blue and 10 for green.
    std::uint32_t DerivedRingColor() const;

    // Everything a row needs, computed once per render. Rows are independent.
    struct Frame {
        CPixelRect rows;  // the rectangle in buffer rows
        int cx, cy;
        double scale;     // r + r^2 for the radius r
        double dropoff;
        bool redOn, greenOn, blueOn, ringOn, secondary;
        int primaryStreaks;
        float primaryCount, secondaryCount;
        double primaryInten;
        double ringRed, ringGreen, ringBlue;
        double output;    // FlareInten * 255
    };
    Frame MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const;
    static void RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1);
    // The streak light at offset (u, v) and normalised distance d, for
    // count streaks of peak intensity inten.
    static float Streak(float u, float v, float d, float count, float inten);
};

// The lens flare's parameters, in the order its section is written.
std::span<const CElementParameter> LensFlareParameters();
