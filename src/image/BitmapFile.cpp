/*
 * Opens a bitmap file, parses its head and then delivers the pixel data in one of three ways:
 * whole in memory, in bands of rows, or through a refillable window. Open and ReadHead must
 * succeed first, because the later steps rely on the descriptor, the file size and the format they
 * set up. The size is taken once at opening and bounds what is read afterwards. File access goes
 * through ReadAt, which uses explicit offsets, so no step depends on where an earlier one stopped.
 */
#include "image/BitmapFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "image/BitmapInfoHeader.h"
#include "image/ByteWindow.h"
#include "image/CheckedSize.h"

// Also closes a descriptor that Open obtained but then rejected, since Open leaves it in m_fd on
// failure.
CBitmapFile::~CBitmapFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

BmpReadResult CBitmapFile::Read(const std::string& path, CBitmapFormat& format)
{
    BmpReadResult result = Open(path);
    if (result == BmpReadResult::kOk)
        result = ReadHead(format);
    if (result == BmpReadResult::kOk)
        result = ReadData(format);
    return result;
}

BmpReadResult CBitmapFile::ReadHeaders(const std::string& path, CBitmapFormat& format)
{
    BmpReadResult result = Open(path);
    return result == BmpReadResult::kOk ? ReadHead(format) : result;
}

BmpReadResult CBitmapFile::ReadRowBands(const CBitmapFormat& format, std::size_t bandBytes,
                                        const std::function<void(int, std::span<const std::uint8_t>)>& band)
{
    const std::uint64_t offset = DataStart(format), size = DataSize(format);
    const BmpReadResult result = CheckData(format);
    if (result != BmpReadResult::kOk)
        return result;
    std::uint32_t stride = 0;
    RowStride(format.Width(), format.BitCount(), stride);  // fits: ParseHead bounded the picture
    // At least one row, even when bandBytes is below the stride, and never more than the picture
    // has: a stride of 12 and 100 bytes give 8 rows.
    const int bandRows = int(std::clamp<std::uint64_t>(bandBytes / stride, 1, std::uint64_t(format.Height())));
    std::unique_ptr<std::uint8_t[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(stride) * std::size_t(bandRows));
    } catch (const std::bad_alloc&) {
        return BmpReadResult::kOutOfMemory;
    }
    // Stops at the end of the data as well as of the picture, so a truncated file gets fewer
    // calls, and one without pixel data gets none and still returns kOk if CheckData let it
    // through.
    for (int row = 0; row < format.Height() && std::uint64_t(row) * stride < size; row += bandRows) {
        const std::uint64_t start = std::uint64_t(row) * stride;
        // With a stride of 12, bands of 4 rows and 100 bytes of data, the bands are 48, 48 and 4
        // bytes long.
        const std::size_t bytes = std::size_t(std::min(std::uint64_t(stride) * std::uint64_t(bandRows), size - start));
        // A failure here can come after earlier bands were handed over, so the caller may be left
        // with a partly decoded picture.
        if (!ReadAt(offset + start, buffer.get(), bytes))
            return BmpReadResult::kCannotOpen;
        // The next band overwrites the same buffer, so the callback must not keep the span.
        band(row, std::span<const std::uint8_t>(buffer.get(), bytes));
    }
    return BmpReadResult::kOk;
}

BmpReadResult CBitmapFile::ReadStream(const CBitmapFormat& format, std::size_t bufferBytes,
                                      const std::function<void(CByteWindow&)>& decode)
{
    const std::uint64_t offset = DataStart(format), size = DataSize(format);
    const BmpReadResult result = CheckData(format);
    if (result != BmpReadResult::kOk)
        return result;
    // A stream that fits is read whole, as no Peek can then want more.
    const std::size_t bytes = std::size_t(std::min<std::uint64_t>(bufferBytes, size));
    std::unique_ptr<std::uint8_t[]> buffer;
    try {
        buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
    } catch (const std::bad_alloc&) {
        return BmpReadResult::kOutOfMemory;
    }
    // The window works in offsets from the start of the pixel data, and the reader adds the file
    // offset. It refers to this function's locals, so decode must not hold on to it after
    // returning.
    CByteWindow window(
        size, [&](std::uint64_t at, std::uint8_t* out, std::size_t n) { return ReadAt(offset + at, out, n); },
        {buffer.get(), bytes});
    // decode returns nothing, so a read error inside it is known only from the window's Failed()
    // afterwards.
    decode(window);
    return window.Failed() ? BmpReadResult::kCannotOpen : BmpReadResult::kOk;
}

BmpReadResult CBitmapFile::CheckData(const CBitmapFormat& format) const
{
    return format.CheckDataSize(DataSize(format));
}

std::uint64_t CBitmapFile::DataStart(const CBitmapFormat& format) const
{
    return kBitmapFileHeaderSize + format.DataOffset();  // within the file: ParseHead checked
}

std::uint64_t CBitmapFile::DataSize(const CBitmapFormat& format) const
{
    // The subtraction cannot wrap, as the format was parsed against this file's size. For a
    // 1000-byte file with pixels at 54 and a 10 x 10 picture of 24 bits, 946 bytes remain but only
    // 32 * 10 = 320 are used.
    return std::min(m_nFileSize - DataStart(format), format.DataBound());
}

BmpReadResult CBitmapFile::Open(const std::string& path)
{
    // Without O_NONBLOCK, opening a pipe that no one writes to waits forever.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info;
    // The check is made on the open descriptor rather than the path, so the file examined is the
    // one that is read.
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
        return BmpReadResult::kCannotOpen;
    // Non-blocking was wanted for the open only; reads should wait for the disk.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return BmpReadResult::kCannotOpen;
    m_nFileSize = std::uint64_t(info.st_size);
    return BmpReadResult::kOk;
}

// The file header ("BM", the file size, two reserved words and the offset of
// the pixel data, none of which the reader relies on), the info header and
// the colour table.
BmpReadResult CBitmapFile::ReadHead(CBitmapFormat& format)
{
    const std::uint64_t headSize = kBitmapFileHeaderSize + CBitmapFormat::kMaxHeadBytes;
    m_head.resize(std::size_t(std::min(m_nFileSize, headSize)));
    if (!ReadAt(0, m_head.data(), m_head.size()))
        return BmpReadResult::kCannotOpen;
    // The length test must come first: it guards the two byte reads here and the subtraction of
    // the header size below.
    if (m_head.size() < kBitmapFileHeaderSize || m_head[0] != 'B' || m_head[1] != 'M')
        return BmpReadResult::kRefused;
    const std::span<const std::uint8_t> dibHead = std::span(m_head).subspan(kBitmapFileHeaderSize);
    // The bytes at hand and the full size after the file header are passed separately, since a
    // colour table may claim more entries than are read but must still end within the file.
    return CBitmapFormat::ParseHead(dibHead, m_nFileSize - kBitmapFileHeaderSize, format);
}

BmpReadResult CBitmapFile::ReadData(CBitmapFormat& format)
{
    const std::uint64_t offset = DataStart(format);
    const std::size_t size = std::size_t(DataSize(format));
    try {
        m_pData = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    } catch (const std::bad_alloc&) {
        return BmpReadResult::kOutOfMemory;
    }
    if (!ReadAt(offset, m_pData.get(), size))
        return BmpReadResult::kCannotOpen;
    // The format only refers to m_pData, so this object must outlive its use, and another ReadData
    // would free the bytes under it.
    return format.SetData(std::span(m_pData.get(), size));
}

// False when the file fails or ends before size bytes: it changed since it
// was opened.
bool CBitmapFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t size)
{
    // Counted before reading, so a failed read still adds its full size.
    m_nBytesRead += size;
    while (size > 0) {
        const ssize_t n = ::pread(m_fd, out, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended early. Short reads are not failures: the loop goes on from
        // where they stopped.
        if (n <= 0)
            return false;
        out += n;
        offset += std::uint64_t(n);
        size -= std::size_t(n);
    }
    return true;
}
