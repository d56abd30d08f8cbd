/*
 * Keeps a copy of the picture averaged down by a power of two and recomputes only the blocks that
 * changes touched. Invalidate merely collects rectangles; At does the work, rebuilding the copy
 * when the level or the picture's size differs and otherwise reducing what was collected. A
 * different picture of the same size goes unnoticed by At, so Free or Invalidate must be called
 * first. The pointer At returns is to a member that later calls rewrite.
 */
#include "view/ReducedPicture.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

// Changes collected beyond this many are merged into one rectangle.
constexpr std::size_t kMaxDirty = 64;
// Reductions of fewer picture pixels run on the calling thread alone.
constexpr std::int64_t kPixelsPerThread = std::int64_t(1) << 22;

}  // namespace

int CReducedPicture::LevelFor(double zoom)
{
    int level = 0;
    // Zoom 0.3 gives 0.6 and then 1.2, so it stops at level 1; zoom 0.25 gives 0.5, 1.0 and 2.0
    // and stops at level 2.
    while (level < kMaxLevel && zoom * double(2 << level) <= 1.0)
        ++level;
    return level;
}

const CImageBuffer* CReducedPicture::At(const CImageBuffer& picture, int level)
{
    const int block = 1 << level;
    if (level != m_nLevel || picture.Width() != m_nWidth || picture.Height() != m_nHeight || m_reduced.IsEmpty()) {
        Free();
        // Rounded up: at level 1 a picture 101 wide gets 51 columns, the last standing for a
        // single picture column.
        if (!m_reduced.Create((picture.Width() + block - 1) / block, (picture.Height() + block - 1) / block))
            return nullptr;
        // Set before Reduce, which reads the level and size from these members. After a failed
        // Create the level stays 0, so the next call tries again.
        m_nLevel = level;
        m_nWidth = picture.Width();
        m_nHeight = picture.Height();
        Reduce(picture, CPixelRect(0, 0, m_reduced.Width(), m_reduced.Height()));
    }
    for (const CPixelRect& changed : std::exchange(m_dirty, {})) {
        CPixelRect inside;
        if (!inside.Intersect(changed, CPixelRect(0, 0, m_nWidth, m_nHeight)))
            continue;
        // Left and top round down, right and bottom up, so that partly touched blocks are
        // included: at level 2, picture columns 5 to 8 (right is 9) give reduced columns 1 and 2.
        Reduce(picture, CPixelRect(inside.left >> level, inside.top >> level, (inside.right + block - 1) >> level,
                                   (inside.bottom + block - 1) >> level));
    }
    return &m_reduced;
}

void CReducedPicture::Invalidate(const CPixelRect& rect)
{
    if (m_reduced.IsEmpty() || rect.IsEmpty())
        return;
    m_dirty.push_back(rect);
    if (m_dirty.size() > kMaxDirty) {
        CPixelRect all;
        for (const CPixelRect& r : m_dirty)
            all.Union(all, r);
        m_dirty.assign(1, all);
    }
}

void CReducedPicture::Free()
{
    m_reduced.Free();
    m_dirty.clear();
    m_nLevel = 0;
    m_nWidth = m_nHeight = 0;
}

// A whole level of a large picture reads every picture pixel once; bands of
// rows go to several threads, each writing rows of its own.
void CReducedPicture::Reduce(const CImageBuffer& picture, const CPixelRect& rect)
{
    // The shift turns reduced pixels into picture pixels: 2000 x 1500 at level 1 is 12,000,000,
    // enough for two threads. hardware_concurrency may return 0, hence the floor of 1.
    std::int64_t pixels = std::int64_t(rect.Width()) * rect.Height() << (2 * m_nLevel);
    int threads = int(std::clamp<std::int64_t>(pixels / kPixelsPerThread, 1,
                                               std::max(1u, std::min(8u, std::thread::hardware_concurrency()))));
    threads = std::min(threads, rect.Height());
    if (threads <= 1) {
        ReduceRows(picture, rect, rect.top, rect.bottom);
        return;
    }
    std::vector<std::thread> workers;
    // Each band ends where the next begins: 10 rows on 3 threads split into 3, 3 and 4. The first
    // is left to the calling thread.
    for (int i = 1; i < threads; ++i)
        workers.emplace_back([&, i] {
            ReduceRows(picture, rect, rect.top + rect.Height() * i / threads,
                       rect.top + rect.Height() * (i + 1) / threads);
        });
    ReduceRows(picture, rect, rect.top, rect.top + rect.Height() / threads);
    // The workers hold references to this call's arguments, so they must end before it returns.
    for (std::thread& worker : workers)
        worker.join();
}

void CReducedPicture::ReduceRows(const CImageBuffer& picture, const CPixelRect& rect, int top, int bottom)
{
    const int level = m_nLevel, block = 1 << level;
    const int x0 = rect.left * block, x1 = std::min(rect.right * block, m_nWidth);
    std::vector<std::uint32_t> sums(std::size_t(rect.Width()) * 3);
    for (int j = top; j < bottom; ++j) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = j * block, y1 = std::min(y0 + block, m_nHeight);
        for (int y = y0; y < y1; ++y) {  // buffer rows count from the bottom
            const std::uint8_t* row = picture.Row(m_nHeight - 1 - y);
            for (int x = x0; x < x1; ++x) {
                std::uint32_t* sum = &sums[std::size_t((x >> level) - rect.left) * 3];
                const std::uint8_t* pixel = row + std::size_t(x) * 3;
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
            }
        }
        std::uint8_t* out = m_reduced.Row(m_reduced.Height() - 1 - j) + std::size_t(rect.left) * 3;
        for (int i = 0; i < rect.Width(); ++i) {
            const int left = (rect.left + i) * block;
            // Blocks at the right and bottom edges hold fewer pixels, so the divisor is what was
            // really summed; adding half of it rounds to the nearest value.
            const std::uint32_t count = std::uint32_t(std::min(left + block, m_nWidth) - left) * (y1 - y0);
            for (int c = 0; c < 3; ++c)
                out[i * 3 + c] = std::uint8_t((sums[std::size_t(i) * 3 + c] + count / 2) / count);
        }
    }
}
