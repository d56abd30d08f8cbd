#pragma once

#include <cstdint>

#include "elements/DesignElement.h"

class CGaussianRandom;

// Stars scattered uniformly over the rectangle, each a single pixel or, with
// the large-star probability, an eight-pixel star; added with saturation.
// The star field tool renders on a single click into the selection or the
// whole picture, continuing the generator's sequence.
class CStarField : public CDesignElement {
public:
    CStarField();

    void LoadDefaults() override;
    void Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer* backdrop,
                bool showProgress) override;
    void SetBuiltinDefaults() override;
    // Stars keep their pixel size and the density counts them per pixel.
    CLookScale LookScale() const override { return CLookScale::kKeepsPixelSize; }

    double m_dDensity;     // stars per pixel
    double m_dBrightness;  // lightness is raised to 1 / brightness
    double m_dLargeStars;  // probability of a large star
    std::uint32_t m_crColor;  // COLORREF: hue and saturation of the stars
    int m_nCaptionStringId;   // 0 star field, 1 cluster

    // The number of stars a render into rows (buffer rows) draws.
    int StarCount(const CPixelRect& rows) const;

protected:
    // The normal distribution of the stars' brightness, shared with the cluster.
    static constexpr double kBrightnessMean = 0.19;
    static constexpr double kBrightnessSigma = 0.27;

    // Draws the brightness sample and the large-star number, then adds the
    // star at (x, y) in buffer rows. hue and saturation are of m_crColor.
    void DrawRandomStar(CImageBuffer& image, int x, int y, CGaussianRandom& brightness, double hue,
                        double saturation) const;

    // The densest field the properties dialog offers, in stars per pixel,
    // and the most stars a render draws: that density over 2^30 pixels, a
    // rectangle twice the largest picture on each side. Every density and
    // rectangle a user can drag renders as the parameters say; a hand-edited
    // density of 1e308 or a selection of a billion pixels a side would only
    // add stars that cannot be seen, for minutes.
    static constexpr double kMaxDensity = 0.2;
    static constexpr double kMaxStars = kMaxDensity * double(std::int64_t(1) << 30);
};

// The star field and the cluster's parameters, in the order its section is written.
std::span<const CElementParameter> StarFieldParameters();
