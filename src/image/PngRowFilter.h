#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The filtering of one row of an 8-bit PNG picture before it is deflated:
// each of the five filters is tried and the one whose bytes, read as signed,
// have the smallest sum of magnitudes is kept (ties go to the simpler
// filter). A row's filtering depends only on the row and the one above it,
// so rows may be filtered in any order and on any thread, one filter each.
class CPngRowFilter {
public:
    // Rows of rowBytes bytes, bytesPerPixel (3 or 4) a pixel.
    CPngRowFilter(std::size_t rowBytes, int bytesPerPixel);

    // The filter type byte followed by the filtered row, valid until the
    // next call; above is the row above. Without one (null) only the filters
    // that look at the row alone are tried, so that the row can be unfiltered
    // without the rows before it: a reader may then start there.
    const std::uint8_t* Filter(const std::uint8_t* row, const std::uint8_t* above);
    // The bytes Filter gives: one more than a row.
    std::size_t FilteredBytes() const { return m_rowBytes + 1; }

    // Undoes the filter of a row in place: filtered is the type byte and the
    // rowBytes bytes after it, which become the row; above is the row above,
    // null for the first row of a picture. False for an unknown type.
    static bool Unfilter(std::uint8_t* filtered, const std::uint8_t* above, std::size_t rowBytes, int bytesPerPixel);

private:
    std::uint8_t* Candidate(int type) { return m_candidates.data() + std::size_t(type) * (m_rowBytes + 1); }

    std::size_t m_rowBytes;
    int m_bpp;
    std::vector<std::uint8_t> m_candidates;  // one filtered row for each filter type
};
