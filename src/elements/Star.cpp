/*
 * Draws a glowing star by turning each pixel's distance from the ellipse's centre into an opacity,
 * which both mixes the colour and weighs the blend into the picture. Render builds one Frame from
 * the element's fields, then RenderScanRows passes rows to RenderRow, which asks Opacity about
 * each pixel. The parameter table ties the section's keys to those fields, with their defaults and
 * ranges.
 */
#include "elements/Star.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/RenderHost.h"

namespace {
constexpr std::uint32_t kWhite = 16777215;
constexpr std::uint32_t kPaleCyan = 16777088;  // red 128, green and blue 255

// In the order the section is written. The dropoff's spin reaches only 4
// while typed dropoffs up to 10 pass the range check.
constexpr std::array<CElementParameter, 5> kParameters = {{
    {.key = "Dropoff", .member = ElementMember(&CStar::m_dDropoff), .builtin = 1.0,
     .ranged = true, .minimum = 0, .maximum = 10,
     .help = "How quickly the glow fades; larger values give a tighter glow."},
    {.key = "Radius", .member = ElementMember(&CStar::m_dRadius), .builtin = 0.2,
     .ranged = true, .minimum = 0, .maximum = 1,
     .help = "The size of the core as a part of the ellipse."},
    {.key = "ColorHigh", .member = ElementMember(&CStar::m_crColorHigh), .builtin = kWhite,
     .help = "The colour of the bright core; the colours in between are mixed."},
    {.key = "ColorLow", .member = ElementMember(&CStar::m_crColorLow), .builtin = kPaleCyan,
     .help = "The colour of the faint outer glow."},
    {.key = "TransparentInterior", .member = ElementMember(&CStar::m_bTransparentInterior), .builtin = 0,
     .help = "Leaves the core clear, so only a ring of glow is added around what is already there."},
}};
}  // namespace

std::span<const CElementParameter> StarParameters()
{
    return kParameters;
}

CStar::CStar()
    : m_dDropoff(0), m_dRadius(0), m_crColorHigh(0), m_crColorLow(0), m_bTransparentInterior(false)
{
    m_strSection = "Star";
    m_nCursorId = 136;
    m_parameters = StarParameters();
    SetBuiltinDefaults();
}

void CStar::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CStar::Frame CStar::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    // The ramp's outer end, where the glow takes over. edge is the glow's value there, so the two
    // meet without a step: radius 0.2 and dropoff 1 give exp(-0.225 / 0.775), about 0.75.
    const double r1 = m_dRadius + 0.025;
    return Frame{CElementEllipse::Upright(image, rect),
                 m_dRadius,
                 m_dDropoff,
                 std::exp(-(m_dDropoff / (1.0 - r1)) * r1),
                 m_bTransparentInterior ? 0.0 : 1.0,
                 CColor(m_crColorLow, true),
                 CColor(m_crColorHigh, true)};
}

double CStar::Opacity(const Frame& f, double d)
{
    // Keeps 1 - d positive for the glow's division below.
    if (d >= 1.0)
        return 0.0;
    // Tested before the core, because the ramp's inner half also lies below the radius. Times 20,
    // the 0.05-wide band becomes a share from 0 to 1 that leads from inner to edge: at the radius
    // itself, inner 1 and edge 0.75 give 0.875.
    if (std::fabs(d - f.radius) < 0.025)
        return (d - f.radius + 0.025) * 20.0 * (f.edge - f.inner) + f.inner;
    if (d < f.radius)
        return f.inner;
    return std::exp(-(f.dropoff / (1.0 - d)) * d);
}

void CStar::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    const double dy = f.ellipse.RowOffset(y);
    // A cancel can stop in mid-row, leaving blended pixels behind; RenderWithUndo then calls Undo.
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        double px, py;
        f.ellipse.Normalize(x, dy, px, py);
        const double a = Opacity(f, std::sqrt(px * px + py * py));
        CColor colour = f.low;
        colour.Blend(f.high, a);
        BlendPixel(row + 3 * x, colour, a);
    }
}

void CStar::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
