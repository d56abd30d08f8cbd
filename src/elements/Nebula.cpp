#include "elements/Nebula.h"

#include <algorithm>
#include <cmath>

#include "host/RenderHost.h"
#include "host/SettingsStore.h"

namespace {
constexpr std::uint32_t kDefaultHigh = 3083512;  // red 248, green 12, blue 47
constexpr std::uint32_t kDefaultLow = 15342308;  // red 228, green 26, blue 234
}  // namespace

CNebula::CNebula()
    : m_dIntensity(0), m_dDropoff(0), m_dFrequency(0), m_crColorHigh(0), m_crColorLow(0)
{
    m_strSection = "Nebula";
    m_nCursorId = 134;
    CNebula::SetBuiltinDefaults();
    CNebula::Prepare();
}

void CNebula::SetBuiltinDefaults()
{
    m_dIntensity = 0.5;
    m_dDropoff = 0.5;
    m_dFrequency = 2.0;
    m_dRotation = 45.0;
    m_crColorHigh = kDefaultHigh;
    m_crColorLow = kDefaultLow;
}

void CNebula::LoadDefaults()
{
    m_dIntensity = GetProfileReal(m_strSection, "Itensity", "0.5");
    m_dDropoff = GetProfileReal(m_strSection, "Dropoff", "0.5");
    m_dFrequency = GetProfileReal(m_strSection, "Frequency", "2.0");
    m_dRotation = GetProfileReal(m_strSection, "Rotation", "45.0");
    m_crColorHigh = std::uint32_t(Profile().GetProfileInt(m_strSection, "ColorHigh", int(kDefaultHigh)));
    m_crColorLow = std::uint32_t(Profile().GetProfileInt(m_strSection, "ColorLow", int(kDefaultLow)));
}

void CNebula::SaveDefaults()
{
    WriteProfileReal(m_strSection, "Itensity", m_dIntensity);
    WriteProfileReal(m_strSection, "Dropoff", m_dDropoff);
    WriteProfileReal(m_strSection, "Frequency", m_dFrequency);
    WriteProfileReal(m_strSection, "Rotation", m_dRotation);
    Profile().WriteProfileInt(m_strSection, "ColorHigh", int(m_crColorHigh));
    Profile().WriteProfileInt(m_strSection, "ColorLow", int(m_crColorLow));
}

void CNebula::Prepare()
{
    m_fractal.Init(1.0, 2.0, 5.0, 0.0);
}

void CNebula::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CNebula::Frame CNebula::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    const CColor low(m_crColorLow, true), high(m_crColorHigh, true);
    // v lies in [0, 1] unless NaN, and the fade in [0, 1] for a finite
    // dropoff of 0 or more.
    const bool inRange = m_fractal.ProvesRange(std::max(image.Width(), image.Height()) * 0.05) &&
                         m_dIntensity == m_dIntensity && m_dDropoff >= 0.0 && std::isfinite(m_dDropoff) &&
                         BandInRange(m_dFrequency);
    return Frame{CElementEllipse(image, rect, m_dRotation),
                 m_dIntensity,
                 m_dDropoff,
                 m_dFrequency,
                 low,
                 high,
                 low.PixelChannels(),
                 high.PixelChannels(),
                 &m_fractal,
                 inRange};
}

namespace {

// The row loop, with the noise and the painting of a pixel (its distance d
// and opacity a) as the frame allows them.
template <class Sample, class Paint>
void NebulaRow(const CNebula::Frame& frame, std::uint8_t* row, int y, int x0, int x1, Sample sample, Paint paint)
{
    // A copy the pixel stores cannot alias, so its values stay in registers.
    const CNebula::Frame f = frame;
    const double dy = f.ellipse.RowOffset(y);
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        double px, py;
        f.ellipse.Normalize(x, dy, px, py);
        const double d = std::sqrt(px * px + py * py);
        // On and beyond the ellipse the opacity is 0 (and NaN, for a
        // rectangle without width or height, blends nothing either).
        if (!(d < 1.0))
            continue;
        // v lies in [0, 1], so a faint fade is invisible whatever the noise.
        const double fade = std::exp(-(f.dropoff / (1.0 - d)) * d);
        if (fade < kInvisibleOpacity)
            continue;
        double v = sample(f, CPoint2D{x * 0.05, y * 0.05}) + f.intensity;
        if (v < 0.0)
            v = 0.0;
        else if (v > 1.0)
            v = 1.0;
        double a = v * fade;
        if (a > 1.0)
            a = 1.0;
        paint(f, row + 3 * x, d, a);
    }
}

template <int kOctaves>
void RowInRange(const CNebula::Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    NebulaRow(
        f, row, y, x0, x1,
        [](const CNebula::Frame& e, CPoint2D p) { return e.fractal->ValueInRange<kOctaves>(p); },
        [](const CNebula::Frame& e, std::uint8_t* p, double d, double a) {
            BlendPixelInRange(p, BandChannels(e.lowChannels, e.highChannels, e.frequency, d), a);
        });
}

}  // namespace

void CNebula::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    if (!f.inRange)
        return NebulaRow(
            f, row, y, x0, x1, [](const Frame& e, CPoint2D p) { return e.fractal->Value(p); },
            [](const Frame& e, std::uint8_t* p, double d, double a) {
                BlendPixel(p, BandColour(e.low, e.high, e.frequency, d), a);
            });
    // The five whole octaves of Prepare with a fixed count.
    if (f.fractal->Count() == 5 && !(f.fractal->Remainder() > 0.0))
        return RowInRange<5>(f, row, y, x0, x1);
    RowInRange<-1>(f, row, y, x0, x1);
}

void CNebula::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
