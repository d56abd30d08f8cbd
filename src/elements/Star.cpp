#include "elements/Star.h"

#include <algorithm>
#include <cmath>

#include "host/RenderHost.h"
#include "host/SettingsStore.h"

namespace {
constexpr std::uint32_t kWhite = 16777215;
constexpr std::uint32_t kPaleCyan = 16777088;  // red 128, green and blue 255
}  // namespace

CStar::CStar()
    : m_dDropoff(0), m_dRadius(0), m_crColorHigh(0), m_crColorLow(0), m_bTransparentInterior(false)
{
    m_strSection = "Star";
    m_nCursorId = 136;
    CStar::SetBuiltinDefaults();
}

void CStar::SetBuiltinDefaults()
{
    m_dDropoff = 1.0;
    m_dRadius = 0.2;
    m_crColorHigh = kWhite;
    m_crColorLow = kPaleCyan;
    m_bTransparentInterior = false;
}

void CStar::LoadDefaults()
{
    m_dDropoff = GetProfileReal(m_strSection, "Dropoff", "1.0");
    m_dRadius = GetProfileReal(m_strSection, "Radius", "0.2");
    m_crColorHigh = std::uint32_t(Profile().GetProfileInt(m_strSection, "ColorHigh", int(kWhite)));
    m_crColorLow = std::uint32_t(Profile().GetProfileInt(m_strSection, "ColorLow", int(kPaleCyan)));
    m_bTransparentInterior = Profile().GetProfileInt(m_strSection, "TransparentInterior", 0) != 0;
}

void CStar::SaveDefaults()
{
    WriteProfileReal(m_strSection, "Dropoff", m_dDropoff);
    WriteProfileReal(m_strSection, "Radius", m_dRadius);
    Profile().WriteProfileInt(m_strSection, "ColorHigh", int(m_crColorHigh));
    Profile().WriteProfileInt(m_strSection, "ColorLow", int(m_crColorLow));
    Profile().WriteProfileInt(m_strSection, "TransparentInterior", m_bTransparentInterior ? 1 : 0);
}

void CStar::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CStar::Frame CStar::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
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
    if (d >= 1.0)
        return 0.0;
    if (std::fabs(d - f.radius) < 0.025)
        return (d - f.radius + 0.025) * 20.0 * (f.edge - f.inner) + f.inner;
    if (d < f.radius)
        return f.inner;
    return std::exp(-(f.dropoff / (1.0 - d)) * d);
}

void CStar::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    const double dy = f.ellipse.RowOffset(y);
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
