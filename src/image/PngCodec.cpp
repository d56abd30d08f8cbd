#include "image/PngCodec.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <png.h>
#include <zlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/AlphaComposite.h"
#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "image/ParallelRows.h"
#include "image/PngStripeReader.h"
#include "image/PngWriter.h"

namespace {

constexpr std::size_t kSignatureSize = 8;

// libpng reports through longjmp, so nothing it may jump over owns a
// resource: everything a read or a write holds lives in these states, which
// the caller's frame releases however the jump ends.
struct CPngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int fd = -1;                          // the file, or -1 to read from bytes
    std::span<const std::uint8_t> bytes;  // what is left of the bytes
    std::uint64_t size = 0;               // of the whole file or the bytes
    std::uint32_t background = 0;
    CImageBuffer decoded;
    std::unique_ptr<png_byte[]> rgba;  // one row, or every row of an interlaced picture
    std::vector<png_bytep> rows;
    BmpReadResult failure = BmpReadResult::kRefused;

    ~CPngReadState()
    {
        png_destroy_read_struct(&png, &info, nullptr);
        if (fd >= 0)
            ::close(fd);
    }
};

// No message of libpng's reaches the terminal: the callers say what failed.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Reads what is asked, from the file or the bytes; an early end is a
// truncated file.
std::size_t ReadFromFile(int fd, png_bytep out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    return done;
}

void ReadBytes(png_structp png, png_bytep out, png_size_t size)
{
    auto& s = *static_cast<CPngReadState*>(png_get_io_ptr(png));
    std::size_t done = 0;
    if (s.fd >= 0) {
        done = ReadFromFile(s.fd, out, size);
    } else {
        done = std::min(size, s.bytes.size());
        std::memcpy(out, s.bytes.data(), done);
        s.bytes = s.bytes.subspan(done);
    }
    if (done < size)
        png_error(png, "truncated");
}

// Deflate writes at most 258 bytes for one length and one distance code of a
// bit each: no stream inflates to more than this many times its size.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// The most ancillary chunks libpng keeps, and the longest chunk but the
// picture data it takes: libpng's usual defaults, set here so that they do
// not depend on how libpng was built.
constexpr png_uint_32 kMaxChunks = 1000;
constexpr png_alloc_size_t kMaxChunkBytes = 8000000;

// What libpng reads besides the picture stays out of memory: the reader
// uses no text, palette suggestion, colour profile or other metadata, and a
// chunk that only claims 2 GiB would otherwise have them allocated and
// cleared before its first missing byte. Only the picture's own chunks
// (IHDR, PLTE, tRNS, IDAT, IEND) are read; every other chunk is skipped.
void SetLimits(png_structp png)
{
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(png, kMaxChunks);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    // The size limit is the buffer's, checked after the header, not libpng's.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
}

// Whether fileSize bytes can hold the picture's rows once inflated. A 68-byte
// file that claims 2^28 pixels is refused before its 800 MB are allocated.
bool FileCanHold(png_structp png, png_infop info, std::uint64_t fileSize)
{
    const std::uint64_t bits = std::uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info) *
                               png_get_channels(png, info) * png_get_bit_depth(png, info);
    return bits / 8 <= fileSize * kMaxDeflateRatio;
}

bool IsOpaque(png_structp png, png_infop info)
{
    return !(png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS);
}

// Every kind to 8-bit RGBA, or straight to the buffer's blue, green and red
// when the picture is opaque: alpha 255 over any background is the colour.
void SetTransforms(png_structp png, png_infop info)
{
    png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_scale_16(png);
    if (!(png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (IsOpaque(png, info))
        png_set_bgr(png);
}

bool AllocateRows(CPngReadState& s, std::size_t rowBytes, std::size_t count)
{
    try {
        s.rgba = std::make_unique_for_overwrite<png_byte[]>(rowBytes * count);
        s.rows.resize(count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
        s.rows[i] = s.rgba.get() + i * rowBytes;
    return true;
}

// Row y from the top, RGBA, into the bottom-up BGR buffer.
void Composite(CPngReadState& s, const png_byte* rgba, int y)
{
    CAlphaComposite::Row(rgba, s.decoded.Width(), s.background, s.decoded.Row(s.decoded.Height() - 1 - y));
}

// The rows of an opaque picture, read straight into the buffer (bottom-up).
// Runs under the caller's setjmp.
BmpReadResult ReadOpaque(CPngReadState& s, int passes)
{
    const int height = s.decoded.Height();
    try {
        s.rows.resize(std::size_t(height));
    } catch (const std::bad_alloc&) {
        return BmpReadResult::kOutOfMemory;
    }
    for (int y = 0; y < height; ++y)
        s.rows[std::size_t(y)] = s.decoded.Row(height - 1 - y);
    if (passes > 1) {
        png_read_image(s.png, s.rows.data());
    } else {
        for (int y = 0; y < height; ++y)
            png_read_row(s.png, s.rows[std::size_t(y)], nullptr);
    }
    png_read_end(s.png, nullptr);  // the checksums after the rows: a truncated file is refused
    return BmpReadResult::kOk;
}

// Holds no object with a destructor: libpng may jump out of any call.
BmpReadResult DecodeInto(CPngReadState& s)
{
    if (setjmp(png_jmpbuf(s.png)))
        return s.failure;
    png_set_read_fn(s.png, &s, ReadBytes);
    SetLimits(s.png);
    png_read_info(s.png, s.info);
    const png_uint_32 width = png_get_image_width(s.png, s.info);
    const png_uint_32 height = png_get_image_height(s.png, s.info);
    if (std::int64_t(width) * height > CImageBuffer::kMaxPixels)
        return BmpReadResult::kOutOfMemory;
    if (!FileCanHold(s.png, s.info, s.size))
        return BmpReadResult::kRefused;
    const bool opaque = IsOpaque(s.png, s.info);
    SetTransforms(s.png, s.info);
    const int passes = png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    const std::size_t rowBytes = std::size_t(width) * (opaque ? 3 : 4);
    if (png_get_rowbytes(s.png, s.info) != rowBytes)
        return BmpReadResult::kRefused;
    if (!s.decoded.Create(int(width), int(height)))
        return BmpReadResult::kOutOfMemory;
    if (opaque)
        return ReadOpaque(s, passes);
    if (!AllocateRows(s, rowBytes, passes > 1 ? height : 1))
        return BmpReadResult::kOutOfMemory;
    if (passes > 1) {
        png_read_image(s.png, s.rows.data());
        for (png_uint_32 y = 0; y < height; ++y)
            Composite(s, s.rows[y], int(y));
    } else {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(s.png, s.rows[0], nullptr);
            Composite(s, s.rows[0], int(y));
        }
    }
    png_read_end(s.png, nullptr);  // the checksums after the rows: a truncated file is refused
    return BmpReadResult::kOk;
}

// A file of CPngWriter's layout is read on all cores; any other, or one the
// stripe reader does not take, by libpng from its first byte.
BmpReadResult RunDecode(CPngReadState& s, CImageBuffer& image)
{
    const std::span<const std::uint8_t> bytes = s.bytes;
    auto source = [&s](std::uint8_t* out, std::size_t count) {
        if (s.fd >= 0)
            return ReadFromFile(s.fd, out, count) == count;
        if (s.bytes.size() < count)
            return false;
        std::memcpy(out, s.bytes.data(), count);
        s.bytes = s.bytes.subspan(count);
        return true;
    };
    if (CPngStripeReader(source, s.size * kMaxDeflateRatio, s.background, CParallelRows::ThreadCount()).Read(image))
        return BmpReadResult::kOk;
    s.bytes = bytes;
    if (s.fd >= 0 && ::lseek(s.fd, 0, SEEK_SET) != 0)
        return BmpReadResult::kCannotOpen;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!s.png)
        return BmpReadResult::kOutOfMemory;
    s.info = png_create_info_struct(s.png);
    if (!s.info)
        return BmpReadResult::kOutOfMemory;
    const BmpReadResult result = DecodeInto(s);
    if (result == BmpReadResult::kOk)
        image.Swap(s.decoded);
    return result;
}

// The file open for reading when it is a regular file, else -1. Opened
// without waiting, as a pipe no one writes to would wait forever.
int OpenRegular(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    struct stat info;
    if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
            return fd;
    }
    if (fd >= 0)
        ::close(fd);
    return -1;
}

}  // namespace

bool CPngCodec::HasSignature(std::span<const std::uint8_t> head)
{
    return head.size() >= kSignatureSize && png_sig_cmp(head.data(), 0, kSignatureSize) == 0;
}

bool CPngCodec::IsPngFile(const std::string& path)
{
    const int fd = OpenRegular(path);
    if (fd < 0)
        return false;
    std::uint8_t head[kSignatureSize];
    const std::size_t got = ReadFromFile(fd, head, sizeof head);
    ::close(fd);
    return HasSignature(std::span(head, got));
}

bool CPngCodec::HasPngExtension(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return tail == ".png";
}

BmpReadResult CPngCodec::Read(const std::string& path, std::uint32_t background, CImageBuffer& image)
{
    CPngReadState s;
    s.fd = OpenRegular(path);
    struct stat info;
    if (s.fd < 0 || ::fstat(s.fd, &info) != 0)
        return BmpReadResult::kCannotOpen;
    s.size = std::uint64_t(info.st_size);
    s.background = background;
    return RunDecode(s, image);
}

BmpReadResult CPngCodec::Decode(std::span<const std::uint8_t> bytes, std::uint32_t background, CImageBuffer& image)
{
    CPngReadState s;
    s.bytes = bytes;
    s.size = bytes.size();
    s.background = background;
    return RunDecode(s, image);
}

CPngCodec::Rows CPngCodec::PictureRows(const CImageBuffer& image)
{
    Rows picture;
    picture.width = image.Width();
    picture.height = image.Height();
    picture.bgr = true;  // the buffer's rows are blue, green, red
    picture.row = [&image](int y, std::uint8_t*) { return image.Row(image.Height() - 1 - y); };
    return picture;
}

bool CPngCodec::Write(const Rows& picture, CByteSink& out, std::string& reason)
{
    if (picture.width <= 0 || picture.height <= 0) {
        reason = "the picture is empty";
        return false;
    }
    return CPngWriter(picture, CParallelRows::ThreadCount()).Write(out, reason);
}

bool CPngCodec::Save(const Rows& picture, const std::string& path, std::string* reason)
{
    std::string why = "the picture is empty";
    CAtomicFileWriter file(path);
    if (picture.width > 0 && picture.height > 0 && file.Begin() && Write(picture, file, why) && file.Commit())
        return true;
    if (reason)
        *reason = file.Error().empty() ? why : file.Error();
    return false;
}
