/*
 * Works out which source pixels each client column and row spans, fills scratch row by row from
 * them, then paints it in one call. A row is made in the cheapest way that fits: copied from the
 * row above when both span the same source rows, looked up when one source pixel serves each
 * client pixel, and averaged otherwise.
 */
#include "view/ScaledPicturePainter.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/ImageBuffer.h"

namespace {

// The source pixels one client pixel spans along an axis.
struct CSpan {
    int first = 0;
    int count = 1;
    friend bool operator==(const CSpan&, const CSpan&) = default;
};

std::vector<CSpan> Spans(int from, int count, double scale, int limit)
{
    std::vector<CSpan> spans(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // At scale 0.75 client pixels 0, 1 and 2 begin at source pixels 0, 1 and 2 and end before
        // 1, 2 and 4, so the third spans two.
        int first = std::clamp(int(std::floor((from + i) / scale)), 0, limit - 1);
        // At scale 2 the end for client pixel 0 floors to 0 and is lifted to 1, so no span is
        // empty. As first is at most limit - 1, the bounds of this clamp stay in order.
        int end = std::clamp(int(std::floor((from + i + 1) / scale)), first + 1, limit);
        spans[std::size_t(i)] = {first, end - first};
    }
    return spans;
}

QRgb Average(const CImageBuffer& source, const CSpan& row, const CSpan& column)
{
    unsigned sum[3] = {0, 0, 0};
    for (int y = row.first; y < row.first + row.count; ++y) {
        const std::uint8_t* pixel = source.Row(source.Height() - 1 - y) + std::size_t(column.first) * 3;
        for (int x = 0; x < column.count; ++x, pixel += 3)
            for (int c = 0; c < 3; ++c)
                sum[c] += pixel[c];
    }
    const unsigned count = unsigned(row.count * column.count);
    auto mean = [&](int c) { return int((sum[c] + count / 2) / count); };
    // The buffer's bytes run blue, green, red, while qRgb takes red first.
    return qRgb(mean(2), mean(1), mean(0));
}

}  // namespace

void DrawScaledPicture(QPainter& painter, const QRect& client, const CImageBuffer& source, double scale,
                       QPoint scroll, QImage& scratch)
{
    if (source.IsEmpty() || client.isEmpty())
        return;
    const std::vector<CSpan> columns = Spans(client.left() + scroll.x(), client.width(), scale, source.Width());
    const std::vector<CSpan> rows = Spans(client.top() + scroll.y(), client.height(), scale, source.Height());
    // scratch only grows, so that repaints of changing size do not allocate each time.
    if (scratch.width() < client.width() || scratch.height() < client.height())
        scratch = QImage(std::max(client.width(), scratch.width()), std::max(client.height(), scratch.height()),
                         QImage::Format_RGB32);
    const bool oneColumn = std::all_of(columns.begin(), columns.end(), [](const CSpan& s) { return s.count == 1; });
    for (int y = 0; y < client.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(scratch.scanLine(y));
        if (y > 0 && rows[std::size_t(y)] == rows[std::size_t(y) - 1]) {  // a magnified row repeats
            std::memcpy(out, scratch.constScanLine(y - 1), std::size_t(client.width()) * sizeof(QRgb));
            continue;
        }
        const CSpan& row = rows[std::size_t(y)];
        if (oneColumn && row.count == 1) {
            const std::uint8_t* line = source.Row(source.Height() - 1 - row.first);
            for (int x = 0; x < client.width(); ++x) {
                const std::uint8_t* pixel = line + std::size_t(columns[std::size_t(x)].first) * 3;
                out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
            continue;
        }
        for (int x = 0; x < client.width(); ++x)
            out[x] = Average(source, row, columns[std::size_t(x)]);
    }
    // Only the client's part is taken, since scratch may be larger and hold pixels of an earlier
    // call beyond it.
    painter.drawImage(client.topLeft(), scratch, QRect(QPoint(0, 0), client.size()));
}
