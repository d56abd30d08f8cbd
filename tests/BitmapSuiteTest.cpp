// Every picture of the bitmap test suite against what its manifest expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "TestHosts.h"
#include "image/ImageBuffer.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(VASTARIA_TEST_DATA) / "bmpsuite";

// One line of the manifest. The test acts on two words in expected, "decode" and "refuse"; with
// other text both outcomes are accepted. An empty reference means there is no picture to compare
// with.
struct SuiteEntry {
    std::string file, expected, reference;
};

std::vector<SuiteEntry> ReadManifest()
{
    std::vector<SuiteEntry> entries;
    // A manifest that can't be opened isn't reported here: the reads fail, the list stays empty,
    // and the count check at the start of the test catches it.
    std::ifstream in(kSuite / "manifest.tsv");
    std::string line;
    std::getline(in, line);  // column names
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '\t');)
            cells.push_back(cell);
        // Splitting with getline yields no cell for an empty last column, so a line without a
        // reference comes out short. Filling up to 8 makes cells[6] and cells[7] valid, empty if
        // absent.
        cells.resize(8);
        entries.push_back({cells[0], cells[6], cells[7]});
    }
    return entries;
}

// A binary PPM (P6, maxval 255) as a picture in buffer rows.
bool ReadPpm(const fs::path& path, CImageBuffer& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Takes the single whitespace byte after the maximum value. Skipping whitespace in general
    // would be wrong, since the first pixel byte may have the value of a blank or a newline.
    in.get();
    if (magic != "P6" || maxval != 255 || !image.Create(w, h))
        return false;
    for (int row = 0; row < h; ++row) {
        // PPM rows run from the top down while the buffer's row 0 is at the bottom: with h = 3 the
        // first row read goes to Row(2).
        std::uint8_t* out = image.Row(h - 1 - row);
        for (int x = 0; x < w; ++x) {
            char rgb[3];
            in.read(rgb, 3);
            // The file stores red, green, blue and the buffer blue, green, red.
            out[3 * x] = std::uint8_t(rgb[2]);
            out[3 * x + 1] = std::uint8_t(rgb[1]);
            out[3 * x + 2] = std::uint8_t(rgb[0]);
        }
    }
    // A read that comes up short leaves the stream failed through all later reads, so one check at
    // the end covers a truncated file.
    return bool(in);
}

// Where the reader's rules give a picture other than the suite's reference
// for a file the manifest lets it read or refuse, the reason.
const std::map<std::string, std::string> kKnownDifferences = {
    {"questionable/pal8offs.bmp", "the pixel rows are taken right after the colour table, not at the data offset"},
    {"questionable/pal8os2sp.bmp", "a core header always has 2^bits colours, so the rows start after 256 entries"},
    {"questionable/rgba64.bmp", "64 bits per pixel give a black picture"},
    {"questionable/rgb32-7187.bmp", "channels wider than 8 bits are scaled with rounding, the reference truncates"},
    {"questionable/rgba32-61754.bmp", "channels wider than 8 bits are scaled with rounding, the reference truncates"},
    {"questionable/rgba32-81284.bmp", "channels wider than 8 bits are scaled with rounding, the reference truncates"},
    {"questionable/rgba32-1010102.bmp", "channels wider than 8 bits are scaled with rounding"},
    {"questionable/rgb32-111110.bmp", "channels wider than 8 bits are scaled with rounding"},
    {"questionable/rgba32-1.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba32-2.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba32abf.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba32h56.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba16-4444.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba16-1924.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
    {"questionable/rgba16-5551.bmp", "alpha is ignored; the reference shows transparent pixels as black"},
};

// Run-length pixels that the data never reaches stay black; the suite shows
// that picture in its "-b" reference.
fs::path ReferenceFor(const SuiteEntry& e)
{
    fs::path black = kSuite / "reference" / (e.reference + "-b.ppm");
    if (fs::exists(black))
        return black;
    return kSuite / "reference" / (e.reference + ".ppm");
}

int CountDifferentPixels(const CImageBuffer& a, const CImageBuffer& b)
{
    // Both pictures must have the same size; the loops use that of the first for both. The caller
    // asserts this beforehand.
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differ += a.GetPixel(x, y) != b.GetPixel(x, y);
    return differ;
}

}  // namespace

TEST(BitmapSuite, EveryFileIsReadOrRefusedAsTheManifestSays)
{
    const std::vector<SuiteEntry> entries = ReadManifest();
    // Without this a missing or nearly empty manifest would let the loop pass with little or
    // nothing checked.
    ASSERT_GT(entries.size(), 80u);
    for (const SuiteEntry& e : entries) {
        SCOPED_TRACE(e.file);
        CImageBuffer image;
        // A small picture of known size and colour, so that a refusal which touched the buffer
        // shows in the width or the hash.
        MakePicture(image, 5, 3, 0x123456);
        const std::uint64_t before = PictureHash(image);
        BmpReadResult outcome = BmpReadResult::kOk;
        const bool read = image.LoadBmp((kSuite / e.file).string(), &outcome);
        // The return value and the outcome are two reports of one result and must agree, for
        // refused files as well.
        EXPECT_EQ(read, outcome == BmpReadResult::kOk);
        if (e.expected == "refuse")
            EXPECT_FALSE(read);
        if (e.expected == "decode")
            EXPECT_TRUE(read);
        if (!read) {
            // The manifest names files that should exist, so this result points to a wrong path or
            // a missing file and must not count as a proper refusal.
            EXPECT_NE(outcome, BmpReadResult::kCannotOpen);
            EXPECT_EQ(image.Width(), 5);
            EXPECT_EQ(PictureHash(image), before) << "a refused file changed the buffer";
            continue;
        }
        if (e.reference.empty())
            continue;
        CImageBuffer reference;
        ASSERT_TRUE(ReadPpm(ReferenceFor(e), reference));
        ASSERT_EQ(image.Width(), reference.Width());
        ASSERT_EQ(image.Height(), reference.Height());
        const int differ = CountDifferentPixels(image, reference);
        // A file marked "decode" must match exactly, even if it were listed in kKnownDifferences.
        // For the others the list lifts only the pixel comparison; the size was already required
        // to match above.
        if (e.expected == "decode" || !kKnownDifferences.count(e.file))
            EXPECT_EQ(differ, 0) << "pixels that differ from the reference";
    }
}
