#include "elements/Cluster.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "elements/Color.h"
#include "elements/GaussianRandom.h"
#include "elements/Truncate.h"
#include "host/RenderHost.h"

CCluster::CCluster()
{
    m_strSection = "Cluster";
    m_nCursorId = 133;
    m_nCaptionStringId = 1;
    SetBuiltinDefaults();
}

namespace {

// The cluster's own defaults of the star field's parameters.
struct CClusterDefault {
    CElementMember member;
    double builtin;
};
constexpr std::array<CClusterDefault, 3> kClusterDefaults = {{
    {ElementMember(&CStarField::m_dDensity), 0.1},
    {ElementMember(&CStarField::m_dBrightness), 0.4},
    {ElementMember(&CStarField::m_dLargeStars), 0.08},
}};

}  // namespace

double CCluster::BuiltinDefault(const CElementParameter& parameter) const
{
    for (const CClusterDefault& d : kClusterDefaults)
        if (d.member == parameter.member)
            return d.builtin;
    return parameter.builtin;
}

// "Default properties" leaves the cluster's colour as it is; the star field
// constructor's clears-selection FALSE is undone here.
void CCluster::SetBuiltinDefaults()
{
    const std::uint32_t colour = m_crColor;
    CDesignElement::SetBuiltinDefaults();
    m_crColor = colour;
    m_bClearsSelection = true;
}

void CCluster::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

namespace {

// centre + trunc(offset), or a place just outside the picture where that lies
// further out: a cluster over a huge rectangle can throw stars beyond the
// int range, and a large star reaches two pixels from its place.
int StarPosition(int centre, double offset, int size)
{
    const double p = double(centre) + std::trunc(offset);
    if (!(p >= -4.0))
        return -4;
    return p > size + 4.0 ? size + 4 : int(p);
}

}  // namespace

void CCluster::GetBounds(CPixelRect& rect) const
{
    CPixelRect reach = MirrorRows(rect);  // the render's geometry, in buffer rows
    const double sx = (reach.Width() / 2) * 0.25, sy = (reach.Height() / 2) * 0.25;
    const double theta = m_dRotation * kDegreesToRadians;
    const double c = std::fabs(std::cos(theta)), s = std::fabs(std::sin(theta));
    // One pixel more for the rounding of the turned offsets, which are
    // truncated toward the centre.
    const double rx = CGaussianRandom::kReach * (sx * c + sy * s) + 1.0, ry = CGaussianRandom::kReach * (sx * s + sy * c) + 1.0;
    const int cx = FloorCentre(reach.left, reach.right), cy = FloorCentre(reach.top, reach.bottom);
    // A large star covers columns x - 1 to x + 2 and rows y to y + 2.
    // Limited to 2^30 pixels from the picture, which no undo copy reaches,
    // so that mirroring cannot overflow.
    auto side = [](double v) { return std::clamp(SaturatingTrunc(v), -(1 << 30), 1 << 30); };
    reach = CPixelRect(side(cx - rx - 1.0), side(cy - ry), side(cx + rx + 3.0), side(cy + ry + 3.0));
    CStarField::GetBounds(rect);
    if (!reach.IsEmpty())
        rect.Union(rect, MirrorRows(reach));
}

void CCluster::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    CPixelRect r = rect;
    image.ToBufferRows(r);
    CGaussianRandom brightness(kBrightnessMean, kBrightnessSigma);
    double hue, saturation, lightness;
    CColor(m_crColor, true).ToHLS(hue, saturation, lightness);

    const int hw = r.Width() / 2, hh = r.Height() / 2;
    CGaussianRandom gx(0.0, hw * 0.25), gy(0.0, hh * 0.25);
    const int cx = FloorCentre(r.left, r.right), cy = FloorCentre(r.top, r.bottom);
    const int count = StarCount(r);
    const double theta = m_dRotation * kDegreesToRadians;
    const double c = std::cos(theta), s = std::sin(theta);

    if (showProgress)
        m_progress.Begin(count);
    for (int i = 0; i < count && !g_bCancelRender; ++i) {
        double oy = gy.Sample();
        double ox = gx.Sample();
        const int x = StarPosition(cx, ox * c - s * oy, image.Width());
        const int y = StarPosition(cy, ox * s + c * oy, image.Height());
        // Every star draws its numbers, also one that lands outside the
        // picture: the stars then do not depend on where the picture ends,
        // and a placement shows the stars of its preview, whose picture is
        // only the rectangle.
        DrawRandomStar(image, x, y, brightness, hue, saturation);
        if (showProgress) {
            m_progress.Step(i);
            PumpWaitingMessages();
        }
    }
    if (showProgress)
        m_progress.End();
}
