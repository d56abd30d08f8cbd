#include "elements/Nebula.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/RenderHost.h"

namespace {
constexpr std::uint32_t kDefaultHigh = 3083512;  // red 248, green 12, blue 47
constexpr std::uint32_t kDefaultLow = 15342308;  // red 228, green 26, blue 234
// The fractal's octaves at the reference size, and at any size when the
// detail does not scale.
constexpr double kOctaves = 5.0;

// In the order the section is written. The colour frequency's spin stops at
// 8 while a commit accepts up to 359.
constexpr std::array<CElementParameter, 7> kParameters = {{
    {.key = "Itensity", .member = ElementMember(&CNebula::m_dIntensity), .builtin = 0.5,
     .help = "How opaque the cloud is."},
    {.key = "Dropoff", .member = ElementMember(&CNebula::m_dDropoff), .builtin = 0.5,
     .help = "How quickly the cloud fades toward the rim of the ellipse."},
    {.key = "Frequency", .member = ElementMember(&CNebula::m_dFrequency), .builtin = 2.0,
     .ranged = true, .minimum = 0, .maximum = 359,
     .help = "How many bands of colour run from the centre outward between the inner and the outer colour."},
    {.key = "Rotation", .member = ElementMember(&CDesignElement::m_dRotation), .builtin = 45.0,
     .ranged = true, .minimum = 0, .maximum = 359,
     .help = "Turns the ellipse and its bands, in degrees."},
    {.key = "ColorHigh", .member = ElementMember(&CNebula::m_crColorHigh), .builtin = kDefaultHigh,
     .help = "The colour at the centre and at the peaks of the bands."},
    {.key = "ColorLow", .member = ElementMember(&CNebula::m_crColorLow), .builtin = kDefaultLow,
     .help = "The colour between the bands."},
    {.key = "ScaleDetail", .member = ElementMember(&CNebula::m_bScaleDetail), .builtin = 1,
     .help = "Makes the cloud's structure follow the element: placed at any size or place it looks like the "
             "preview, with finer detail the larger it is. Off, the structure is fixed to the picture."},
}};
}  // namespace

std::span<const CElementParameter> NebulaParameters()
{
    return kParameters;
}

CNebula::CNebula()
    : m_dIntensity(0), m_dDropoff(0), m_dFrequency(0), m_crColorHigh(0), m_crColorLow(0), m_bScaleDetail(false)
{
    m_strSection = "Nebula";
    m_nCursorId = 134;
    m_parameters = NebulaParameters();
    SetBuiltinDefaults();
    CNebula::Prepare();
}

void CNebula::Prepare()
{
    m_fractal.Init(1.0, 2.0, kOctaves, 0.0);
}

void CNebula::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CNebula::Frame CNebula::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    const CColor low(m_crColorLow, true), high(m_crColorHigh, true);
    CElementEllipse ellipse(image, rect, m_dRotation);
    ellipse.anchored = m_bScaleDetail;
    const CElementDetail detail(ellipse);
    // An octave more for each doubling beyond the reference size, the
    // fraction as a partial octave, so the look changes smoothly with size.
    const CFractalNoise2D::Octaves octaves =
        m_bScaleDetail ? m_fractal.Extended(kOctaves + std::max(0.0, std::log2(detail.k))) : m_fractal.Own();
    const double reach = m_bScaleDetail ? detail.reach : std::max(image.Width(), image.Height()) * 0.05;
    // v lies in [0, 1] unless NaN, and the fade in [0, 1] for a finite
    // dropoff of 0 or more.
    const bool inRange = m_fractal.ProvesRange(reach, octaves) && m_dIntensity == m_dIntensity &&
                         m_dDropoff >= 0.0 && std::isfinite(m_dDropoff) && BandInRange(m_dFrequency);
    return Frame{ellipse,
                 m_dIntensity,
                 m_dDropoff,
                 m_dFrequency,
                 low,
                 high,
                 low.PixelChannels(),
                 high.PixelChannels(),
                 &m_fractal,
                 octaves,
                 m_bScaleDetail,
                 detail,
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
        double tx, ty;
        f.ellipse.Turn(x, dy, tx, ty);
        const double px = tx / f.ellipse.rx, py = ty / f.ellipse.ry;
        const double d = std::sqrt(px * px + py * py);
        // On and beyond the ellipse the opacity is 0 (and NaN, for a
        // rectangle without width or height, blends nothing either).
        if (!(d < 1.0))
            continue;
        // v lies in [0, 1], so a faint fade is invisible whatever the noise.
        const double fade = std::exp(-(f.dropoff / (1.0 - d)) * d);
        if (fade < kInvisibleOpacity)
            continue;
        const CPoint2D at = f.scaleDetail ? f.detail.At(tx, ty) : CPoint2D{x * 0.05, y * 0.05};
        double v = sample(f, at) + f.intensity;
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

template <int kCount>
void RowInRange(const CNebula::Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    NebulaRow(
        f, row, y, x0, x1,
        [](const CNebula::Frame& e, CPoint2D p) { return e.fractal->ValueInRange<kCount>(p, e.octaves); },
        [](const CNebula::Frame& e, std::uint8_t* p, double d, double a) {
            BlendPixelInRange(p, BandChannels(e.lowChannels, e.highChannels, e.frequency, d), a);
        });
}

}  // namespace

void CNebula::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    if (!f.inRange)
        return NebulaRow(
            f, row, y, x0, x1, [](const Frame& e, CPoint2D p) { return e.fractal->Value(p, e.octaves); },
            [](const Frame& e, std::uint8_t* p, double d, double a) {
                BlendPixel(p, BandColour(e.low, e.high, e.frequency, d), a);
            });
    // The five whole octaves of Prepare with a fixed count.
    if (f.octaves.count == 5 && !(f.octaves.remainder > 0.0))
        return RowInRange<5>(f, row, y, x0, x1);
    RowInRange<-1>(f, row, y, x0, x1);
}

void CNebula::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
