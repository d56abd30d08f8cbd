#include "elements/LensFlare.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/RenderHost.h"

namespace {

constexpr std::uint32_t kDefaultRing = 330280;  // red 40, green 10, blue 5: the default switches' colour
constexpr double kPi = 3.14159265358979323846;

// The channel light v truncated toward zero and kept to 0..255; a value that
// is not finite adds nothing. The clamps select rather than branch (NaN
// fails v > 0), and an infinity is the one value they keep that must add
// nothing.
int LightByte(double v)
{
    const double kept = std::min(v > 0.0 ? v : 0.0, 255.0);
    return std::fabs(v) == HUGE_VAL ? 0 : int(kept);
}

// In the order the section is written. The dialog shows a quarter of the
// stored dropoff. No control edits the ring colour: each render derives it
// from the switches.
constexpr std::array<CElementParameter, 10> kParameters = {{
    {.key = "Dropoff", .member = ElementMember(&CLensFlare::m_dDropoff), .builtin = 8.0,
     .scale = {.toShown = 0.25, .fromShown = 4},
     .help = "How quickly the glow fades."},
    {.key = "RedOn", .member = ElementMember(&CLensFlare::m_bRedOn), .builtin = 1,
     .help = "Draws the red part of the glow."},
    {.key = "GreenOn", .member = ElementMember(&CLensFlare::m_bGreenOn), .builtin = 0,
     .help = "Draws the green part of the glow."},
    {.key = "BlueOn", .member = ElementMember(&CLensFlare::m_bBlueOn), .builtin = 0,
     .help = "Draws the blue part of the glow."},
    {.key = "PrimaryStreaks", .member = ElementMember(&CLensFlare::m_nPrimaryStreaks), .builtin = 4,
     .ranged = true, .minimum = 0, .maximum = 100,
     .help = "How many primary streaks."},
    {.key = "PrimaryInten", .member = ElementMember(&CLensFlare::m_dPrimaryInten), .builtin = 0.1,
     .help = "The strength of the streaks."},
    {.key = "Secondary", .member = ElementMember(&CLensFlare::m_bSecondary), .builtin = 1,
     .help = "A fainter second set of streaks between the first."},
    {.key = "RingOn", .member = ElementMember(&CLensFlare::m_bRingOn), .builtin = 1,
     .help = "A faint coloured ring around the core."},
    {.key = "RingColor", .member = ElementMember(&CLensFlare::m_crRingColor), .builtin = kDefaultRing,
     .help = "The colour of the ring; each render derives it from the colour switches."},
    {.key = "FlareInten", .member = ElementMember(&CLensFlare::m_dFlareInten), .builtin = 0.8,
     .help = "The strength of the glow."},
}};
}  // namespace

std::span<const CElementParameter> LensFlareParameters()
{
    return kParameters;
}

CLensFlare::CLensFlare()
    : m_dFlareInten(0), m_dDropoff(0), m_bRedOn(false), m_bBlueOn(false), m_bGreenOn(false), m_nPrimaryStreaks(0),
      m_dPrimaryInten(0), m_bSecondary(false), m_bRingOn(false), m_crRingColor(0)
{
    m_strSection = "Lens Flare";
    m_nCursorId = 157;
    m_parameters = LensFlareParameters();
    SetBuiltinDefaults();
}

void CLensFlare::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

std::uint32_t CLensFlare::DerivedRingColor() const
{
    const std::uint32_t red = m_bRedOn ? 40 : 5, green = m_bGreenOn ? 40 : 10, blue = m_bBlueOn ? 40 : 5;
    return red | green << 8 | blue << 16;
}

CLensFlare::Frame CLensFlare::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    Frame f;
    f.rows = rect;
    image.ToBufferRows(f.rows);
    f.cx = FloorCentre(f.rows.left, f.rows.right);
    f.cy = FloorCentre(f.rows.top, f.rows.bottom);
    const int r = std::min(f.rows.Width() / 2, f.rows.Height() / 2);
    f.scale = r + double(r) * r;
    f.dropoff = m_dDropoff;
    f.redOn = m_bRedOn;
    f.greenOn = m_bGreenOn;
    f.blueOn = m_bBlueOn;
    f.ringOn = m_bRingOn;
    f.secondary = m_bSecondary;
    f.primaryStreaks = m_nPrimaryStreaks;
    f.primaryCount = float(m_nPrimaryStreaks);
    // In 64 bits: a streak count from a hand-edited settings file may be near the int limit.
    f.secondaryCount = float(2 * std::int64_t(m_nPrimaryStreaks) + 1);
    f.primaryInten = m_dPrimaryInten;
    f.ringRed = m_crRingColor & 0xFF;
    f.ringGreen = (m_crRingColor >> 8) & 0xFF;
    f.ringBlue = (m_crRingColor >> 16) & 0xFF;
    f.output = m_dFlareInten * 255.0;
    return f;
}

float CLensFlare::Streak(float u, float v, float d, float count, float inten)
{
    const float a = float(std::atan2(double(v), double(u)) / kPi + 1.0);
    // fmod(x, 2) exactly: x / 2 and its truncation are exact, and so is the
    // difference of two doubles this close. The library's fmod is a loop.
    const double x = double(count * a);
    const float r = float(x - 2.0 * std::trunc(x * 0.5));
    // The triangle, 2 - r above 1, as a selection: it alternates too often
    // along a row to branch on.
    const float w = std::min(r, 2.0f - r);
    const float light = w * w * w * w / (2.0f * d + 1.0f) * inten;
    return light > 0.0f ? light : 0.0f;
}

void CLensFlare::RenderRow(const Frame& frame, std::uint8_t* row, int y, int x0, int x1)
{
    // A copy the pixel stores cannot alias, so its values stay in registers.
    const Frame f = frame;
    const double py = y - f.cy;
    const double py2 = py * py;
    const float primaryInten = float(f.primaryInten), secondaryInten = float(f.primaryInten * 0.25);
    // The red rate does not depend on the distance.
    const float aR = float(((f.redOn ? 0.0f : 11.0f) + 4.0f) * f.dropoff);
    const bool darkBeyond = f.dropoff >= 0.0;
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        const double px = x - f.cx;
        const double q = px * px + py2;
        const double d = (q + std::sqrt(q)) / f.scale;

        // The distance and the output scale are doubles; the rate t, the
        // channel rates, the envelope, the channel sums and the streaks are
        // floats. An expression with a double operand is evaluated in double
        // and rounded where it is stored, as the flare has always computed it.

        // Beyond the glow g is 0, and with no rate below 0 each channel's
        // glow is then exactly 0: the divisions are left out. A negative or
        // NaN dropoff takes them.
        float cR = 0.0f, cG = 0.0f, cB = 0.0f;
        if (d < 1.0 || !darkBeyond) {
            const float t = float(1.0 / (5.0 * d + 1.0));
            const float kG = f.greenOn ? 0.0f : 11.0f * t;
            const float kB = f.blueOn ? 0.0f : 10.0f * t;
            const float aG = float((kG + 4.0f) * f.dropoff);
            const float aB = float((kB + 4.0f) * f.dropoff);
            const float g = d < 1.0 ? float(std::exp(-0.05 * d / (1.0 - d))) : 0.0f;
            cR = float(g / (aR * d + 1.0));
            cG = float(g / (aG * d + 1.0));
            cB = float(g / (aB * d + 1.0));

            if (f.ringOn && d > 0.32 && d < 0.44) {
                double u = (d - 0.32) * 16.666666666666668;
                if (u > 1.0)
                    u = 2.0 - u;
                const double w = u * u * (3.0 - 2.0 * u) * 0.003921569;
                cR = float(cR + f.ringRed * w);
                cG = float(cG + f.ringGreen * w);
                cB = float(cB + f.ringBlue * w);
            }
        }

        if (f.primaryStreaks > 0) {
            const float df = float(d);
            const float sx = float(0.7071067812 * (px - py)), sy = float(0.7071067812 * (px + py));
            const float primary = Streak(sx, sy, df, f.primaryCount, primaryInten);
            cR += primary;
            cG += primary;
            cB += primary;
            if (f.secondary) {
                const float secondary = Streak(float(px), float(py), df, f.secondaryCount, secondaryInten);
                cR += secondary;
                cG += secondary;
                cB += secondary;
            }
        }

        std::uint8_t* p = row + 3 * x;
        p[0] = std::uint8_t(std::min(255, p[0] + LightByte(cB * f.output)));
        p[1] = std::uint8_t(std::min(255, p[1] + LightByte(cG * f.output)));
        p[2] = std::uint8_t(std::min(255, p[2] + LightByte(cR * f.output)));
    }
}

void CLensFlare::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    // The ring colour follows the switches; no control edits it.
    m_crRingColor = DerivedRingColor();
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.rows, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
