// Reading PNG files in stripes: the stripe reader takes the files whose IDAT
// chunks each decode on their own and no other, and whatever it declines,
// the ordinary reader gives the pixels libpng gives, or refuses the file
// (libpng's reading of the whole picture at once stops before IEND, so a
// file cut short there is the one it reads and the editor refuses).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <png.h>
#include <string>
#include <vector>
#include <zlib.h>

#include "image/ByteSink.h"
#include "image/ImageBuffer.h"
#include "image/PngCodec.h"
#include "image/PngStripeReader.h"
#include "image/PngWriter.h"

namespace {

// A filtered row is 3001 bytes, so the unpacked stream is 1,800,600 bytes.
constexpr int kWidth = 1000, kHeight = 600;  // several of the writer's stripes
constexpr int kThreads = 4;

// Leaves out the length and CRC: Split drops them and Join works them out again, so a chunk can be
// edited without breaking either.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Appends the most significant byte first, the order PNG uses for its lengths, sizes and CRCs.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t Get32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::vector<Chunk> Split(const std::vector<std::uint8_t>& file)
{
    std::vector<Chunk> chunks;
    // Skips the 8-byte signature; the 12 bytes around the data are length, type and CRC. Lengths
    // are used as they stand, so the file must be whole, as the writer's output passed here is.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = Get32(&file[at]);
        chunks.push_back({std::string(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8)),
                          {file.begin() + std::ptrdiff_t(at + 8), file.begin() + std::ptrdiff_t(at + 8 + length)}});
        at += 12 + length;
    }
    return chunks;
}

// The file of the chunks, each with a right CRC.
std::vector<std::uint8_t> Join(const std::vector<Chunk>& chunks)
{
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const Chunk& c : chunks) {
        Put32(file, std::uint32_t(c.data.size()));
        // A PNG CRC covers the type and the data but not the length, so the span starts after the
        // length is written.
        const std::size_t start = file.size();
        file.insert(file.end(), c.type.begin(), c.type.end());
        file.insert(file.end(), c.data.begin(), c.data.end());
        Put32(file, std::uint32_t(crc32(0, &file[start], uInt(file.size() - start))));
    }
    return file;
}

class MemorySink : public CByteSink {
public:
    bool Write(std::span<const std::uint8_t> bytes) override
    {
        // The parameter hides the member of the same name, hence this->.
        this->bytes.insert(this->bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

// Red, green, blue rows with smooth parts, noise and repeats (so that
// deflate refers back across rows).
std::vector<std::uint8_t> Pixels()
{
    std::vector<std::uint8_t> rgb(std::size_t(kWidth) * kHeight * 3);
    // A fixed seed gives the same picture on every run. It advances on smooth pixels too, and its
    // unsigned overflow simply wraps.
    std::uint32_t seed = 99;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint8_t* p = &rgb[(std::size_t(y) * kWidth + x) * 3];
            // Noise fills every fourth block of 40 x 25 pixels along a row of blocks, shifted by
            // one block in each next row: in the top rows x 0 to 39, then 160 to 199.
            const bool noisy = (x / 40 + y / 25) % 4 == 0;
            p[0] = std::uint8_t(noisy ? seed >> 24 : x / 4 + y % 7);
            p[1] = std::uint8_t(noisy ? seed >> 16 : y);
            p[2] = std::uint8_t(x * y / 64);
        }
    return rgb;
}

std::vector<std::uint8_t> WrittenByUs(const std::vector<std::uint8_t>& rgb)
{
    CPngCodec::Rows rows;
    rows.width = kWidth;
    rows.height = kHeight;
    // Returns a pointer straight into rgb and ignores the scratch buffer, so rgb must outlive the
    // write.
    rows.row = [&rgb](int y, std::uint8_t*) { return &rgb[std::size_t(y) * kWidth * 3]; };
    MemorySink sink;
    std::string reason;
    EXPECT_TRUE(CPngWriter(rows, kThreads).Write(sink, reason)) << reason;
    return sink.bytes;
}

// A file written by hand: every row filtered with filter (0 none, 2 up),
// one zlib stream cut into an IDAT chunk every rowsPerChunk rows, flushed
// there with flush; Z_SYNC_FLUSH keeps deflate's history across the cut.
std::vector<std::uint8_t> WrittenByHand(const std::vector<std::uint8_t>& rgb, int rowsPerChunk, int flush,
                                        std::uint8_t filter)
{
    std::vector<Chunk> chunks(1, {"IHDR", {}});
    Put32(chunks[0].data, kWidth);
    Put32(chunks[0].data, kHeight);
    // Bit depth 8 and colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    chunks[0].data.insert(chunks[0].data.end(), {8, 2, 0, 0, 0});
    z_stream z = {};
    EXPECT_EQ(deflateInit(&z, 6), Z_OK);
    const std::size_t rowBytes = std::size_t(kWidth) * 3;
    // Each row gets one deflate call with no loop to drain it, so the buffer must take all that a
    // flush can release for a chunk: 301,024 bytes at 50 rows.
    std::vector<std::uint8_t> row(rowBytes + 1), out(2 * rowBytes * std::size_t(rowsPerChunk) + 1024);
    for (int y = 0; y < kHeight; ++y) {
        // The first row stays unfiltered, as there is no row above it and the subtraction below
        // would read before the start of rgb.
        row[0] = y == 0 ? 0 : filter;
        // The up filter stores the difference from the byte above modulo 256, so 3 under 5 becomes
        // 254.
        for (std::size_t i = 0; i < rowBytes; ++i)
            row[i + 1] = std::uint8_t(rgb[std::size_t(y) * rowBytes + i] - (row[0] == 2 ? rgb[(y - 1) * rowBytes + i] : 0));
        // At 50 rows a chunk the cuts come after rows 50, 100 and so on, which makes 12 chunks.
        // The last row is a cut as well, but Z_FINISH takes precedence there and ends the stream.
        const bool last = y == kHeight - 1, cut = (y + 1) % rowsPerChunk == 0;
        if (y % rowsPerChunk == 0)
            chunks.push_back({"IDAT", {}});
        z.next_in = row.data();
        z.avail_in = uInt(row.size());
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        EXPECT_NE(deflate(&z, last ? Z_FINISH : cut ? flush : Z_NO_FLUSH), Z_STREAM_ERROR);
        // Deflate may hold a row back until a later call; the flush at the cut pushes out
        // everything still held, so each chunk ends with its own rows complete.
        chunks.back().data.insert(chunks.back().data.end(), out.data(), z.next_out);
    }
    deflateEnd(&z);
    chunks.push_back({"IEND", {}});
    return Join(chunks);
}

// What libpng alone makes of the file: the blue, green, red rows top-down,
// or nothing when it refuses it.
std::vector<std::uint8_t> ReadByLibpng(const std::vector<std::uint8_t>& file)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    // Asking for three bytes a pixel in this order makes the result directly comparable with
    // ReadByUs.
    image.format = PNG_FORMAT_BGR;
    std::vector<std::uint8_t> bgr(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bgr.data(), 0, nullptr))
        return {};
    return bgr;
}

std::vector<std::uint8_t> ReadByUs(const std::vector<std::uint8_t>& file)
{
    CImageBuffer image;
    if (CPngCodec::Decode(file, 0, image) != BmpReadResult::kOk)
        return {};
    std::vector<std::uint8_t> bgr;
    // Row 0 is the bottom one, so counting down gives top-down order; only width * 3 bytes are
    // copied, which leaves out any padding.
    for (int y = image.Height() - 1; y >= 0; --y)
        bgr.insert(bgr.end(), image.Row(y), image.Row(y) + std::size_t(image.Width()) * 3);
    return bgr;
}

bool StripeReaderTakes(const std::vector<std::uint8_t>& file)
{
    std::span<const std::uint8_t> left = file;
    // Hands out exactly count bytes and moves on, or fails and consumes nothing when fewer are
    // left.
    auto source = [&left](std::uint8_t* out, std::size_t count) {
        if (left.size() < count)
            return false;
        std::memcpy(out, left.data(), count);
        left = left.subspan(count);
        return true;
    };
    CImageBuffer image;
    // Deflate expands data at most 1032 to 1, so the product is an upper bound on what the file
    // can unpack to.
    return CPngStripeReader(source, std::uint64_t(file.size()) * 1032, 0, kThreads).Read(image);
}

// Gives 0, the IHDR position, when there is no IDAT, so the chunks must hold one. The last IDAT is
// where the zlib stream ends with its Adler-32.
std::size_t LastIdat(const std::vector<Chunk>& chunks)
{
    std::size_t last = 0;
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == "IDAT")
            last = i;
    return last;
}

TEST(PngStripeReader, TakesOnlyChunksThatDecodeAloneAndReadsEveryFileAsLibpngDoes)
{
    const std::vector<std::uint8_t> rgb = Pixels();
    const std::vector<std::uint8_t> ours = WrittenByUs(rgb);
    // More than four chunks means at least three IDATs, at 1, 2 and 3, which the edits below rely
    // on when they swap 2 and 3 or insert at 2.
    ASSERT_GT(Split(ours).size(), 4u);  // IHDR, several IDAT, IEND
    using Edit = std::function<void(std::vector<Chunk>&)>;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        bool taken;  // by the stripe reader
        bool readable;
    };
    // Join gives the edited chunks right CRCs, so a file is declined for the edit itself and not
    // for a checksum.
    auto edited = [&](const Edit& edit) {
        std::vector<Chunk> chunks = Split(ours);
        edit(chunks);
        return Join(chunks);
    };
    // The files that are readable but not taken are the ones the stripe reader has to leave to the
    // ordinary reader. In the sync-flush case a chunk may refer back to bytes of the one before;
    // in the up-filter case it unpacks alone, but its first row cannot be unfiltered without the
    // previous chunk.
    const Case cases[] = {
        {"as written", ours, true, true},
        {"flushed in full, rows alone", WrittenByHand(rgb, 50, Z_FULL_FLUSH, 0), true, true},
        {"deflate's history kept across chunks", WrittenByHand(rgb, 50, Z_SYNC_FLUSH, 0), false, true},
        {"a chunk's first row needs the row above", WrittenByHand(rgb, 50, Z_FULL_FLUSH, 2), false, true},
        {"one stream cut anywhere", edited([](std::vector<Chunk>& c) {
             // Lays the data end to end and cuts it every 8192 bytes, wherever that falls in the
             // deflate data. It is still the same zlib stream, so an ordinary reader notices no
             // difference.
             std::vector<std::uint8_t> all;
             for (const Chunk& k : c)
                 if (k.type == "IDAT")
                     all.insert(all.end(), k.data.begin(), k.data.end());
             std::vector<Chunk> cut = {c.front()};
             for (std::size_t at = 0; at < all.size(); at += 8192)
                 cut.push_back({"IDAT", {all.begin() + std::ptrdiff_t(at),
                                         all.begin() + std::ptrdiff_t(std::min(all.size(), at + 8192))}});
             cut.push_back(c.back());
             c = cut;
         }),
         false, true},
        {"chunks in another order", edited([](std::vector<Chunk>& c) { std::swap(c[2], c[3]); }), false, false},
        {"a wrong Adler-32", edited([](std::vector<Chunk>& c) { c[LastIdat(c)].data.back() ^= 1; }), false, false},
        {"bytes after the stream's end", edited([](std::vector<Chunk>& c) {
             c[LastIdat(c)].data.push_back(0);
         }),
         false, true},
        {"an empty IDAT chunk", edited([](std::vector<Chunk>& c) { c.insert(c.begin() + 2, Chunk{"IDAT", {}}); }),
         false, true},
        {"a text chunk between IDATs", edited([](std::vector<Chunk>& c) {
             // PNG requires the IDAT chunks to follow one another directly, so this file is
             // invalid although each chunk in it is well formed.
             c.insert(c.begin() + 2, Chunk{"tEXt", {'a', 0, 'b'}});
         }),
         false, false},
        {"a corrupt CRC", [&] {
             // Changes the finished file and not its chunks, because Join would compute a CRC that
             // matches the changed byte.
             std::vector<std::uint8_t> f = ours;
             f[f.size() / 2] ^= 0x10;
             return f;
         }(),
         false, false},
        {"cut short before IEND", std::vector<std::uint8_t>(ours.begin(), ours.end() - 6), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripeReaderTakes(c.file), c.taken);
        const std::vector<std::uint8_t> read = ReadByUs(c.file);
        // Skips the comparison with libpng, which does read the file cut short before IEND.
        if (!c.readable) {
            EXPECT_TRUE(read.empty());
            continue;
        }
        const std::vector<std::uint8_t> libpng = ReadByLibpng(c.file);
        // Both readers return an empty vector on refusal, and two empty vectors are equal, so the
        // size check is what proves that a picture was read.
        EXPECT_EQ(libpng.size(), rgb.size());
        EXPECT_TRUE(read == libpng);
    }
}

}  // namespace
