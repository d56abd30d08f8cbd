// Reading bitmaps: the header variants and depths, run-length data, and the
// refusals that leave the buffer as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "ScratchDir.h"
#include "BitmapBytes.h"
#include "TestHosts.h"
#include "image/BitmapFile.h"
#include "image/ByteWindow.h"
#include "image/ImageBuffer.h"
#include "image/RleDecoder.h"

namespace fs = std::filesystem;

namespace {

// Only the test that cuts files at every length reads from here; the other tests build their
// bitmaps byte by byte. VASTARIA_TEST_DATA has to be defined by the build as a path string.
const fs::path kSuite = fs::path(VASTARIA_TEST_DATA) / "bmpsuite";

// Reads the block; on success the picture, else the outcome.
BmpReadResult Read(const CBitmapBytes& bmp, CImageBuffer& image)
{
    // Starts without a value, so what is returned is whatever SetFromDIB stores through the
    // pointer, on success and on refusal alike.
    BmpReadResult outcome;
    image.SetFromDIB(bmp.Dib(), &outcome);
    return outcome;
}

// Row y of the picture as packed values, left to right.
std::vector<std::uint32_t> RowOf(const CImageBuffer& image, int y)
{
    // Row 0 is the bottom row of the picture, so the tests below state the bottom row first.
    std::vector<std::uint32_t> row;
    for (int x = 0; x < image.Width(); ++x)
        row.push_back(image.GetPixel(x, y));
    return row;
}

using Row = std::vector<std::uint32_t>;

// Everything not given here keeps its default: a 40-byte header, no compression, no masks, no
// table and no pixel data. The caller adds what its depth needs. A negative height declares rows
// stored from the top down.
CBitmapBytes Sized(std::int32_t width, std::int32_t height, std::uint16_t bits)
{
    CBitmapBytes bmp;
    bmp.width = width;
    bmp.height = height;
    bmp.bitCount = bits;
    return bmp;
}

}  // namespace

TEST(BitmapRead, CoreHeaderHasAFullTableOfThreeByteEntries)
{
    // A 12-byte header has no field for a colour count, so all 256 entries have to be there, at
    // three bytes each: 768 bytes. Reading them as four-byte entries would look for the rows 256
    // bytes too late.
    CBitmapBytes bmp = Sized(3, 2, 8);
    bmp.headerSize = 12;
    for (std::uint32_t i = 0; i < 256; ++i)
        bmp.table.push_back(i * 0x010101);
    // Three 8-bit pixels fill three bytes and a fourth pads the row to a multiple of four. The
    // first four bytes are the bottom row.
    bmp.data = {1, 2, 255, 0, 7, 8, 9, 0};
    CImageBuffer image;
    ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk);
    EXPECT_EQ(RowOf(image, 0), (Row{0x010101, 0x020202, 0xFFFFFF}));
    EXPECT_EQ(RowOf(image, 1), (Row{0x070707, 0x080808, 0x090909}));
}

TEST(BitmapRead, PixelsFollowTheColourTableWhateverTheDataOffsetSays)
{
    CBitmapBytes bmp = Sized(2, 1, 8);
    bmp.colorsUsed = 16;
    // The 1 in the blue channel keeps even entry 0 from being black, so a pixel drawn from the
    // table can't be mistaken for one never drawn. Index 15 gives 0xF00001 and index 3 gives
    // 0x300001.
    for (std::uint32_t i = 0; i < 16; ++i)
        bmp.table.push_back(0x100000 * i + 1);
    bmp.data = {15, 3, 0, 0};
    // Far past the end of the file, which has 14 + 40 + 64 + 4 = 122 bytes. The offset belongs to
    // the file header, which a packed block lacks, so this test has to go through a real file and
    // LoadBmp.
    bmp.dataOffset = 2000;
    // The process id keeps test runs that share the temporary folder from overwriting each other's
    // file.
    fs::path file = fs::temp_directory_path() / ("vastaria-offset-" + std::to_string(::getpid()) + ".bmp");
    WriteBytes(file, bmp.File());
    CImageBuffer image;
    ASSERT_TRUE(image.LoadBmp(file.string()));
    fs::remove(file);
    EXPECT_EQ(RowOf(image, 0), (Row{0xF00001, 0x300001}));
}

TEST(BitmapRead, OneBitRowsUseWholeBytesAndIgnoreTheSpareBits)
{
    CBitmapBytes bmp = Sized(10, 2, 1);
    bmp.table = {0x000000, 0xFFFFFF};
    // Ten pixels need two bytes, and two more pad the row to four. The leftmost pixel is the
    // highest bit: 0b10100000 gives W 0 W and five zeros, then the top two bits of 0b01111111 give
    // 0 W. The six spare bits and the padding are set in this row so that reading them as pixels
    // would show.
    bmp.data = {0b10100000, 0b01111111, 0xFF, 0xFF, 0x00, 0b10000000, 0, 0};
    CImageBuffer image;
    ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk);
    const std::uint32_t W = 0xFFFFFF;
    EXPECT_EQ(RowOf(image, 0), (Row{W, 0, W, 0, 0, 0, 0, 0, 0, W}));
    EXPECT_EQ(RowOf(image, 1), (Row{0, 0, 0, 0, 0, 0, 0, 0, W, 0}));
}

TEST(BitmapRead, IndicesBeyondTheTableAreBlack)
{
    CBitmapBytes bmp = Sized(3, 1, 4);
    bmp.colorsUsed = 2;
    bmp.table = {0x111111, 0x222222};
    // The left pixel is the high half of the byte, so the row reads 1, 2, 15. With two colours in
    // the table, 2 is the first index beyond it and 15 the last that four bits can hold.
    bmp.data = {0x12, 0xF0, 0, 0};
    CImageBuffer image;
    ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk);
    EXPECT_EQ(RowOf(image, 0), (Row{0x222222, 0, 0}));
}

TEST(BitmapRead, TopDownRowsAreTurnedBottomUp)
{
    // The minus sign only marks the row order; the picture must still report a height of 3. Each
    // row is one three-byte pixel and one padding byte, with blue first, so the byte 1 reads as
    // 0x000001.
    CBitmapBytes bmp = Sized(1, -3, 24);
    bmp.data = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};  // top row first
    CImageBuffer image;
    ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk);
    ASSERT_EQ(image.Height(), 3);
    EXPECT_EQ(image.GetPixel(0, 2), 1u);
    EXPECT_EQ(image.GetPixel(0, 0), 3u);
}

TEST(BitmapRead, SixteenAndThirtyTwoBitPixelsFollowTheirMasks)
{
    struct Case {
        const char* what;
        std::uint32_t headerSize;
        std::uint16_t bits;
        std::uint32_t compression;
        std::vector<std::uint32_t> masks;
        std::vector<std::uint8_t> pixel;
        std::uint32_t expected;
    };
    // Pixel bytes are little-endian: 0xE0, 0x07 is 0x07E0, which fills the green mask of 5-6-5 and
    // gives 255. In the swapped order 0x11 is the lowest byte and the red mask picks it, giving
    // 0x112233. The ten-bit blue value 0x3FF is 1023 of 1023 and becomes 255. In the last case the
    // fourth byte, 4, falls under the alpha mask and leaves no trace in the result.
    const Case cases[] = {
        {"5-5-5 by default", 40, 16, 0, {}, {0x1F, 0x7C}, 0xFF00FF},           // red 31, blue 31
        {"5-5-5 mid grey", 40, 16, 0, {}, {0x10, 0x42}, 0x848484},             // 16 of 31 rounds to 132
        {"5-6-5 masks after the header", 40, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xE0, 0x07}, 0x00FF00},
        {"masks inside a 56-byte header", 56, 16, 3, {0xF800, 0x07E0, 0x001F, 0}, {0x00, 0xF8}, 0xFF0000},
        {"32-bit swapped order", 40, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x11, 0x22, 0x33, 0}, 0x112233},
        {"32-bit 10-bit channels in a 124-byte header", 124, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0},
         {0xFF, 0x03, 0, 0}, 0x0000FF},
        {"alpha bit fields after a 40-byte header", 40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         {1, 2, 3, 4}, 0x030201},
    };
    for (const Case& c : cases) {
        CBitmapBytes bmp;
        bmp.headerSize = c.headerSize;
        bmp.bitCount = c.bits;
        bmp.compression = c.compression;
        bmp.masks = c.masks;
        bmp.data = c.pixel;
        // Each case is a picture of one pixel. A 16-bit pixel has two bytes, so its row still
        // needs two bytes of padding to reach four.
        bmp.data.resize(4);
        CImageBuffer image;
        ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), c.expected) << c.what;
    }
}

TEST(BitmapRead, MalformedOrUnsupportedHeadersAreRefusedLeavingThePicture)
{
    struct Case {
        const char* what;
        CBitmapBytes bmp;
    };
    // Starts from a 2 x 2 picture of 24 bits whose rows are complete: 6 bytes and 2 of padding,
    // twice, make 16. The change is applied to a fresh copy, so a case differs from that picture
    // only in what its lambda sets.
    auto with = [](auto change) {
        CBitmapBytes bmp = Sized(2, 2, 24);
        bmp.data.resize(16);
        change(bmp);
        return bmp;
    };
    // The mask cases in numbers: 0xF800 and 0x0FE0 share the bit 0x0800; 0x1F0000 lies above the
    // 16 bits of the pixel; 0x0A00 has bits 9 and 11 but not 10. INT32_MIN has no positive
    // counterpart in 32 bits, so it can't be turned into a row count by negating it. The 4000 x
    // 4000 picture would need 48,000,000 bytes of rows and has 16.
    const Case cases[] = {
        {"bit count 0", with([](CBitmapBytes& b) { b.bitCount = 0; })},
        {"bit count 3", with([](CBitmapBytes& b) { b.bitCount = 3; })},
        {"bit count 30000", with([](CBitmapBytes& b) { b.bitCount = 30000; })},
        {"header size 66", with([](CBitmapBytes& b) { b.headerSize = 66; })},
        {"JPEG", with([](CBitmapBytes& b) { b.compression = 4; })},
        {"PNG", with([](CBitmapBytes& b) { b.compression = 5; })},
        {"unknown compression", with([](CBitmapBytes& b) { b.compression = 77; })},
        {"Huffman in a 64-byte header", with([](CBitmapBytes& b) { b.headerSize = 64, b.bitCount = 1, b.compression = 3; })},
        {"RLE8 of 24-bit pixels", with([](CBitmapBytes& b) { b.compression = 1; })},
        {"RLE4 of 8-bit pixels", with([](CBitmapBytes& b) { b.bitCount = 8, b.compression = 2; })},
        {"top-down RLE", with([](CBitmapBytes& b) { b.bitCount = 8, b.compression = 1, b.height = -2; })},
        {"bit fields of 24-bit pixels", with([](CBitmapBytes& b) { b.compression = 3, b.masks = {0xFF, 0xFF00, 0xFF0000}; })},
        {"an empty mask", with([](CBitmapBytes& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xFF00, 0xFF, 0}; })},
        {"overlapping masks", with([](CBitmapBytes& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xF800, 0x0FE0, 0x1F}; })},
        {"a mask wider than the pixel", with([](CBitmapBytes& b) { b.bitCount = 16, b.compression = 3, b.masks = {0x1F0000, 0x7E0, 0x1F}; })},
        {"a mask with a gap", with([](CBitmapBytes& b) { b.bitCount = 16, b.compression = 3, b.masks = {0xF000, 0x0A00, 0x1F}; })},
        {"masks cut off", with([](CBitmapBytes& b) { b.bitCount = 16, b.compression = 3, b.data.clear(); })},
        {"width 0", with([](CBitmapBytes& b) { b.width = 0; })},
        {"negative width", with([](CBitmapBytes& b) { b.width = -2; })},
        {"height 0", with([](CBitmapBytes& b) { b.height = 0; })},
        {"lowest height", with([](CBitmapBytes& b) { b.height = INT32_MIN; })},
        {"a colour table longer than the block", with([](CBitmapBytes& b) { b.bitCount = 8, b.colorsUsed = 100000; })},
        {"millions of pixels from a few bytes", with([](CBitmapBytes& b) { b.width = 4000, b.height = 4000; })},
    };
    for (const Case& c : cases) {
        CImageBuffer image;
        // The old picture is 3 x 3 while the refused headers mostly declare 2 x 2, so taking over
        // the new size before refusing would show in the width. The pixel at (2, 2) would then not
        // even exist.
        MakePicture(image, 3, 3, 0xABCDEF);
        EXPECT_EQ(Read(c.bmp, image), BmpReadResult::kRefused) << c.what;
        EXPECT_EQ(image.Width(), 3) << c.what;
        EXPECT_EQ(image.GetPixel(2, 2), 0xABCDEFu) << c.what;
    }
}

TEST(BitmapRead, PicturesTooLargeToHoldReportOutOfMemory)
{
    // At three bytes a pixel these need about 1.2 GB, 18 TB and 1.4 * 10^19 bytes; the last no
    // longer fits a signed 64-bit number. The blocks hold no pixel data at all, yet the answer
    // must be kOutOfMemory and not kRefused, so the size has to be judged before the missing rows
    // are.
    for (auto [w, h] : {std::pair{20000, 20000}, {3000000, 2000000}, {INT32_MAX, INT32_MAX}}) {
        CBitmapBytes bmp = Sized(w, h, 24);
        CImageBuffer image;
        MakePicture(image, 2, 2, 0x010203);
        EXPECT_EQ(Read(bmp, image), BmpReadResult::kOutOfMemory) << w << "x" << h;
        EXPECT_EQ(image.GetPixel(1, 1), 0x010203u);
    }
}

TEST(BitmapRead, FilesThatAreNotBitmapsAreRefused)
{
    const fs::path dir = fs::temp_directory_path() / ("vastaria-read-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The bytes the cases below are cut from or altered in: 14 of file header, then a 40-byte info
    // header. The second case keeps just the first 14, the third changes the first letter of the
    // signature.
    const std::vector<std::uint8_t> good = CBitmapBytes().File();
    std::vector<std::uint8_t> gif = good;
    gif[0] = 'G';
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        BmpReadResult outcome;
    };
    const Case cases[] = {
        {"empty", {}, BmpReadResult::kRefused},
        {"file header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 14), BmpReadResult::kRefused},
        {"no BM", gif, BmpReadResult::kRefused},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / "f.bmp", c.bytes);
        CImageBuffer image;
        MakePicture(image, 2, 2, 7);
        BmpReadResult outcome;
        EXPECT_FALSE(image.LoadBmp((dir / "f.bmp").string(), &outcome)) << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), 7u) << c.what;
    }
    // These two expect kCannotOpen, which is kept apart from kRefused: the latter is for a file
    // that was opened and found not to be a bitmap. On POSIX systems a folder can be opened for
    // reading, so a successful open alone doesn't settle the matter.
    CImageBuffer image;
    BmpReadResult outcome;
    EXPECT_FALSE(image.LoadBmp((dir / "missing.bmp").string(), &outcome));
    EXPECT_EQ(outcome, BmpReadResult::kCannotOpen);
    EXPECT_FALSE(image.LoadBmp(dir.string(), &outcome));  // a folder
    EXPECT_EQ(outcome, BmpReadResult::kCannotOpen);
    fs::remove_all(dir);
}

TEST(BitmapRead, APipeIsRefusedWithoutWaitingForAWriter)
{
    const CScratchDir dir("read");
    ASSERT_TRUE(dir.Made());
    const fs::path pipe = dir.Path() / "pipe.bmp";
    // Opening a named pipe for reading normally blocks until some process opens it for writing,
    // and nothing here does.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Outcome {
        bool read;
        BmpReadResult result;
        std::uint32_t pixel;
    };
    // Loading runs on its own thread so that a blocked open can't hang the whole test program. The
    // picture lives in that thread, so the pixel to check is copied into the result before it
    // ends.
    auto reading = std::async(std::launch::async, [&] {
        CImageBuffer image;
        MakePicture(image, 2, 2, 7);
        Outcome o{};
        o.read = image.LoadBmp(pipe.string(), &o.result);
        o.pixel = image.GetPixel(1, 1);
        return o;
    });
    // The future of std::async waits in its destructor for the task to finish. Leaving the test
    // while the thread is still blocked would therefore hang, which is why the pipe is opened for
    // writing before FAIL returns.
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A writer that closes at once lets a waiting open return, so the test ends.
        ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
        FAIL() << "opening the pipe waited for a writer";
    }
    const Outcome o = reading.get();
    EXPECT_FALSE(o.read);
    EXPECT_EQ(o.result, BmpReadResult::kCannotOpen);
    EXPECT_EQ(o.pixel, 7u);
}

// A good picture followed by 64 MiB (a hole, so the test writes nothing):
// the picture opens, and only a few kilobytes of the file are read.
TEST(BitmapRead, AFileFarLongerThanItsPictureIsReadOnlyAsFarAsThePictureNeeds)
{
    const CScratchDir dir("read");
    ASSERT_TRUE(dir.Made());
    CBitmapBytes rows = Sized(2, 2, 24);
    // Two rows of 8 bytes: two pixels of three bytes and two bytes of padding.
    rows.data = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    CBitmapBytes runs = Sized(4, 2, 8);
    runs.compression = 1;
    runs.colorsUsed = 2;
    runs.table = {0, 0x010203};
    // 4 1 fills the bottom row, 0 0 ends it, and 2 1 draws two pixels of the top row. The tail
    // reads as zeros, so in the long file the next code is another end of line, which leaves the
    // picture at the top.
    runs.data = {4, 1, 0, 0, 2, 1};  // no end of bitmap: the stream runs into the tail
    for (const CBitmapBytes& bmp : {rows, runs}) {
        const fs::path file = dir.Path() / "long.bmp";
        WriteBytes(file, bmp.File());
        // Growing a file this way makes the added part read as zeros.
        fs::resize_file(file, fs::file_size(file) + (std::uintmax_t(64) << 20));
        CBitmapFile reader;
        CBitmapFormat format;
        ASSERT_EQ(reader.Read(file.string(), format), BmpReadResult::kOk);
        // The files without their tails have 70 and 68 bytes, so the limit leaves room for reading
        // in blocks but not for reading the tail.
        EXPECT_LT(reader.BytesRead(), 4096u);
        CImageBuffer image;
        ASSERT_TRUE(image.LoadBmp(file.string()));
        CImageBuffer expected;
        // Built from the block without the tail, so equal hashes mean that the 64 MiB added no
        // pixel and changed none.
        ASSERT_TRUE(expected.SetFromDIB(bmp.Dib()));
        EXPECT_EQ(PictureHash(image), PictureHash(expected));
    }
}

// Files read from disk are decoded a few megabytes of rows at a time; each
// kind of row data, over several bands and cut part way through a row of a
// later band, must give what decoding the whole block at once gives.
TEST(BitmapRead, RowsReadInBandsGiveWhatTheWholeBlockGives)
{
    const CScratchDir dir("read");
    ASSERT_TRUE(dir.Made());
    const struct {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        bool topDown;
    } kinds[] = {{"24 bottom-up", 24, 0, false}, {"24 top-down", 24, 0, true}, {"8", 8, 0, false},
                 {"32 bit fields", 32, 3, true}};
    // The width is no multiple of four, so the 8-bit and 24-bit rows have padding, which a slip at
    // the edge of a band would mix up with pixels. At 8 bits a row takes 1204 bytes, and 3600 rows
    // make 4,334,400, just over the 4,194,304 of 4 MiB.
    const std::int32_t width = 1201, height = 3600;  // over 4 MiB of rows even at 8 bits
    for (const auto& kind : kinds) {
        CBitmapBytes bmp = Sized(width, kind.topDown ? -height : height, kind.bits);
        bmp.compression = kind.compression;
        if (kind.compression == 3)
            bmp.masks = {0x00FF0000, 0x0000FF00, 0x000000FF};
        if (kind.bits == 8)
            for (std::uint32_t i = 0; i < 256; ++i)
                bmp.table.push_back(i * 0x030507);
        // Rounds the row up to a multiple of four: at 24 bits 1201 pixels take 3603 bytes and the
        // stride is 3604. Dividing by 8 first is exact for the whole-byte depths used here; a
        // depth of 1 or 4 bits would have to round up to a byte before this.
        const std::size_t stride = (std::size_t(width) * kind.bits / 8 + 3) / 4 * 4;
        bmp.data.resize(stride * height);
        std::uint32_t noise = 1;
        // A linear congruential generator whose unsigned arithmetic wraps by definition, so each
        // run makes the same bytes. The top eight bits are taken because the low bits of such a
        // generator repeat after short periods.
        for (std::uint8_t& b : bmp.data)
            b = std::uint8_t((noise = noise * 1664525u + 1013904223u) >> 24);
        // The second cut keeps 2700 of the 3600 rows and half of the next one. What becomes of the
        // missing pixels isn't stated here, only that both ways of reading must agree on it.
        for (std::size_t cut : {bmp.data.size(), bmp.data.size() * 3 / 4 + stride / 2}) {
            CBitmapBytes file = bmp;
            file.data.resize(cut);
            WriteBytes(dir.Path() / "band.bmp", file.File());
            CImageBuffer banded, whole;
            ASSERT_TRUE(banded.LoadBmp((dir.Path() / "band.bmp").string())) << kind.name;
            ASSERT_TRUE(whole.SetFromDIB(file.Dib())) << kind.name;
            EXPECT_EQ(PictureHash(banded), PictureHash(whole)) << kind.name << " cut at " << cut;
        }
    }
}

namespace {

// Run-length data of every kind of code in random lengths, row by row, some
// rows left early by a jump: for width x height pixels of RLE8 or RLE4.
std::vector<std::uint8_t> RandomRuns(int width, int height, bool fourBit, std::uint32_t seed)
{
    std::vector<std::uint8_t> out;
    // The seed is the function's own copy and is advanced by each call, so the same arguments give
    // the same stream and a failure can be repeated. The shift drops the low bits, the least
    // random ones.
    auto random = [&seed](std::uint32_t range) { return ((seed = seed * 1664525u + 1013904223u) >> 8) % range; };
    for (int y = 0; y < height; ++y) {
        // The last code of a row may take x past the width, so the data also holds runs that have
        // to be clipped.
        for (int x = 0; x < width;) {
            // Of 16 values, 0 makes a jump, 1 to 5 a run and 6 to 15 a literal run.
            const std::uint32_t kind = random(16);
            // 3 to 255. After a zero byte the values 0, 1 and 2 mean end of line, end of bitmap
            // and jump, so a literal run can't be shorter than 3; 255 is the most a byte holds.
            const int count = 3 + int(random(253));
            if (kind == 0) {
                out.insert(out.end(), {0, 2, std::uint8_t(random(9)), std::uint8_t(random(2))});
                // The jump really goes 0 to 8 pixels right, 4 on average. Counting a fixed 4 keeps
                // x growing even when the jump is 0, so the loop ends. A jump can also go up a
                // row, which y doesn't follow, so the stream may run on above the top of the
                // picture.
                x += 4;
            } else if (kind < 6) {
                out.insert(out.end(), {std::uint8_t(count), std::uint8_t(random(256))});
                x += count;
            } else {
                out.insert(out.end(), {0, std::uint8_t(count)});
                // RLE4 packs two indices to a byte: a count of 5 takes 3 bytes, and the loop below
                // adds a fourth because literal runs are padded to an even length.
                const std::size_t bytes = fourBit ? std::size_t(count + 1) / 2 : std::size_t(count);
                for (std::size_t i = 0; i < bytes + (bytes & 1); ++i)
                    out.push_back(std::uint8_t(random(256)));
                x += count;
            }
        }
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

CBitmapBytes RunLengthBitmap(int width, int height, bool fourBit, std::uint32_t seed)
{
    CBitmapBytes bmp = Sized(width, height, fourBit ? 4 : 8);
    bmp.compression = fourBit ? 2 : 1;
    // The constant added makes entry 0 0x010203 and not black, so a pixel drawn with index 0
    // differs from one the data never reached.
    for (std::uint32_t i = 0; i < (fourBit ? 16u : 256u); ++i)
        bmp.table.push_back(i * 0x0B0705 + 0x010203);
    bmp.data = RandomRuns(width, height, fourBit, seed);
    return bmp;
}

}  // namespace

// Run-length files are read through a buffer of a megabyte as they are
// decoded: a code cut by the buffer's end must decode as in one block, and
// a file cut short anywhere must still give what the block cut there gives.
TEST(BitmapRead, RunLengthFilesReadThroughTheBufferGiveWhatTheWholeBlockGives)
{
    const CScratchDir dir("read");
    ASSERT_TRUE(dir.Made());
    for (bool fourBit : {false, true}) {
        // RLE4 literals take half the bytes of RLE8 ones, so the picture gets twice the rows to
        // make the data long enough for the check below.
        const CBitmapBytes bmp = RunLengthBitmap(2000, fourBit ? 4000 : 2000, fourBit, fourBit ? 7 : 3);
        ASSERT_GT(bmp.data.size(), std::size_t(5) << 19) << "over two buffers and a half";
        // The whole data, then one byte past 1 MiB, then seven bytes past 2.5 MiB. The short ones
        // end wherever that falls, be it inside a code or between two.
        for (std::size_t cut : {bmp.data.size(), (std::size_t(1) << 20) + 1, (std::size_t(5) << 19) + 7}) {
            CBitmapBytes file = bmp;
            file.data.resize(cut);
            WriteBytes(dir.Path() / "runs.bmp", file.File());
            CImageBuffer streamed, whole;
            BmpReadResult outcome;
            ASSERT_TRUE(streamed.LoadBmp((dir.Path() / "runs.bmp").string(), &outcome)) << int(outcome);
            ASSERT_TRUE(whole.SetFromDIB(file.Dib()));
            EXPECT_EQ(PictureHash(streamed), PictureHash(whole)) << (fourBit ? "RLE4" : "RLE8") << " cut at " << cut;
        }
    }
}

// The same through windows of the least size a decoder may be given and a
// little more, so that every kind of code meets the window's end; and a
// source that fails part way ends the stream and says so.
TEST(BitmapRead, RunLengthDataThroughSmallWindowsDecodesAsOneBlock)
{
    for (bool fourBit : {false, true}) {
        const CBitmapBytes bmp = RunLengthBitmap(300, 40, fourBit, 11);
        CImageBuffer whole;
        ASSERT_TRUE(whole.SetFromDIB(bmp.Dib()));
        CBitmapFormat format;
        const std::vector<std::uint8_t> dib = bmp.Dib();
        ASSERT_EQ(CBitmapFormat::Parse(dib, format), BmpReadResult::kOk);
        // A span owns no bytes, so dib and format have to outlive the loops in which the callback
        // copies from it.
        const std::span<const std::uint8_t> data = format.Data();
        // The first size is the least allowed. One more, and the odd 301, shift where the window's
        // end falls among the codes, which mostly have even lengths.
        for (std::size_t size : {CRleDecoder::kLongestCode, CRleDecoder::kLongestCode + 1, std::size_t(301), std::size_t(1000)}) {
            // The first value lets all requests within the data succeed, the second makes the
            // source fail half way.
            for (std::uint64_t failAt : {std::uint64_t(data.size()), std::uint64_t(data.size() / 2)}) {
                std::vector<std::uint8_t> buffer(size);
                CByteWindow stream(
                    data.size(),
                    [&](std::uint64_t at, std::uint8_t* out, std::size_t bytes) {
                        // A request that reaches past failAt fails as a whole and copies nothing,
                        // even when its first bytes lie before that point.
                        if (at + bytes > failAt)
                            return false;
                        std::memcpy(out, data.data() + at, bytes);
                        return true;
                    },
                    buffer);
                CImageBuffer image;
                ASSERT_TRUE(image.Create(format.Width(), format.Height()));
                CRleDecoder(format, image, stream).Decode();
                const bool fails = failAt < data.size();
                EXPECT_EQ(stream.Failed(), fails) << size;
                // After a failure only the flag is checked: a larger window loses more bytes with
                // the refused request, so how much gets drawn depends on the size.
                if (!fails)
                    EXPECT_EQ(PictureHash(image), PictureHash(whole)) << (fourBit ? "RLE4" : "RLE8") << " window " << size;
            }
        }
    }
}

// RLE8 codes: a run (count, index), 0 0 end of line, 0 1 end of bitmap,
// 0 2 dx dy a jump, 0 n a literal run of n indices padded to 16 bits.
TEST(BitmapRead, RunLengthDataIsDecodedAndUnreachedPixelsStayBlack)
{
    struct Case {
        const char* what;
        std::uint16_t bits;
        std::vector<std::uint8_t> data;
        Row bottom, top;
    };
    const std::uint32_t A = 0x0000AA, B = 0x00BB00, C = 0xCC0000;
    // The table below maps 1 to A, 2 to B and 3 to C. In the jump case 1 1 draws A at x 0 and
    // leaves x at 1; the jump of 2 right and 1 up leads to x 3 of the top row, where 1 2 draws B.
    // In the four-bit case 0x12 repeated gives 1 2 1 2, and the literal 0x32, 0x10 gives 3 2 1;
    // its two bytes are already even, so no padding follows.
    const Case cases[] = {
        {"runs and end of line", 8, {2, 1, 2, 2, 0, 0, 4, 3, 0, 1}, {A, A, B, B}, {C, C, C, C}},
        {"literal run with padding", 8, {0, 3, 3, 2, 1, 0, 1, 1, 0, 1}, {C, B, A, A}, {0, 0, 0, 0}},
        {"jump right and up", 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {A, 0, 0, 0}, {0, 0, 0, B}},
        {"early end of bitmap", 8, {1, 3, 0, 1, 4, 2}, {C, 0, 0, 0}, {0, 0, 0, 0}},
        {"stream cut off inside a literal run", 8, {4, 1, 0, 0, 0, 4, 2}, {A, A, A, A}, {B, 0, 0, 0}},
        {"an index beyond the table", 8, {2, 9, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"four-bit runs alternate nibbles", 4, {4, 0x12, 0, 0, 0, 3, 0x32, 0x10, 0, 1}, {A, B, A, B}, {C, B, A, 0}},
    };
    for (const Case& c : cases) {
        CBitmapBytes bmp = Sized(4, 2, c.bits);
        bmp.compression = c.bits == 8 ? 1 : 2;
        bmp.colorsUsed = 4;
        // Entry 0 is grey so that pixels wrongly filled with index 0 would stand out from the
        // black of unreached ones.
        bmp.table = {0x555555, A, B, C};
        bmp.data = c.data;
        CImageBuffer image;
        ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk) << c.what;
        EXPECT_EQ(RowOf(image, 0), c.bottom) << c.what;
        EXPECT_EQ(RowOf(image, 1), c.top) << c.what;
    }
}

// Writers pad run-length rows past the width (RLE8 to a multiple of four
// pixels): what reaches past the end of a row or above the top is dropped,
// the rest drawn, and nothing outside the picture (its row padding) written.
TEST(BitmapRead, RunLengthDataReachingOutsideThePictureIsClipped)
{
    struct Case {
        const char* what;
        std::uint16_t bits;
        int width;
        std::vector<std::uint8_t> data;
        Row bottom, top;
    };
    const std::uint32_t A = 0x0000AA, B = 0x00BB00, C = 0xCC0000;
    // Clipped pixels still have to be consumed. In the odd literal run, the width is 2, so index 3
    // is dropped, but its padding byte must be skipped too: otherwise the codes would be read as 0
    // 0, 0 1 and the bitmap would end before C is drawn. A jump of 5 in a row of 4 leaves x
    // outside, so the next run is lost, and the end of line brings x back to 0.
    const Case cases[] = {
        {"a run of 4 in a row of 3", 8, 3, {4, 1, 0, 0, 2, 2, 0, 1}, {A, A, A}, {B, B, 0}},
        {"a literal run of 8 in a row of 5", 8, 5, {0, 8, 1, 2, 3, 1, 2, 3, 1, 2, 0, 0, 1, 3, 0, 1},
         {A, B, C, A, B}, {C, 0, 0, 0, 0}},
        {"an odd literal run past the row keeps its padding", 8, 2, {0, 3, 1, 2, 3, 0, 0, 0, 1, 3, 0, 1},
         {A, B}, {C, 0}},
        {"pixels after a clipped run in the same row", 8, 3, {2, 1, 2, 2, 1, 3, 0, 0, 1, 3, 0, 1},
         {A, A, B}, {C, 0, 0}},
        {"a four-bit run of 4 in a row of 3", 4, 3, {4, 0x12, 0, 0, 3, 0x33, 0, 1}, {A, B, A}, {C, C, C}},
        {"a four-bit literal run of 8 in a row of 5", 4, 5, {0, 8, 0x12, 0x31, 0x23, 0x12, 0, 0, 1, 0x30, 0, 1},
         {A, B, C, A, B}, {C, 0, 0, 0, 0}},
        {"a jump past the end of the row", 8, 4, {0, 2, 5, 0, 1, 1, 0, 0, 1, 2, 0, 1}, {0, 0, 0, 0}, {B, 0, 0, 0}},
        {"a jump above the top", 8, 4, {1, 1, 0, 2, 1, 3, 1, 2, 0, 1}, {A, 0, 0, 0}, {0, 0, 0, 0}},
        {"a run past the row of the top", 8, 4, {0, 0, 6, 3, 0, 0, 1, 1, 0, 1}, {0, 0, 0, 0}, {C, C, C, C}},
        {"pixels above the top", 8, 4, {1, 2, 0, 0, 0, 0, 4, 1, 0, 1}, {B, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CBitmapBytes bmp = Sized(c.width, 2, c.bits);
        bmp.compression = c.bits == 8 ? 1 : 2;
        bmp.colorsUsed = 4;
        bmp.table = {0x555555, A, B, C};
        bmp.data = c.data;
        CImageBuffer image;
        ASSERT_EQ(Read(bmp, image), BmpReadResult::kOk) << c.what;
        EXPECT_EQ(RowOf(image, 0), c.bottom) << c.what;
        EXPECT_EQ(RowOf(image, 1), c.top) << c.what;
        // A pixel takes three bytes in the buffer, so in a picture 3 wide the padding starts at
        // byte 9. RowOf sees pixels only and would miss a write there.
        for (int y = 0; y < image.Height(); ++y)
            for (std::size_t i = 3 * std::size_t(c.width); i < image.Stride(); ++i)
                EXPECT_EQ(image.Row(y)[i], 0) << c.what << ": padding of row " << y;
    }
}

// Every prefix of a good file is read or refused; a picture read from a
// prefix holds, pixel for pixel, what the whole file gives or black.
TEST(BitmapRead, FilesCutAtEveryLengthAreReadSafely)
{
    for (const char* name : {"good/pal1.bmp", "good/pal4rle.bmp", "good/pal8rle.bmp", "good/pal8os2.bmp",
                             "good/rgb16-565.bmp", "good/rgb24.bmp", "good/pal8topdown.bmp", "good/pal8v5.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> file = ReadBytes(kSuite / name);
        ASSERT_GT(file.size(), 14u);
        // Skips the 14-byte file header, since SetFromDIB takes the block alone. The lengths below
        // therefore count from the info header.
        const std::span<const std::uint8_t> dib = std::span(file).subspan(14);
        CImageBuffer whole;
        ASSERT_TRUE(whole.SetFromDIB(dib));
        int read = 0;
        for (std::size_t length = 0; length < dib.size(); ++length) {
            CImageBuffer image;
            if (!image.SetFromDIB(dib.first(length)))
                continue;
            // Counted so that the test can't pass by refusing all the prefixes and comparing
            // nothing.
            ++read;
            // The sizes must match before the bytes are compared, because the loop indexes both
            // pictures with the byte count of one.
            ASSERT_EQ(image.Width(), whole.Width());
            ASSERT_EQ(image.Height(), whole.Height());
            // Each byte is the whole file's or still zero.
            const std::uint8_t* p = image.Pixels();
            const std::uint8_t* q = whole.Pixels();
            // Summed up and checked once a length, so a bad prefix gives a single message and not
            // one for each byte.
            std::size_t wrong = 0;
            for (std::size_t i = 0; i < image.ByteCount(); ++i)
                wrong += p[i] != 0 && p[i] != q[i];
            ASSERT_EQ(wrong, 0u) << "length " << length;
        }
        EXPECT_GT(read, 0);
    }
}
