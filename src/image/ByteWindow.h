#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// A forward-only view of a stream of bytes through a buffer of bounded size,
// for a decoder that looks at a few bytes at a time: a large file is then
// read as it is consumed instead of whole beside its picture. A window over
// bytes already in memory reads nothing.
class CByteWindow {
public:
    // Reads size bytes from offset into out; false when it cannot.
    using Source = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

    // Over bytes in memory, which must outlive the window.
    explicit CByteWindow(std::span<const std::uint8_t> bytes);
    // Over the size bytes that source reads from offset 0 on, through
    // buffer, which must outlive the window and be no smaller than the
    // largest Peek.
    CByteWindow(std::uint64_t size, Source source, std::span<std::uint8_t> buffer);

    // The next min(count, Remaining()) bytes, contiguous; fewer only once
    // the source has failed.
    std::span<const std::uint8_t> Peek(std::size_t count)
    {
        if (m_nEnd - m_nPos < count && m_nStreamed < m_nSize)
            Refill();
        return {m_pData + m_nPos, count < m_nEnd - m_nPos ? count : m_nEnd - m_nPos};
    }
    // Moves on by count bytes, at most the last Peek's.
    void Skip(std::size_t count) { m_nPos += count; }
    // Whether the source failed: the stream then ends early.
    bool Failed() const { return m_bFailed; }

private:
    void Refill();

    Source m_source;
    std::span<std::uint8_t> m_buffer;
    const std::uint8_t* m_pData;
    std::size_t m_nPos = 0;
    std::size_t m_nEnd;               // m_pData[m_nPos, m_nEnd) is at hand
    std::uint64_t m_nSize;            // of the whole stream
    std::uint64_t m_nStreamed;        // taken from the source so far
    bool m_bFailed = false;
};
