/*
 * Filters rows for PNG encoding and undoes the filtering when decoding. Filter writes each
 * permitted candidate into its own slot of one shared buffer, costs them and returns a pointer to
 * the cheapest. Unfilter keeps no state and rebuilds a row in place, so rows that refer to the one
 * above must be undone from top to bottom. All byte arithmetic wraps modulo 256, which makes the
 * two exact inverses.
 */
#include "image/PngRowFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFilterTypes = 5;  // none, sub, up, average, Paeth
constexpr int kRowAloneTypes = 2;  // none and sub look at no other row

// Picks whichever of left (a), above (b) and above-left (c) is nearest to a + b - c, ties going in
// that order. For 10, 20, 12 the estimate is 18, the distances are 8, 2 and 6, and the result is
// 20.
std::uint8_t Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The sum of the bytes' magnitudes as signed values: how far a filter
// brought the row towards zeros, which deflate codes shortest.
std::uint64_t Cost(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t sum = 0;
    // A byte of 255 stands for -1 and costs 1; 128 costs the most, 128.
    for (std::size_t i = 0; i < count; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256u - bytes[i];
    return sum;
}

}  // namespace

CPngRowFilter::CPngRowFilter(std::size_t rowBytes, int bytesPerPixel)
    : m_rowBytes(rowBytes), m_bpp(bytesPerPixel), m_candidates(std::size_t(kFilterTypes) * (rowBytes + 1))
{
}

const std::uint8_t* CPngRowFilter::Filter(const std::uint8_t* row, const std::uint8_t* above)
{
    // The minimum keeps the copy of the first pixel within a row shorter than one pixel.
    const std::size_t n = m_rowBytes, bpp = std::min<std::size_t>(std::size_t(m_bpp), n);
    std::uint8_t* none = Candidate(0) + 1;
    std::uint8_t* sub = Candidate(1) + 1;
    std::memcpy(none, row, n);
    std::memcpy(sub, row, bpp);
    for (std::size_t i = bpp; i < n; ++i)
        sub[i] = std::uint8_t(row[i] - row[i - bpp]);
    if (above) {
        std::uint8_t* vertical = Candidate(2) + 1;
        std::uint8_t* average = Candidate(3) + 1;
        std::uint8_t* paeth = Candidate(4) + 1;
        for (std::size_t i = 0; i < n; ++i)
            vertical[i] = std::uint8_t(row[i] - above[i]);
        for (std::size_t i = 0; i < bpp; ++i) {
            average[i] = std::uint8_t(row[i] - (above[i] >> 1));
            paeth[i] = std::uint8_t(row[i] - above[i]);  // Paeth of (0, b, 0) is b
        }
        for (std::size_t i = bpp; i < n; ++i) {
            // The sum is wider than a byte, so the carry survives: 200 and 100 average to 150.
            average[i] = std::uint8_t(row[i] - ((unsigned(row[i - bpp]) + above[i]) >> 1));
            paeth[i] = std::uint8_t(row[i] - Paeth(row[i - bpp], above[i], above[i - bpp]));
        }
    }
    int best = 0;
    std::uint64_t bestCost = 0;
    for (int type = 0; type < (above ? kFilterTypes : kRowAloneTypes); ++type) {
        std::uint8_t* candidate = Candidate(type);
        candidate[0] = std::uint8_t(type);
        const std::uint64_t cost = Cost(candidate + 1, n);
        // Type 0 sets the first cost; the strict comparison then leaves ties with the lower type.
        if (type == 0 || cost < bestCost) {
            best = type;
            bestCost = cost;
        }
    }
    return Candidate(best);
}

bool CPngRowFilter::Unfilter(std::uint8_t* filtered, const std::uint8_t* above, std::size_t rowBytes,
                             int bytesPerPixel)
{
    const std::uint8_t type = filtered[0];
    std::uint8_t* row = filtered + 1;
    const std::size_t n = rowBytes, bpp = std::min<std::size_t>(std::size_t(bytesPerPixel), n);
    // Checked before any byte changes, so a refused row is left as it was.
    if (type >= kFilterTypes)
        return false;
    if (type == 1) {
        // Must run left to right: the byte one pixel back has to be restored already.
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + row[i - bpp]);
    } else if (type >= 2 && above) {
        // The row above must already be unfiltered, since the filter was computed from original
        // bytes.
        if (type == 2) {
            for (std::size_t i = 0; i < n; ++i)
                row[i] = std::uint8_t(row[i] + above[i]);
        } else if (type == 3) {
            for (std::size_t i = 0; i < bpp; ++i)
                row[i] = std::uint8_t(row[i] + (above[i] >> 1));
            for (std::size_t i = bpp; i < n; ++i)
                row[i] = std::uint8_t(row[i] + ((unsigned(row[i - bpp]) + above[i]) >> 1));
        } else {
            for (std::size_t i = 0; i < bpp; ++i)
                row[i] = std::uint8_t(row[i] + above[i]);
            for (std::size_t i = bpp; i < n; ++i)
                row[i] = std::uint8_t(row[i] + Paeth(row[i - bpp], above[i], above[i - bpp]));
        }
    } else if (type >= 3) {
        // Over a row of zeros: the average is half the left byte, Paeth the left byte.
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + (type == 3 ? row[i - bpp] >> 1 : row[i - bpp]));
    }
    // Type 0, and type 2 without a row above, arrive here with their bytes unchanged.
    return true;
}
