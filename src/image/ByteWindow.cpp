/*
 * Carries unconsumed bytes to the front of the buffer and tops it up from the source, so that Peek
 * can return one contiguous run.
 */
#include "image/ByteWindow.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Streamed equals size from the start, so Peek never calls Refill, which has no source here.
CByteWindow::CByteWindow(std::span<const std::uint8_t> bytes)
    : m_pData(bytes.data()), m_nEnd(bytes.size()), m_nSize(bytes.size()), m_nStreamed(bytes.size())
{
}

CByteWindow::CByteWindow(std::uint64_t size, Source source, std::span<std::uint8_t> buffer)
    : m_source(std::move(source)), m_buffer(buffer), m_pData(buffer.data()), m_nEnd(0), m_nSize(size),
      m_nStreamed(0)
{
}

// Keeps the bytes not yet consumed and fills the rest of the buffer behind
// them.
void CByteWindow::Refill()
{
    if (m_bFailed)
        return;
    const std::size_t kept = m_nEnd - m_nPos;
    std::memmove(m_buffer.data(), m_buffer.data() + m_nPos, kept);
    const std::size_t more = std::size_t(std::min<std::uint64_t>(m_buffer.size() - kept, m_nSize - m_nStreamed));
    // Set before the source runs, so the kept bytes stay readable if it fails.
    m_nPos = 0;
    m_nEnd = kept;
    if (!m_source(m_nStreamed, m_buffer.data() + kept, more)) {
        m_bFailed = true;
        return;
    }
    m_nStreamed += more;
    m_nEnd += more;
}
