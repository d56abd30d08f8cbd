#include "view/ViewMapping.h"

#include <algorithm>
#include <cmath>

CPixelPoint CViewMapping::ClientToImage(QPoint client) const
{
    return {int(std::floor((client.x() + m_scroll.x()) / m_dZoom)),
            int(std::floor((client.y() + m_scroll.y()) / m_dZoom))};
}

int CViewMapping::ToContent(int coordinate) const
{
    return int(std::ceil(coordinate * m_dZoom));
}

QPoint CViewMapping::ImageToClient(CPixelPoint image) const
{
    return QPoint(ToContent(image.x), ToContent(image.y)) - m_scroll;
}

QRect CViewMapping::ImageToClient(const CPixelRect& rect) const
{
    QPoint topLeft = ImageToClient(CPixelPoint{rect.left, rect.top});
    QPoint bottomRight = ImageToClient(CPixelPoint{rect.right, rect.bottom});
    return QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()));
}

QSize CViewMapping::ContentSize(int width, int height) const
{
    return QSize(ToContent(width), ToContent(height));
}

namespace {

// Powers of two from the range's bottom up; a zoom this close to one counts
// as that power (Fit's quotients are not exact).
constexpr double kSameZoom = 1e-9;

}  // namespace

double CViewMapping::NextZoomIn(double zoom)
{
    for (double step = kMinZoom; step <= kMaxZoom; step *= 2)
        if (step > zoom * (1 + kSameZoom))
            return step;
    return kMaxZoom;
}

double CViewMapping::NextZoomOut(double zoom)
{
    for (double step = kMaxZoom; step >= kMinZoom; step /= 2)
        if (step < zoom * (1 - kSameZoom))
            return step;
    return kMinZoom;
}

double CViewMapping::FitZoom(QSize picture, QSize room)
{
    if (picture.isEmpty() || room.isEmpty())
        return 1;
    double zoom = std::min(double(room.width()) / picture.width(), double(room.height()) / picture.height());
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // A quotient rounded up would make the zoomed picture a pixel too large
    // and bring the scroll bars that Fit is meant to avoid.
    auto tooLarge = [&](double z) {
        QSize content = CViewMapping(z, QPoint()).ContentSize(picture.width(), picture.height());
        return content.width() > room.width() || content.height() > room.height();
    };
    while (zoom > kMinZoom && tooLarge(zoom))
        zoom = std::max(kMinZoom, std::nextafter(zoom, 0.0));
    return zoom;
}
