#include "image/ImageResampler.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <pixman.h>
#include <vector>

#include "image/ImageBuffer.h"
#include "image/ParallelRows.h"

namespace {

// Columns composited under one transform: pixman's 16.16 scale is not
// exact, and its error grows along a run, so each run starts afresh from an
// exactly placed first pixel (at most 1/256 of a source pixel off at its end).
constexpr int kRunColumns = 512;
// Lanczos-3 reaches three source pixels to each side.
constexpr int kFilterReach = 4;
constexpr int kSubsampleBits = 5;
// Output rows whose source pixels are converted for pixman at a time.
constexpr int kBandRows = 256;

struct PixmanImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanImageDeleter>;

struct FilterDeleter {
    void operator()(pixman_fixed_t* params) const { std::free(params); }
};

// Where the pixels of a window of the enlarged picture come from. Rows are
// in memory order (bottom-up): a centred stretch of the whole picture is the
// same whichever way its rows count.
class CScaleMap {
public:
    CScaleMap(int sourceWidth, int sourceHeight, int width, int height, const CPixelRect& window)
        : m_scaleX(double(sourceWidth) / width),
          m_scaleY(double(sourceHeight) / height),
          m_nSourceWidth(sourceWidth),
          m_nSourceHeight(sourceHeight),
          m_nWidth(width),
          m_nHeight(height),
          m_nLeft(window.left),
          m_nBottomRow(height - window.bottom)
    {
    }

    // The source position of the centre of out's pixel (x, row), before any crop.
    double SourceX(int x) const { return (m_nLeft + x + 0.5) * m_scaleX; }
    double SourceY(int row) const { return (m_nBottomRow + row + 0.5) * m_scaleY; }
    // The source pixel nearest to that centre, in whole-number arithmetic so
    // that a centre on a pixel border always goes the same way.
    int NearestX(int x) const { return Nearest(m_nLeft + x, m_nSourceWidth, m_nWidth); }
    int NearestY(int row) const { return Nearest(m_nBottomRow + row, m_nSourceHeight, m_nHeight); }
    double ScaleX() const { return m_scaleX; }
    // The window's first column in the whole enlarged picture.
    int Left() const { return m_nLeft; }
    double ScaleY() const { return m_scaleY; }

private:
    static int Nearest(int index, int source, int scaled)
    {
        const std::int64_t n = (2 * std::int64_t(index) + 1) * source / (2 * std::int64_t(scaled));
        return int(std::clamp<std::int64_t>(n, 0, source - 1));
    }

    double m_scaleX, m_scaleY;
    int m_nSourceWidth, m_nSourceHeight, m_nWidth, m_nHeight;
    int m_nLeft, m_nBottomRow;
};

// A band of the source for pixman: premultiplied ARGB (pixman's own fast
// path, which keeps the filter's overshoot within 0 to 255), of the source
// columns and rows from left and bottom that the band's filter reaches.
struct CSourceBand {
    std::vector<std::uint32_t> argb;
    int left = 0, bottom = 0, width = 0, height = 0;
};

// Composites one row of out (memory order) into line, as premultiplied
// ARGB; false when pixman had no memory.
bool CompositeRow(CSourceBand& band, const CScaleMap& map, const pixman_fixed_t* filter, int filterValues,
                  int row, std::vector<std::uint32_t>& line)
{
    const int width = int(line.size());
    PixmanImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, band.width, band.height, band.argb.data(),
                                             band.width * 4));
    PixmanImage dst(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, 1, line.data(), width * 4));
    if (!src || !dst || !pixman_image_set_filter(src.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, filter, filterValues))
        return false;
    pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
    const pixman_fixed_t scaleX = pixman_double_to_fixed(map.ScaleX());
    const pixman_fixed_t scaleY = pixman_double_to_fixed(map.ScaleY());
    // pixman samples dest pixel i of a run at the transform of (i + 0.5, 0.5).
    const pixman_fixed_t y = pixman_double_to_fixed(map.SourceY(row) - band.bottom) - scaleY / 2;
    // Runs start at the same columns of the whole enlarged picture whatever
    // the window, so a window's pixels are exactly those of the whole.
    const int left = map.Left();
    for (int start = left - left % kRunColumns; start < left + width; start += kRunColumns) {
        const int first = std::max(start, left), end = std::min(start + kRunColumns, left + width);
        const pixman_fixed_t x = pixman_double_to_fixed(map.SourceX(start - left) - band.left) - scaleX / 2;
        pixman_transform_t transform = {{{scaleX, 0, x}, {0, scaleY, y}, {0, 0, pixman_fixed_1}}};
        if (!pixman_image_set_transform(src.get(), &transform))
            return false;
        pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, dst.get(), first - start, 0, 0, 0,
                                 first - left, 0, end - first, 1);
    }
    return true;
}

// The source pixels the rows [first, end) of out reach, through argb(bgr),
// which gives a pixel's premultiplied ARGB value.
template <typename Argb>
bool FillBand(const CImageBuffer& source, const CScaleMap& map, int outWidth, int first, int end, const Argb& argb,
              CSourceBand& band)
{
    band.left = std::max(0, int(std::floor(map.SourceX(0))) - kFilterReach);
    band.bottom = std::max(0, int(std::floor(map.SourceY(first))) - kFilterReach);
    band.width = std::min(source.Width(), int(std::ceil(map.SourceX(outWidth))) + kFilterReach) - band.left;
    band.height = std::min(source.Height(), int(std::ceil(map.SourceY(end))) + kFilterReach) - band.bottom;
    try {
        band.argb.resize(std::size_t(band.width) * std::size_t(band.height));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int y = 0; y < band.height; ++y) {
        const std::uint8_t* bgr = source.Row(band.bottom + y) + 3 * band.left;
        std::uint32_t* out = band.argb.data() + std::size_t(y) * band.width;
        for (int x = 0; x < band.width; ++x, bgr += 3)
            out[x] = argb(bgr);
    }
    return true;
}

// Fills out band by band, each band's rows shared among the cores;
// pixel(x, row, argb, bgr) writes the three bytes of one pixel from the
// filtered value.
template <typename Argb, typename Pixel>
bool ResampleRows(const CImageBuffer& source, const CScaleMap& map, CImageBuffer& out, const Argb& argb,
                  const Pixel& pixel)
{
    int filterValues = 0;
    const std::unique_ptr<pixman_fixed_t, FilterDeleter> filter(pixman_filter_create_separable_convolution(
        &filterValues, pixman_double_to_fixed(map.ScaleX()), pixman_double_to_fixed(map.ScaleY()),
        PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_LANCZOS3, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE,
        kSubsampleBits, kSubsampleBits));
    if (!filter)
        return false;
    std::atomic<bool> failed = false;
    const int width = out.Width();
    CSourceBand band;
    for (int first = 0; first < out.Height() && !failed; first += kBandRows) {
        const int end = std::min(out.Height(), first + kBandRows);
        if (!FillBand(source, map, width, first, end, argb, band))
            return false;
        CParallelRows::RenderRows(
            out, first, end,
            [&](int row, std::uint8_t* bytes) {
                thread_local std::vector<std::uint32_t> line;
                line.assign(std::size_t(width), 0);
                if (!CompositeRow(band, map, filter.get(), filterValues, row, line)) {
                    failed = true;
                    return;
                }
                for (int x = 0; x < width; ++x)
                    pixel(x, row, line[x], bytes + 3 * x);
            },
            {}, false);
    }
    return !failed;
}

bool WindowFits(int width, int height, const CPixelRect& window)
{
    return !window.IsEmpty() && window.left >= 0 && window.top >= 0 && window.right <= width &&
           window.bottom <= height;
}

std::uint32_t Opaque(const std::uint8_t* bgr)
{
    return 0xFF000000u | std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
}

std::uint8_t Unpremultiplied(std::uint32_t channel, std::uint32_t alpha)
{
    return std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

}  // namespace

bool CImageResampler::Resample(const CImageBuffer& source, int width, int height, const CPixelRect& window,
                               CImageBuffer& out)
{
    out.Free();
    if (source.IsEmpty() || !WindowFits(width, height, window) || !out.Create(window.Width(), window.Height()))
        return false;
    const CScaleMap map(source.Width(), source.Height(), width, height, window);
    const bool done = ResampleRows(source, map, out, Opaque, [](int, int, std::uint32_t argb, std::uint8_t* bgr) {
        bgr[0] = std::uint8_t(argb);
        bgr[1] = std::uint8_t(argb >> 8);
        bgr[2] = std::uint8_t(argb >> 16);
    });
    if (!done)
        out.Free();
    return done;
}

bool CImageResampler::ResampleKeyed(const CImageBuffer& source, int width, int height, const CPixelRect& window,
                                    std::uint32_t key, std::uint32_t tolerance, CImageBuffer& out)
{
    out.Free();
    if (source.IsEmpty() || !WindowFits(width, height, window) || !out.Create(window.Width(), window.Height()))
        return false;
    const CScaleMap map(source.Width(), source.Height(), width, height, window);
    const int keyRed = key & 0xFF, keyGreen = (key >> 8) & 0xFF, keyBlue = (key >> 16) & 0xFF;
    const int dRed = tolerance & 0xFF, dGreen = (tolerance >> 8) & 0xFF, dBlue = (tolerance >> 16) & 0xFF;
    auto leftOut = [&](const std::uint8_t* bgr) {
        return std::abs(bgr[2] - keyRed) <= dRed && std::abs(bgr[1] - keyGreen) <= dGreen &&
               std::abs(bgr[0] - keyBlue) <= dBlue;
    };
    // Left-out pixels weigh nothing in the filter.
    auto argb = [&](const std::uint8_t* bgr) { return leftOut(bgr) ? 0u : Opaque(bgr); };
    const bool done = ResampleRows(source, map, out, argb, [&](int x, int row, std::uint32_t value, std::uint8_t* bgr) {
        const std::uint8_t* nearest = source.Row(map.NearestY(row)) + 3 * map.NearestX(x);
        if (leftOut(nearest)) {
            bgr[0] = std::uint8_t(keyBlue), bgr[1] = std::uint8_t(keyGreen), bgr[2] = std::uint8_t(keyRed);
            return;
        }
        const std::uint32_t alpha = value >> 24;
        if (alpha == 0)
            std::copy(nearest, nearest + 3, bgr);
        else
            bgr[0] = Unpremultiplied(value & 0xFF, alpha), bgr[1] = Unpremultiplied((value >> 8) & 0xFF, alpha),
            bgr[2] = Unpremultiplied((value >> 16) & 0xFF, alpha);
        if (bgr[0] == keyBlue && bgr[1] == keyGreen && bgr[2] == keyRed)
            bgr[0] = std::uint8_t(keyBlue == 255 ? 254 : keyBlue + 1);
    });
    if (!done)
        out.Free();
    return done;
}
