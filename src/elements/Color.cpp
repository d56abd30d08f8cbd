/*
 * Converts a colour's bytes to unit fractions, and to and from hue, lightness and saturation.
 * ToHLS starts from the unit values; FromHLS rebuilds each channel through HueValue and brings it
 * back to a byte with TruncToByte.
 */
#include "elements/Color.h"

#include <algorithm>

namespace {

constexpr double kUnit = 0.00392156862745098;    // the double nearest 1/255
constexpr float kUnitFloat = 0.003921569f;       // the float nearest 1/255
constexpr double kSixtieth = 0.016666666666666666;

// trunc(v) stored as a byte. Values outside 0..255 (and NaN) only arise from
// settings edited by hand; they are clamped rather than cast, which would be
// undefined behaviour.
int TruncToByte(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v >= 255.0)
        return 255;
    return int(v);
}

// One channel around the hue circle: it rises from p to q over 0..60 degrees, holds q to 180,
// falls back by 240, then stays at p. A single wrap is enough for a hue in 0..360 shifted by 120.
double HueValue(double p, double q, double h)
{
    if (h > 360.0)
        h -= 360.0;
    else if (h < 0.0)
        h += 360.0;
    if (h < 60.0)
        return p + (q - p) * h * kSixtieth;
    if (h < 180.0)
        return q;
    if (h < 240.0)
        return p + (q - p) * (240.0 - h) * kSixtieth;
    return p;
}

}  // namespace

std::array<double, 4> CColor::ToUnitRGBA() const
{
    return {Red() * kUnit, Green() * kUnit, Blue() * kUnit, 1.0};
}

std::array<float, 4> CColor::ToUnitRGBAFloat() const
{
    return {float(Red()) * kUnitFloat, float(Green()) * kUnitFloat, float(Blue()) * kUnitFloat, 1.0f};
}

void CColor::ToHLS(double& hue, double& saturation, double& lightness) const
{
    auto [r, g, b, a] = ToUnitRGBA();
    (void)a;
    double max = std::max(r, std::max(g, b));
    double min = std::min(r, std::min(g, b));
    lightness = (max + min) * 0.5;
    if (max == min) {
        hue = -1.0;
        saturation = 0.0;
        return;
    }
    // max exceeds min here, so neither delta nor the divisor chosen by lightness is zero.
    double delta = max - min;
    saturation = lightness < 0.5 ? delta / (max + min) : delta / (2.0 - (max + min));
    double h;
    if (max == r)
        h = (g - b) / delta;
    else if (max == g)
        h = (b - r) / delta + 2.0;
    else
        h = (r - g) / delta + 4.0;
    hue = h * 60.0;
    // Red 255, green 0, blue 255 gives h = -1, hence -60 degrees, stored as 300.
    if (hue < 0.0)
        hue += 360.0;
}

// Takes lightness before saturation, the reverse of ToHLS's outputs.
void CColor::FromHLS(double hue, double lightness, double saturation)
{
    double m2 = lightness <= 0.5 ? lightness * (1.0 + saturation) : (1.0 - saturation) * lightness + saturation;
    double m1 = 2.0 * lightness - m2;
    if (saturation == 0.0) {
        // Greys ignore the hue, so ToHLS's -1 has no effect, and truncate without the added half:
        // lightness 0.5 gives 127, not 128.
        int v = TruncToByte(lightness * 255.0);
        SetBytes(v, v, v);
        return;
    }
    SetBytes(TruncToByte(HueValue(m1, m2, hue + 120.0) * 255.0 + 0.5),
             TruncToByte(HueValue(m1, m2, hue) * 255.0 + 0.5),
             TruncToByte(HueValue(m1, m2, hue - 120.0) * 255.0 + 0.5));
}
