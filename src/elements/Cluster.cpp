#include "elements/Cluster.h"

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
    m_bClusterDefaults = true;
    CCluster::SetBuiltinDefaults();
}

void CCluster::SetBuiltinDefaults()
{
    m_dDensity = 0.1;
    m_dBrightness = 0.4;
    m_dLargeStars = 0.08;
    m_dRotation = 0.0;
    m_bClearsSelection = true;
}

void CCluster::DrawOutline(COutlinePainter& painter, const CPixelRect& rect)
{
    DrawEllipseAndCross(painter, rect);
}

void CCluster::Render(CImageBuffer& image, const CPixelRect& rect, const CImageBuffer*, bool showProgress)
{
    CPixelRect r = rect;
    image.FlipRect(r);
    CGaussianRandom brightness(kBrightnessMean, kBrightnessSigma);
    double hue, saturation, lightness;
    CColor(m_crColor, true).ToHLS(hue, saturation, lightness);

    const int hw = r.Width() / 2, hh = r.Height() / 2;
    CGaussianRandom gx(0.0, hw * 0.25), gy(0.0, hh * 0.25);
    const int cx = (r.right + r.left) / 2, cy = (r.top + r.bottom) / 2;
    const int count = SaturatingTrunc(double(r.Height()) * double(r.Width()) * m_dDensity);
    const double theta = m_dRotation * kDegreesToRadians;
    const double c = std::cos(theta), s = std::sin(theta);

    if (showProgress)
        m_progress.Begin(count);
    for (int i = 0; i < count && !g_bCancelRender; ++i) {
        double oy = gy.Sample();
        double ox = gx.Sample();
        int x = cx + int(ox * c - s * oy);
        int y = cy + int(ox * s + c * oy);
        if (!image.IsInside(x, y))
            continue;
        DrawRandomStar(image, x, y, brightness, hue, saturation);
        if (showProgress) {
            m_progress.Step(i);
            PumpWaitingMessages();
        }
    }
    if (showProgress)
        m_progress.End();
}
