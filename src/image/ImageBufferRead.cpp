// Bitmap input of CImageBuffer: files and packed blocks share one decoder, and
// a picture reaches the buffer only once it has been decoded in full.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "image/BitmapDecoder.h"
#include "image/ImageBuffer.h"

namespace {

// The largest file worth reading: the biggest picture at 64 bits per pixel
// with a full colour table and room for the later headers.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(CImageBuffer::kMaxPixels) * 8 + (1 << 20);

BmpReadResult DecodeDib(std::span<const std::uint8_t> dib, CImageBuffer& image)
{
    CBitmapFormat format;
    BmpReadResult result = CBitmapFormat::Parse(dib, format);
    if (result != BmpReadResult::kOk)
        return result;
    CImageBuffer decoded;
    result = CBitmapDecoder(format).Decode(decoded);
    if (result == BmpReadResult::kOk)
        image.Swap(decoded);
    return result;
}

bool ReadAll(int fd, std::uint8_t* out, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::read(fd, out, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= std::size_t(n);
    }
    return true;
}

// The whole file; not zeroed first, as every byte is read over.
struct CFileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
};

BmpReadResult ReadFile(const std::string& path, CFileBytes& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return BmpReadResult::kCannotOpen;
    BmpReadResult result = BmpReadResult::kCannotOpen;
    struct stat info;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        if (std::uint64_t(info.st_size) > kMaxFileBytes) {
            result = BmpReadResult::kOutOfMemory;
        } else {
            try {
                bytes.size = std::size_t(info.st_size);
                bytes.data = std::make_unique_for_overwrite<std::uint8_t[]>(bytes.size);
                result = ReadAll(fd, bytes.data.get(), bytes.size) ? BmpReadResult::kOk : BmpReadResult::kCannotOpen;
            } catch (const std::bad_alloc&) {
                result = BmpReadResult::kOutOfMemory;
            }
        }
    }
    ::close(fd);
    return result;
}

bool Report(BmpReadResult result, BmpReadResult* outcome)
{
    if (outcome)
        *outcome = result;
    return result == BmpReadResult::kOk;
}

}  // namespace

bool CImageBuffer::LoadBmp(const std::string& path, BmpReadResult* outcome)
{
    CFileBytes bytes;
    BmpReadResult result = ReadFile(path, bytes);
    if (result != BmpReadResult::kOk)
        return Report(result, outcome);
    // The file header: "BM", then the file size, two reserved words and the
    // offset of the pixel data, none of which the reader relies on.
    const std::span<const std::uint8_t> file(bytes.data.get(), bytes.size);
    if (file.size() < kBitmapFileHeaderSize || file[0] != 'B' || file[1] != 'M')
        return Report(BmpReadResult::kRefused, outcome);
    return Report(DecodeDib(file.subspan(kBitmapFileHeaderSize), *this), outcome);
}

bool CImageBuffer::SetFromDIB(std::span<const std::uint8_t> packedDib, BmpReadResult* outcome)
{
    return Report(DecodeDib(packedDib, *this), outcome);
}
