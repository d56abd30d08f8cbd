// PNG files: every kind read to the 24-bit picture with alpha composited
// exactly, the writer's round trip, and refusals that leave the picture alone.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ScratchDir.h"
#include "HostilePng.h"
#include "image/ImageBuffer.h"
#include "image/PngCodec.h"

namespace fs = std::filesystem;

namespace {

// One PNG to write: the header, the raw rows top-down as libpng takes them,
// and for palette pictures their colours and transparency.
struct PngKind {
    const char* name;
    int colorType, bitDepth, interlace, width, height;
    std::vector<png_uint_16> samples;  // bytes, or 16-bit values at depth 16
    std::vector<png_color> palette;
    // Holds one alpha per palette entry, in palette order; when it is empty no tRNS chunk is
    // written and the picture is opaque.
    std::vector<png_byte> trns;
    std::vector<std::uint32_t> expected;  // 0x00RRGGBB, top-down, over kBackground
};

// The bytes run the other way round from PngKind::expected, so a fully transparent pixel is
// expected as 0x906030.
constexpr std::uint32_t kBackground = 0x00306090;  // COLORREF: red 0x90, green 0x60, blue 0x30

// libpng's write callback: the io pointer is the vector WritePng hands to png_set_write_fn. libpng
// delivers a file in many pieces, so each call has to append.
void Append(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// The rows as libpng wants them: big-endian at 16 bits.
std::vector<png_byte> RowBytes(const PngKind& k)
{
    std::vector<png_byte> bytes;
    for (png_uint_16 v : k.samples) {
        // At 16 bits a sample gives its high byte first, then its low one. At lower depths the
        // value is already a finished byte, which may pack several pixels: 0b00011011 is the four
        // 2-bit pixels 0, 1, 2, 3.
        if (k.bitDepth == 16)
            bytes.push_back(png_byte(v >> 8));
        bytes.push_back(png_byte(v));
    }
    return bytes;
}

// With no header written when rows is empty: then only the signature and IHDR.
std::vector<std::uint8_t> WritePng(const PngKind& k, bool rows = true)
{
    std::vector<std::uint8_t> out;
    std::vector<png_byte> data = RowBytes(k);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error callback given, libpng reports an error by jumping back here. The process then
    // ends, so a half-written file never reaches a test.
    if (setjmp(png_jmpbuf(png)))
        std::abort();
    png_set_write_fn(png, &out, Append, nullptr);
    png_set_IHDR(png, info, k.width, k.height, k.bitDepth, k.colorType, k.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!k.palette.empty())
        png_set_PLTE(png, info, k.palette.data(), int(k.palette.size()));
    if (!k.trns.empty())
        png_set_tRNS(png, info, k.trns.data(), int(k.trns.size()), nullptr);
    // Writes the signature, IHDR, PLTE and tRNS, so the palette and transparency must be set
    // before this call.
    png_write_info(png, info);
    if (rows) {
        // Taking the row length from the data works for packed and 16-bit pixels alike, as long as
        // samples holds exactly height rows. With rows false the samples need not fit the header
        // at all.
        const std::size_t stride = data.size() / std::size_t(k.height);
        std::vector<png_bytep> pointers;
        for (int y = 0; y < k.height; ++y)
            pointers.push_back(data.data() + y * stride);
        // Takes whole rows even for Adam7, as libpng makes the interlace passes from them itself.
        png_write_image(png, pointers.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

// The expected result of laying an RRGGBB colour with alpha a over kBackground, each channel
// rounded to the nearest integer. For Over(0x646464, 128) red is (100 * 128 + 144 * 127 + 127) /
// 255 = 122, and the whole pixel is 0x7A624A. Alpha 0 gives the background exactly and 255 the
// colour exactly.
std::uint32_t Over(std::uint32_t rgb, unsigned a)
{
    auto mix = [a](unsigned c, unsigned b) { return (c * a + b * (255 - a) + 127) / 255; };
    return mix(rgb >> 16, 0x90) << 16 | mix((rgb >> 8) & 0xFF, 0x60) << 8 | mix(rgb & 0xFF, 0x30);
}

// 3 x 3 is enough for Adam7 to spread the pixels over five passes.
std::vector<png_uint_16> InterlacedSamples()
{
    std::vector<png_uint_16> s;
    // Every value fits a byte (the largest i, 8, gives 224, 95 and 59) and no two pixels are
    // alike, so a pixel put in the wrong place shows up.
    for (int i = 0; i < 9; ++i)
        s.insert(s.end(), {png_uint_16(i * 28), png_uint_16(255 - i * 20), png_uint_16(i * 7 + 3)});
    return s;
}

// Repeats the formulas of InterlacedSamples, packed as 0x00RRGGBB, so the two must change
// together. Pixel 1 is 28, 235, 10, that is 0x1CEB0A.
std::vector<std::uint32_t> InterlacedExpected()
{
    std::vector<std::uint32_t> e;
    for (unsigned i = 0; i < 9; ++i)
        e.push_back((i * 28) << 16 | (255 - i * 20) << 8 | (i * 7 + 3));
    return e;
}

// Other tests pick entries by position, 0 for the grey 8-bit picture and 5 for the interlaced one,
// so new kinds belong at the end. Where a sample is not 8 bits wide, the expected value is scaled:
// 2-bit grey 1 becomes 0x55, and the 16-bit alpha 0xC8C8 becomes 200.
const PngKind kKinds[] = {
    {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE, 2, 2, {0x00, 0x80, 0xFF, 0x11}, {}, {},
     {0x000000, 0x808080, 0xFFFFFF, 0x111111}},
    {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE, 4, 1, {0b00011011}, {}, {},
     {0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF}},
    {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_NONE, 2, 2, {200, 0, 200, 255, 100, 128, 7, 64},
     {}, {}, {Over(0xC8C8C8, 0), 0xC8C8C8, Over(0x646464, 128), Over(0x070707, 64)}},
    {"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 3, 1, {0, 1, 2},
     {{0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0x12, 0x34, 0x56}}, {0, 255, 77},
     {0x906030, 0x00FF00, Over(0x123456, 77)}},
    {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_NONE, 2, 1,
     {0xFFFF, 0x0000, 0x8080, 0xFFFF, 0x1212, 0x3434, 0x5656, 0xC8C8}, {}, {},
     {0xFF0080, Over(0x123456, 200)}},
    {"interlaced RGB", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_ADAM7, 3, 3, InterlacedSamples(), {}, {},
     InterlacedExpected()},
    {"opaque palette", PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, 3, 1, {2, 0, 1},
     {{0xFF, 0x00, 0x00}, {0x00, 0xFF, 0x00}, {0x12, 0x34, 0x56}}, {}, {0x123456, 0xFF0000, 0x00FF00}},
    {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_NONE, 2, 1, {0xFFFF, 0x0000, 0x8080, 0x1212, 0x3434, 0x5656},
     {}, {}, {0xFF0080, 0x123456}},
};

// Gives each test a scratch directory and a one-pixel picture, start, whose known colour shows
// whether a refused read touched it.
class PngCodecTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_scratch.Made());
        start.Create(1, 1);
        start.Fill(0x123456);
    }

    std::string Store(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const fs::path path = dir / name;
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned. A second Store under the same name replaces the first file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path.string();
    }
    void ExpectRefused(const std::string& path, BmpReadResult want)
    {
        // Begins as success, so a reader that refuses without setting the outcome fails the
        // comparison with want.
        BmpReadResult outcome = BmpReadResult::kOk;
        EXPECT_FALSE(start.LoadPng(path, kBackground, &outcome));
        EXPECT_EQ(outcome, want);
        // The size and the pixel must still be those SetUp gave, so a test must not change start
        // before calling this.
        EXPECT_EQ(start.Width(), 1);
        EXPECT_EQ(start.Height(), 1);
        EXPECT_EQ(start.GetPixel(0, 0), 0x123456u);
    }

    // Must stay declared before dir, which is initialised from it.
    CScratchDir m_scratch{"png"};
    const fs::path dir = m_scratch.Path();
    CImageBuffer start;
};

TEST_F(PngCodecTest, EveryKindReadsToThePictureOverTheBackground)
{
    for (const PngKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        CImageBuffer image;
        // Begins as a refusal, so the read has to report kOk itself.
        BmpReadResult outcome = BmpReadResult::kRefused;
        ASSERT_TRUE(image.LoadPicture(Store("kind.png", WritePng(k)), kBackground, &outcome));
        EXPECT_EQ(outcome, BmpReadResult::kOk);
        ASSERT_EQ(image.Width(), k.width);
        ASSERT_EQ(image.Height(), k.height);
        // GetPixel counts rows from the bottom and expected from the top: in a picture 3 high,
        // expected row 0 is compared with picture row 2. The failure message gives the top-down
        // position.
        for (int y = 0; y < k.height; ++y)
            for (int x = 0; x < k.width; ++x)
                EXPECT_EQ(image.GetPixel(x, k.height - 1 - y), k.expected[y * k.width + x]) << x << "," << y;
    }
}

TEST_F(PngCodecTest, BitmapToPngAndBackKeepsEveryByte)
{
    CImageBuffer original;
    ASSERT_TRUE(original.Create(5, 3));  // 15 bytes a row: the buffer pads to 16
    // Paints each pixel as a rectangle of one by one with a colour of its own; the largest
    // channels are 200, 180 and 136, so none spills into its neighbour.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            original.FillRect(std::uint32_t(x * 50) << 16 | std::uint32_t(y * 90) << 8 | std::uint32_t(x * y * 17),
                              CPixelRect(x, y, x + 1, y + 1));
    const std::string bmp = (dir / "a.bmp").string(), png = (dir / "a.PNG").string();
    CImageBuffer fromBmp, fromPng;
    ASSERT_TRUE(original.SaveBmp24(bmp));
    ASSERT_TRUE(fromBmp.LoadBmp(bmp));
    ASSERT_TRUE(fromBmp.SavePng(png));
    EXPECT_TRUE(CPngCodec::IsPngFile(png));
    EXPECT_FALSE(CPngCodec::IsPngFile(bmp));
    ASSERT_TRUE(fromPng.LoadPicture(png, kBackground));
    ASSERT_EQ(fromPng.ByteCount(), original.ByteCount());
    // Compares the whole buffer, not pixel by pixel, so any row padding within ByteCount has to
    // match as well.
    EXPECT_EQ(0, std::memcmp(fromPng.Pixels(), original.Pixels(), original.ByteCount()));

    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The signature takes 8 bytes, the IHDR length and type 8, and width and height 8, which puts
    // the bit depth at offset 24 and the colour type at 25.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB);
}

TEST_F(PngCodecTest, BadFilesAreRefusedAndThePictureStays)
{
    const std::vector<std::uint8_t> good = WritePng(kKinds[5]);
    Store("good.png", good);
    // The cuts leave an empty file, part of the signature, the signature alone, IHDR with one byte
    // of its CRC, about half the file, and a file lacking only the last byte of IEND's CRC.
    for (std::size_t keep : {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(30), good.size() / 2,
                             good.size() - 1}) {
        SCOPED_TRACE(keep);
        ExpectRefused(Store("short.png", {good.begin(), good.begin() + std::ptrdiff_t(keep)}), BmpReadResult::kRefused);
    }
    std::vector<std::uint8_t> flipped = good;
    // IEND fills the last 12 bytes and the IDAT chunk's CRC the 4 before them, so the byte 20 from
    // the end still belongs to the IDAT data.
    flipped[good.size() - 20] ^= 0x40;  // inside the compressed rows: the chunk's checksum fails
    ExpectRefused(Store("flipped.png", flipped), BmpReadResult::kRefused);
    std::vector<std::uint8_t> bmp = {'B', 'M', 0, 0};
    ExpectRefused(Store("notpng.png", bmp), BmpReadResult::kRefused);
}

TEST_F(PngCodecTest, TooLargeAndNonRegularFilesAreRefusedBeforeReading)
{
    PngKind huge = kKinds[0];
    huge.width = huge.height = 20000;  // over kMaxPixels
    // The samples are still the four bytes of the 2 x 2 picture, so the rows must be left out
    // here.
    std::vector<std::uint8_t> head = WritePng(huge, false);
    // Adds the length and type of an IDAT chunk but no data. Header reading ends at the first
    // IDAT, so the size can be judged there, and the outcome must be kOutOfMemory and not a
    // complaint about missing rows.
    head.insert(head.end(), {0, 0, 0, 16, 'I', 'D', 'A', 'T'});
    ExpectRefused(Store("huge.png", head), BmpReadResult::kOutOfMemory);

    ExpectRefused(dir.string(), BmpReadResult::kCannotOpen);
    const std::string fifo = (dir / "fifo.png").string();
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ExpectRefused(fifo, BmpReadResult::kCannotOpen);
    EXPECT_FALSE(CPngCodec::IsPngFile(fifo));
    ExpectRefused((dir / "missing.png").string(), BmpReadResult::kCannotOpen);
}

TEST_F(PngCodecTest, ClaimsTheFileCannotHoldAreRefusedWithoutTheirMemory)
{
    for (const HostilePng& png : HostilePng::All()) {
        SCOPED_TRACE(png.name);
        // Taken afresh for each file, so the limit below applies to the growth caused by the two
        // reads of that one file.
        const long before = HostilePng::PeakMemory();
        // Decodes into start, so the checks in ExpectRefused on the next line also show that this
        // refusal left the picture alone.
        EXPECT_EQ(CPngCodec::Decode(png.bytes, kBackground, start), BmpReadResult::kRefused);
        ExpectRefused(Store("hostile.png", png.bytes), BmpReadResult::kRefused);
        EXPECT_LT(HostilePng::PeakMemory() - before, 32L << 20);
    }
}

TEST_F(PngCodecTest, SaveRefusalsSayWhy)
{
    std::string reason;
    EXPECT_FALSE(CImageBuffer().SavePng((dir / "empty.png").string(), &reason));
    EXPECT_EQ(reason, "the picture is empty");
    // Cleared so that the last check proves the second refusal gave a reason of its own.
    reason.clear();
    EXPECT_FALSE(start.SavePng(dir.string(), &reason));
    EXPECT_FALSE(reason.empty());
}

TEST(PngCodec, ExtensionIsMatchedInAnyCase)
{
    // A bare ".png" counts as having the extension, while "png" and "apng" lack the dot and
    // "a.png.bmp" ends in another one.
    for (const char* yes : {"a.png", "b.PNG", "dir.x/c.Png", ".png"})
        EXPECT_TRUE(CPngCodec::HasPngExtension(yes)) << yes;
    for (const char* no : {"a.bmp", "png", "a.png.bmp", "apng", ""})
        EXPECT_FALSE(CPngCodec::HasPngExtension(no)) << no;
}

}  // namespace
