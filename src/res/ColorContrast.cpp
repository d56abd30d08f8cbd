/*
 * Measures the contrast of two colours and shifts a colour toward white or black until it stands
 * out enough.
 */
#include "res/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light, not of stored
// channel values.
double Linear(int channel)
{
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * Linear(rgb.red()) + 0.7152 * Linear(rgb.green()) + 0.0722 * Linear(rgb.blue());
}

QColor Mix(const QColor& from, const QColor& to, double t)
{
    auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  from.alpha());
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& colour, const QColor& background, double ratio)
{
    // The end with the higher contrast is the farthest the mix can get from the background.
    const QColor toward = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background)
                              ? QColor(Qt::white) : QColor(Qt::black);
    const QColor from = colour.toRgb();
    constexpr int kSteps = 32;
    // Step 0 tries the colour unmixed, so one that already reads is not shifted.
    for (int step = 0; step < kSteps; ++step) {
        const QColor mixed = Mix(from, toward, double(step) / kSteps);
        if (ContrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    // The loop ends at 31/32. Pure white or black is returned untested, so a ratio out of reach
    // still gets the best available.
    return Mix(from, toward, 1.0);
}
