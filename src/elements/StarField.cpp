#include "elements/StarField.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/Color.h"
#include "elements/GaussianRandom.h"
#include "elements/Random.h"
#include "elements/Truncate.h"
#include "host/RenderHost.h"

namespace {
constexpr std::uint32_t kGrey192 = 12632256;

// A stored rotation brought into the dialog's 0 to 360 degrees by whole
// turns, which leave the cluster turned as it was. Out of range, it would
// fail the dialog's check at every preview and placement, for the star
// field in a field the user cannot see.
double WithinOneTurn(double degrees)
{
    if (degrees >= 0.0 && degrees <= 360.0)
        return degrees;
    if (!std::isfinite(degrees))
        return 0.0;
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0.0 ? turned + 360.0 : turned;
}

// In the order the section is written; the cluster shares them with its own
// defaults. The dialog shows five times the stored density, so 0 to 1 covers
// 0 to 0.2 stars per pixel.
constexpr std::array<CElementParameter, 5> kParameters = {{
    {.key = "Density", .member = ElementMember(&CStarField::m_dDensity), .builtin = 0.02,
     .ranged = true, .minimum = 0, .maximum = 1, .scale = {.toShown = 5, .fromShown = 0.2},
     .help = "How many stars: the dialog's 0 to 1 covers 0 to 0.2 stars per pixel. A density above 0.2, set "
             "by hand in the settings file, draws as 0.2."},
    {.key = "Brightness", .member = ElementMember(&CStarField::m_dBrightness), .builtin = 0.5,
     .ranged = true, .minimum = 0, .maximum = 1,
     .help = "Higher values make the faint stars brighter."},
    {.key = "LargeStars", .member = ElementMember(&CStarField::m_dLargeStars), .builtin = 0.05,
     .ranged = true, .minimum = 0, .maximum = 1,
     .help = "The share of stars drawn as small eight-pixel disks instead of single points."},
    {.key = "Rotation", .member = ElementMember(&CDesignElement::m_dRotation), .builtin = 0.0,
     .ranged = true, .minimum = 0, .maximum = 360,
     .help = "Turns the oval of the cluster, in degrees."},
    {.key = "Color", .member = ElementMember(&CStarField::m_crColor), .builtin = kGrey192,
     .help = "The hue and saturation of the stars; their brightness varies from star to star."},
}};
}  // namespace

std::span<const CElementParameter> StarFieldParameters()
{
    return kParameters;
}

void CStarField::LoadDefaults()
{
    CDesignElement::LoadDefaults();
    m_dRotation = WithinOneTurn(m_dRotation);
}

// The star field hides its rotation, so "Default properties" leaves it as it is.
void CStarField::SetBuiltinDefaults()
{
    const double rotation = m_dRotation;
    CDesignElement::SetBuiltinDefaults();
    m_dRotation = rotation;
}

CStarField::CStarField()
    : m_dDensity(0), m_dBrightness(0), m_dLargeStars(0), m_crColor(0), m_nCaptionStringId(0)
{
    m_strSection = "StarField";
    m_nCursorId = 131;
    m_bClearsSelection = false;
    m_parameters = StarFieldParameters();
    SetBuiltinDefaults();
}

void CStarField::DrawRandomStar(CImageBuffer& image, int x, int y, CGaussianRandom& brightness, double hue,
                                double saturation) const
{
    // A large star covers columns x - 1 to x + 2 and rows y to y + 2; one
    // that cannot touch the picture only draws its numbers.
    if (std::int64_t(x) + 2 < 0 || std::int64_t(x) - 1 >= image.Width() || std::int64_t(y) + 2 < 0 || y >= image.Height()) {
        brightness.Skip();
        RandomUnit();
        return;
    }
    double b = std::fabs(brightness.Sample());
    if (b > 1.0)
        b = 1.0;
    b = std::pow(b, 1.0 / m_dBrightness);
    CColor bright;
    bright.FromHLS(hue, b, saturation);
    if (RandomUnit() > m_dLargeStars) {
        image.AddPixel(x, y, bright.Packed());
        return;
    }
    CColor dim;
    dim.FromHLS(hue, b * 0.5, saturation);
    const std::uint32_t d = dim.Packed(), l = bright.Packed();
    image.AddPixel(x, y, d);
    image.AddPixel(x + 1, y, d);
    image.AddPixel(x - 1, y + 1, d);
    image.AddPixel(x, y + 1, l);
    image.AddPixel(x + 1, y + 1, l);
    image.AddPixel(x + 2, y + 1, d);
    image.AddPixel(x, y + 2, d);
    image.AddPixel(x + 1, y + 2, d);
}

int CStarField::StarCount(const CPixelRect& rows) const
{
    const double density = std::min(m_dDensity, kMaxDensity);  // NaN stays NaN, which counts 0
    return SaturatingTrunc(std::min(double(rows.Height()) * double(rows.Width()) * density, kMaxStars));
}

void CStarField::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    CPixelRect r = rect;
    image.ToBufferRows(r);
    CGaussianRandom brightness(kBrightnessMean, kBrightnessSigma);
    double hue, saturation, lightness;
    CColor(m_crColor, true).ToHLS(hue, saturation, lightness);

    const int count = StarCount(r);
    if (showProgress)
        m_progress.Begin(count);
    for (int i = 0; i < count && !g_bCancelRender; ++i) {
        int x = r.left + RandomInt(r.Width());
        int y = r.top + RandomInt(r.Height());
        DrawRandomStar(image, x, y, brightness, hue, saturation);
        if (showProgress) {
            m_progress.Step(i);
            PumpWaitingMessages();
        }
    }
    if (showProgress)
        m_progress.End();
}
