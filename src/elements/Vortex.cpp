#include "elements/Vortex.h"

#include <array>
#include <cmath>

#include "host/RenderHost.h"

namespace {
constexpr std::uint32_t kDefaultHigh = 3083512;  // red 248, green 12, blue 47
constexpr std::uint32_t kDefaultLow = 15342308;  // red 228, green 26, blue 234
// Half a turn as the vortex has always written it.
constexpr double kHalfTurn = 3.141592654;
// Half the width of the ramp across the eye's edge.
constexpr double kRamp = 0.025;

// In the order the section is written.
constexpr std::array<CElementParameter, 8> kParameters = {{
    {.key = "Itensity", .member = ElementMember(&CVortex::m_dIntensity), .builtin = 0.5,
     .help = "How opaque the cloud is."},
    {.key = "Dropoff", .member = ElementMember(&CVortex::m_dDropoff), .builtin = 0.5,
     .help = "How quickly the cloud fades toward the rim."},
    {.key = "Frequency", .member = ElementMember(&CVortex::m_dFrequency), .builtin = 2.0,
     .help = "How many bands of colour run outward."},
    {.key = "Rotation", .member = ElementMember(&CDesignElement::m_dRotation), .builtin = 45.0,
     .ranged = true, .minimum = 0, .maximum = 359,
     .help = "Turns the vortex, in degrees."},
    {.key = "InnerRadius", .member = ElementMember(&CVortex::m_dInnerRadius), .builtin = 0.1,
     .ranged = true, .minimum = 0, .maximum = 1,
     .help = "The size of the clear eye."},
    {.key = "SwirlFreq", .member = ElementMember(&CVortex::m_dSwirl), .builtin = 1.0,
     .ranged = true, .minimum = 0, .maximum = 1000,
     .help = "How tightly the arms are wound."},
    {.key = "ColorHigh", .member = ElementMember(&CVortex::m_crColorHigh), .builtin = kDefaultHigh,
     .help = "The colour at the centre and at the peaks of the bands."},
    {.key = "ColorLow", .member = ElementMember(&CVortex::m_crColorLow), .builtin = kDefaultLow,
     .help = "The colour between the bands."},
}};
}  // namespace

std::span<const CElementParameter> VortexParameters()
{
    return kParameters;
}

CVortex::CVortex()
    : m_dIntensity(0), m_dDropoff(0), m_dFrequency(0), m_dSwirl(0), m_dInnerRadius(0), m_crColorHigh(0),
      m_crColorLow(0)
{
    m_strSection = "Vortex";
    m_nCursorId = 147;
    m_parameters = VortexParameters();
    SetBuiltinDefaults();
    CVortex::Prepare();
}

void CVortex::Prepare()
{
    m_fractal.Init(1.0, 2.0, 8.0, 0.0);
}

void CVortex::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CVortex::Frame CVortex::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    const double r1 = m_dInnerRadius + kRamp;
    const double edge = std::exp(-(m_dDropoff / (1.0 - r1)) * r1);
    const CColor low(m_crColorLow, true), high(m_crColorHigh, true);
    // On the ramp the opacity is a share in [0, 1] of edge times v.
    return Frame{CElementEllipse(image, rect, m_dRotation),
                 m_dIntensity,
                 m_dDropoff,
                 m_dFrequency,
                 m_dSwirl,
                 m_dInnerRadius,
                 edge,
                 low,
                 high,
                 low.PixelChannels(),
                 high.PixelChannels(),
                 &m_fractal,
                 ParametersInRange() && edge <= 1.0};
}

bool CVortex::ParametersInRange() const
{
    // Inside the ellipse |px| and |py| are below 1, and the twist turns them
    // into coordinates below 2, so the noise samples points within 10 (11
    // leaves room for rounding). A swirl of at most 1e300 keeps the twist
    // angle finite; v lies in [0, 1] unless NaN, and a finite dropoff of 0
    // or more keeps the fade in [0, 1].
    constexpr double kNoiseReach = 11.0;
    return m_fractal.ProvesRange(kNoiseReach) && std::fabs(m_dSwirl) <= 1e300 && m_dIntensity == m_dIntensity &&
           m_dDropoff >= 0.0 && std::isfinite(m_dDropoff) && BandInRange(m_dFrequency);
}

namespace {

// The row loop, with the noise and the painting of a pixel (its distance d
// and opacity a) as the frame allows them.
template <class Sample, class Paint>
void VortexRow(const CVortex::Frame& frame, std::uint8_t* row, int y, int x0, int x1, Sample sample, Paint paint)
{
    // A copy the pixel stores cannot alias, so its values stay in registers.
    const CVortex::Frame f = frame;
    const double dy = f.ellipse.RowOffset(y);
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        double px, py;
        f.ellipse.Normalize(x, dy, px, py);
        const double d = std::sqrt(px * px + py * py);
        // The opacity's cases in their order; where it is 0 (or NaN, for a
        // rectangle without width or height) the pixel keeps its colour, and
        // a faint fade (v is at most 1) changes no channel either.
        if (!(d < 1.0))
            continue;
        const bool onRamp = std::fabs(d - f.innerRadius) < kRamp;
        if (!onRamp && d < f.innerRadius)
            continue;
        const double fade = onRamp ? 0.0 : std::exp(-(f.dropoff / (1.0 - d)) * d);
        if (!onRamp && fade < kInvisibleOpacity)
            continue;

        const double q = 1.0 - d;
        const double phi = (1.0 - q * q * q) * f.swirl * kHalfTurn + kHalfTurn;
        const double cphi = std::cos(phi), sphi = std::sin(phi);
        const double tx = px * cphi - py * sphi, ty = px * sphi + py * cphi;
        double v = std::fabs(sample(f, CPoint2D{5.0 * tx, 5.0 * ty}) + f.intensity);
        if (v > 1.0)
            v = 1.0;
        double a;
        if (onRamp) {
            a = (d - f.innerRadius + kRamp) * 20.0 * f.edge * v;
        } else {
            a = v * fade;
            if (a > 1.0)
                a = 1.0;
        }
        paint(f, row + 3 * x, d, a);
    }
}

template <int kOctaves>
void RowInRange(const CVortex::Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    VortexRow(
        f, row, y, x0, x1,
        [](const CVortex::Frame& e, CPoint2D p) { return e.fractal->ValueInRange<kOctaves>(p); },
        [](const CVortex::Frame& e, std::uint8_t* p, double d, double a) {
            BlendPixelInRange(p, BandChannels(e.lowChannels, e.highChannels, e.frequency, d), a);
        });
}

}  // namespace

void CVortex::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    if (!f.inRange)
        return VortexRow(
            f, row, y, x0, x1, [](const Frame& e, CPoint2D p) { return e.fractal->Value(p); },
            [](const Frame& e, std::uint8_t* p, double d, double a) {
                BlendPixel(p, BandColour(e.low, e.high, e.frequency, d), a);
            });
    // The eight whole octaves of Prepare with a fixed count.
    if (f.fractal->Count() == 8 && !(f.fractal->Remainder() > 0.0))
        return RowInRange<8>(f, row, y, x0, x1);
    RowInRange<-1>(f, row, y, x0, x1);
}

void CVortex::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
