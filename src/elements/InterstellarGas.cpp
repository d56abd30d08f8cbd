#include "elements/InterstellarGas.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "host/RenderHost.h"

namespace {
constexpr std::uint32_t kDefaultColour = 13645776;  // red 208, green 55, blue 208

// In the order the section is written. The shown intensity 0 to 1 covers the
// stored 0.2 to 0.5; the factors are the element's own, not exact inverses
// of each other.
constexpr std::array<CElementParameter, 5> kParameters = {{
    {.key = "Itensity", .member = ElementMember(&CInterstellarGas::m_dIntensity), .builtin = 0.35,
     .scale = {.offset = 0.2, .toShown = 3.3333333333333335, .fromShown = 0.3},
     .help = "How dense the haze is."},
    {.key = "Frequency", .member = ElementMember(&CInterstellarGas::m_dFrequency), .builtin = 8.0,
     .ranged = true, .minimum = 0, .maximum = 64,
     .help = "The scale of the turbulence; higher values give finer detail."},
    {.key = "AddNoise", .member = ElementMember(&CInterstellarGas::m_bAddNoise), .builtin = 1,
     .help = "Roughens the haze with noise."},
    {.key = "Color", .member = ElementMember(&CInterstellarGas::m_crColor), .builtin = kDefaultColour,
     .help = "The colour of the gas."},
    {.key = "ScaleDetail", .member = ElementMember(&CInterstellarGas::m_bScaleDetail), .builtin = 1,
     .help = "Makes the turbulence follow the element: placed at any size or place it looks like the preview, "
             "with finer detail the larger it is. Off, the turbulence is fixed to the picture."},
}};
}  // namespace

std::span<const CElementParameter> GasParameters()
{
    return kParameters;
}

CInterstellarGas::CInterstellarGas()
    : m_crColor(0), m_dIntensity(0), m_bAddNoise(false), m_dFrequency(0), m_bScaleDetail(false)
{
    m_strSection = "Gas";
    m_nCursorId = 146;
    m_parameters = GasParameters();
    SetBuiltinDefaults();
    CInterstellarGas::Prepare();
}

void CInterstellarGas::Prepare()
{
    m_noise.Init();
}

void CInterstellarGas::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

CLookScale CInterstellarGas::LookScale() const
{
    return !m_bScaleDetail && m_bAddNoise && CNoise2D::TurbulenceTerms(m_dFrequency) > 0
               ? CLookScale::kFixedToPicture
               : CLookScale::kFollowsRect;
}

CInterstellarGas::Frame CInterstellarGas::MakeFrame(const CImageBuffer& image, const CPixelRect& rect) const
{
    // The opacity is (intensity + n) times the fade, with n in [0, 1].
    const double invisibleFade = kInvisibleOpacity / (std::fabs(m_dIntensity) + 1.0) * 0.5;
    const CColor colour(m_crColor, true);
    CElementEllipse ellipse = CElementEllipse::Upright(image, rect);
    ellipse.anchored = m_bScaleDetail;
    const CElementDetail detail(ellipse);
    // The terms go on down to the same fraction of the element at any size.
    const double size = m_bScaleDetail ? m_dFrequency * std::max(1.0, detail.k) : m_dFrequency;
    const int terms = m_bAddNoise ? CNoise2D::TurbulenceTerms(size) : 0;
    // The last term samples at 2^(terms - 1) times the noise point; a finite
    // intensity of 0 or more keeps the opacity in [0, 1].
    const double extent = m_bScaleDetail ? detail.reach : std::max(image.Width(), image.Height()) * 0.05;
    const double reach = extent * std::ldexp(1.0, std::max(terms - 1, 0));
    const bool noiseInRange =
        m_noise.GradientsFinite() && FitsIntLattice(reach) && terms <= CNoise2D::kMaxRowTerms;
    const bool inRange = (terms == 0 || noiseInRange) && m_dIntensity >= 0.0 && std::isfinite(m_dIntensity);
    return Frame{ellipse,
                 m_dIntensity,
                 size,
                 m_bAddNoise,
                 invisibleFade,
                 colour,
                 colour.PixelChannels(),
                 &m_noise,
                 terms,
                 m_bScaleDetail,
                 detail,
                 inRange};
}

namespace {

// The row loop. rowTurbulence gives the row's turbulence from its noise y,
// a function of the pixel's noise x; paint blends a pixel as the frame
// allows. What the row fixes is computed before its pixels: the vertical
// offset and its square, and the turbulence's y part.
template <bool ScaleDetail, class RowTurbulence, class Paint>
void GasRow(const CInterstellarGas::Frame& frame, std::uint8_t* row, int y, int x0, int x1,
            RowTurbulence rowTurbulence, Paint paint)
{
    // A copy the pixel stores cannot alias, and the values of the pixels in
    // locals, so that they stay in registers. The gas is upright and its
    // offsets are anchored exactly when its detail scales.
    const CInterstellarGas::Frame f = frame;
    const CElementEllipse& ellipse = f.ellipse;
    const double rx = ellipse.rx, fadeLimit = f.invisibleFade, intensity = f.intensity;
    const double dy = ellipse.RowOffset(y);
    const double py = dy / ellipse.ry, py2 = py * py;
    // Every pixel of the row then lies on or beyond the ellipse (or is NaN).
    if (!(py2 < 1.0))
        return;
    auto turbulence = rowTurbulence(f, ScaleDetail ? f.detail.Y(dy) : y * 0.05);
    for (int x = x0; x < x1 && !g_bCancelRender.load(std::memory_order_relaxed); ++x) {
        const double tx = ellipse.OffsetX<ScaleDetail>(x);
        const double px = tx / rx;
        const double d = std::sqrt(px * px + py2);
        // On and beyond the ellipse the opacity is 0 (NaN blends nothing either).
        if (!(d < 1.0))
            continue;
        const double fade = std::exp(-0.5 * d / (1.0 - d));
        if (fade < fadeLimit)
            continue;
        // A sum of magnitudes, so never below 0.
        const double n = std::min(turbulence(ScaleDetail ? f.detail.X(tx) : x * 0.05) * 0.25, 1.0);
        paint(f, row + 3 * x, std::min((intensity + n) * fade, 1.0));
    }
}

// The row loop with the frame's detail fixed.
template <class RowTurbulence, class Paint>
void GasRowOfFrame(const CInterstellarGas::Frame& f, std::uint8_t* row, int y, int x0, int x1,
                   RowTurbulence rowTurbulence, Paint paint)
{
    if (f.scaleDetail)
        GasRow<true>(f, row, y, x0, x1, rowTurbulence, paint);
    else
        GasRow<false>(f, row, y, x0, x1, rowTurbulence, paint);
}

}  // namespace

void CInterstellarGas::RenderRow(const Frame& f, std::uint8_t* row, int y, int x0, int x1)
{
    if (!f.inRange)
        return GasRowOfFrame(
            f, row, y, x0, x1,
            [](const Frame& e, double ny) {
                return [&e, ny](double nx) { return e.addNoise ? e.noise->Turbulence({nx, ny}, e.size) : 0.0; };
            },
            [](const Frame& e, std::uint8_t* p, double a) { BlendPixel(p, e.colour, a); });
    GasRowOfFrame(
        f, row, y, x0, x1,
        [](const Frame& e, double ny) {
            return [&e, line = e.noise->RowInRange(ny, e.terms)](double nx) mutable {
                return e.noise->TurbulenceOnRow(nx, line);
            };
        },
        [](const Frame& e, std::uint8_t* p, double a) { BlendPixelInRange(p, e.channels, a); });
}

void CInterstellarGas::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    const Frame f = MakeFrame(image, rect);
    RenderScanRows(image, f.ellipse.scan, showProgress,
                   [&f](int y, std::uint8_t* row, int x0, int x1) { RenderRow(f, row, y, x0, x1); });
}
