#include "elements/InterstellarGas.h"

#include <cmath>

#include "host/RenderHost.h"
#include "host/SettingsStore.h"

namespace {
constexpr std::uint32_t kDefaultColour = 13645776;  // red 208, green 55, blue 208
}  // namespace

CInterstellarGas::CInterstellarGas() : m_crColor(0), m_dIntensity(0), m_bAddNoise(false), m_dFrequency(0)
{
    m_strSection = "Gas";
    m_nCursorId = 146;
    CInterstellarGas::SetBuiltinDefaults();
    CInterstellarGas::Prepare();
}

void CInterstellarGas::SetBuiltinDefaults()
{
    m_crColor = kDefaultColour;
    m_dIntensity = 0.35;
    m_bAddNoise = true;
    m_dFrequency = 8.0;
}

void CInterstellarGas::LoadDefaults()
{
    m_dIntensity = GetProfileReal(m_strSection, "Itensity", "0.35");
    m_dFrequency = GetProfileReal(m_strSection, "Frequency", "8.0");
    m_bAddNoise = Profile().GetProfileInt(m_strSection, "AddNoise", 1) != 0;
    m_crColor = std::uint32_t(Profile().GetProfileInt(m_strSection, "Color", int(kDefaultColour)));
}

void CInterstellarGas::SaveDefaults()
{
    WriteProfileReal(m_strSection, "Itensity", m_dIntensity);
    WriteProfileReal(m_strSection, "Frequency", m_dFrequency);
    Profile().WriteProfileInt(m_strSection, "AddNoise", m_bAddNoise ? 1 : 0);
    Profile().WriteProfileInt(m_strSection, "Color", int(m_crColor));
}

void CInterstellarGas::Prepare()
{
    m_noise.Init();
}

void CInterstellarGas::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CInterstellarGas::Frame CInterstellarGas::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    // The opacity is (intensity + n) times the fade, with n in [0, 1].
    const double invisibleFade = kInvisibleOpacity / (std::fabs(m_dIntensity) + 1.0) * 0.5;
    return Frame{CElementEllipse::Upright(image, rect), m_dIntensity, m_dFrequency, m_bAddNoise, invisibleFade,
                 CColor(m_crColor, true), &m_noise};
}

void CInterstellarGas::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    const double dy = f.ellipse.RowOffset(y);
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        double px, py;
        f.ellipse.Normalize(x, dy, px, py);
        const double d = std::sqrt(px * px + py * py);
        // On and beyond the ellipse the opacity is 0 (NaN blends nothing either).
        if (!(d < 1.0))
            continue;
        const double fade = std::exp(-0.5 * d / (1.0 - d));
        if (fade < f.invisibleFade)
            continue;
        double n = f.addNoise ? f.noise->Turbulence({x * 0.05, y * 0.05}, f.frequency) * 0.25 : 0.0;
        if (n < 0.0)
            n = 0.0;
        else if (n > 1.0)
            n = 1.0;
        double a = (f.intensity + n) * fade;
        if (a > 1.0)
            a = 1.0;
        BlendPixel(row + 3 * x, f.colour, a);
    }
}

void CInterstellarGas::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
