// Pictures of 16384 x 16384 pixels, the largest there are: rendered, saved,
// read, undone and redone within the memory of the picture, one undo copy
// where there is undo, the compressed history and a little scratch; and planets drawn in tiles. Each run of vastaria-render is a child whose peak resident
// memory wait4 reports. Skipped where memory is short or where a sanitizer
// makes the figures meaningless.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "TestHosts.h"
#include "elements/Nebula.h"
#include "elements/Placement.h"
#include "elements/StarField.h"
#include "history/EditHistory.h"
#include "host/PortableMath.h"
#include "image/UndoableImage.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string g_strRender;  // the vastaria-render to run, from the command line

constexpr int kSide = 16384;
constexpr double kMiB = 1024.0 * 1024.0;
// Room for everything but pictures: render threads' rows, codec state, the
// file bands, the program and its libraries.
constexpr double kScratchMiB = 64;

double PictureMiB(int width, int height)
{
    return double(width) * height * 3 / kMiB;
}

// The budget: so many pictures, one undo copy, scratch, and 15 % to spare.
double BudgetMiB(double picturesMiB, double undoMiB)
{
    return 1.15 * (picturesMiB + undoMiB + kScratchMiB);
}

bool UnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Starts vastaria-render with args; its process id, or -1.
pid_t Start(const std::vector<std::string>& args)
{
    std::vector<std::string> all = {g_strRender, "--quiet"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    return posix_spawn(&pid, g_strRender.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// Waits for the child; its peak resident memory in MiB, or -1 when it failed.
double PeakMiB(pid_t pid)
{
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return double(usage.ru_maxrss) / 1024;  // KiB on Linux
}

class LargePictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (UnderSanitizer())
            GTEST_SKIP() << "a sanitizer's shadow memory makes the memory figures meaningless";
        if (MemAvailableMiB() < 6 * 1024)
            GTEST_SKIP() << "needs 6 GiB of available memory, has " << int(MemAvailableMiB()) << " MiB";
        std::string pattern = (fs::temp_directory_path() / "vastaria-large-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        if (!dir.empty())
            fs::remove_all(dir);
    }
    fs::path dir;
};

// A planet drawn in tiles needs, beside the picture and its undo copy, one
// framebuffer: for a picture of the largest size about a quarter of its
// pixels and a tile a side, at 8 bytes a pixel (colour and depth); then a
// tile's picture and the model's rows.
constexpr double kPlanetScratchMiB = 1024;

}  // namespace

// The planets come first: a child's peak counts this process's own, whose
// memory it shares until it runs vastaria-render (posix_spawn), and later
// tests hold large pictures here.

// A Moon filling the picture, at half and at the largest size, draws
// through tiles: the picture, the undo copy and a gibibyte at most.
TEST_F(LargePictureTest, APlanetFillingThePictureStaysWithinTheBudget)
{
    for (int side : {kSide / 2, kSide}) {
        const std::string out = (dir / "moon.bmp").string();
        const std::string size = std::to_string(side) + "x" + std::to_string(side);
        const std::string rect = "moon@0,0," + std::to_string(side) + "," + std::to_string(side);
        const double peak = PeakMiB(Start({"--size", size, "--seed", "3", "--place", rect, "-o", out}));
        const double picture = PictureMiB(side, side);
        EXPECT_GT(peak, 0) << "the render failed";
        EXPECT_LT(peak, 2 * picture + kPlanetScratchMiB) << side;
        std::cout << "Moon of " << side << ": peak " << peak << " MiB (picture " << picture << ")\n";
        // The disc's centre is drawn, its corners are not.
        std::ifstream bmp(out, std::ios::binary);
        std::vector<char> row(std::size_t(side) * 3);
        bmp.seekg(54 + std::streamoff(side / 2) * std::streamoff(row.size())).read(row.data(), std::streamsize(row.size()));
        EXPECT_NE(row[std::size_t(side / 2) * 3 + 1], 0) << "the centre";
        EXPECT_EQ(row[0], 0) << "the left edge";
        fs::remove(out);
    }
}

// A planet far larger than any framebuffer, whose limb crosses a small
// picture, is drawn where it meets the picture, within the picture's
// memory and a tile's.
TEST_F(LargePictureTest, APlanetLargerThanAnyFramebufferDrawsItsVisiblePart)
{
    const std::string out = (dir / "limb.bmp").string();
    // The disc is about 0.76 of its 30000 pixels across, centred at
    // (-10400, 1000): its limb crosses the picture near x = 1030.
    const double peak = PeakMiB(Start({"--size", "2000x2000", "--seed", "3", "--place", "moon@-25400,-14000,4600,16000",
                                       "-o", out}));
    EXPECT_GT(peak, 0) << "the render failed";
    EXPECT_LT(peak, BudgetMiB(2 * PictureMiB(2000, 2000) + 256, 0));
    std::cout << "Moon of 30000 over 2000 x 2000: peak " << peak << " MiB\n";
    CImageBuffer picture;
    ASSERT_TRUE(picture.LoadBmp(out));
    for (int y : {100, 1000, 1900}) {
        EXPECT_NE(picture.GetPixel(500, y), 0u) << "inside the disc at row " << y;
        EXPECT_EQ(picture.GetPixel(1500, y), 0u) << "beyond the limb at row " << y;
    }
}

// A star field over the whole picture and a nebula over a quarter, saved as
// a bitmap (the renderer undoes nothing, so it keeps no undo copy of the
// whole picture); that bitmap opened and saved as PNG; and, beside it, a
// layer of half the height, whose two renders are the pictures and whose
// rows are separated as they are written.
TEST_F(LargePictureTest, RenderingOpeningAndSavingStayWithinTheBudget)
{
    const std::string big = (dir / "big.bmp").string(), png = (dir / "big.png").string(),
                      layer = (dir / "layer.png").string();
    const std::vector<std::string> elements = {"--seed", "1", "--place", "starfield", "--place", "nebula@0,0,8192,8192"};
    std::vector<std::string> args = {"--size", "16384x16384", "-o", big};
    args.insert(args.end(), elements.begin(), elements.end());
    const double full = PictureMiB(kSide, kSide), half = PictureMiB(kSide, kSide / 2);
    const double bmpPeak = PeakMiB(Start(args));
    EXPECT_GT(bmpPeak, 0) << "the render failed";
    EXPECT_LT(bmpPeak, BudgetMiB(full, 0)) << "render and save a bitmap";
    EXPECT_EQ(fs::file_size(big), 54u + std::uintmax_t(kSide) * kSide * 3);

    // Independent of each other: run side by side to keep the test short.
    const pid_t toPng = Start({"--input", big, "-o", png});
    args = {"--size", "16384x8192", "--transparent", "-o", layer};
    args.insert(args.end(), elements.begin(), elements.end());
    const pid_t toLayer = Start(args);
    const double pngPeak = PeakMiB(toPng), layerPeak = PeakMiB(toLayer);
    EXPECT_GT(pngPeak, 0) << "reading the bitmap or writing the PNG failed";
    EXPECT_LT(pngPeak, BudgetMiB(full, 0)) << "open a bitmap, save a PNG";
    EXPECT_GT(layerPeak, 0) << "the layer failed";
    EXPECT_LT(layerPeak, BudgetMiB(2 * half, 0)) << "the transparent layer";
    std::cout << "peak MiB: bitmap " << bmpPeak << ", bitmap to PNG " << pngPeak << ", layer " << layerPeak
              << " (picture " << full << ")\n";

    // The PNG holds the picture: the bitmap's first rows read back from it.
    CImageBuffer fromPng;
    ASSERT_TRUE(fromPng.LoadPng(png, 0));
    std::ifstream bmp(big, std::ios::binary);
    std::vector<char> rows(std::size_t(fromPng.Stride()) * 64);
    bmp.seekg(54).read(rows.data(), std::streamsize(rows.size()));
    EXPECT_EQ(std::memcmp(rows.data(), fromPng.Pixels(), rows.size()), 0);
}

namespace {

// The colour of palette index i in the run-length file below, as blue,
// green, red.
std::array<std::uint8_t, 3> RunColour(unsigned i)
{
    return {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(3 * i)};
}

// An RLE8 file of side x side pixels in literal runs only, the least compact
// data there is (about 270 MB for the largest side): pixel x of row y has
// index (x + y) mod 256.
bool WriteLiteralRuns(const fs::path& path, int side)
{
    std::vector<std::vector<std::uint8_t>> rows(256);
    for (int y = 0; y < 256; ++y) {
        std::vector<std::uint8_t>& r = rows[std::size_t(y)];
        for (int x = 0; x < side; x += 254) {
            const int n = std::min(254, side - x);  // at least 3 for the sides used here
            r.insert(r.end(), {0, std::uint8_t(n)});
            for (int i = 0; i < n; ++i)
                r.push_back(std::uint8_t(x + i + y));
            if (n % 2)
                r.push_back(0);
        }
        r.insert(r.end(), {0, 0});
    }
    std::uint64_t data = 2;
    for (int y = 0; y < side; ++y)
        data += rows[std::size_t(y % 256)].size();
    const std::uint32_t offset = 14 + 40 + 1024;
    std::vector<std::uint8_t> head(offset, 0);
    auto put32 = [&head](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            head[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    head[0] = 'B';
    head[1] = 'M';
    put32(2, std::uint32_t(offset + data));
    put32(10, offset);
    put32(14, 40);
    put32(18, std::uint32_t(side));
    put32(22, std::uint32_t(side));
    head[26] = 1;
    head[28] = 8;
    put32(30, 1);  // RLE8
    put32(34, std::uint32_t(data));
    put32(46, 256);
    for (unsigned i = 0; i < 256; ++i) {
        const std::array<std::uint8_t, 3> c = RunColour(i);
        std::copy(c.begin(), c.end(), head.begin() + 54 + 4 * i);
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    for (int y = 0; y < side; ++y) {
        const std::vector<std::uint8_t>& r = rows[std::size_t(y % 256)];
        out.write(reinterpret_cast<const char*>(r.data()), std::streamsize(r.size()));
    }
    out.write("\0\1", 2);
    return bool(out);
}

}  // namespace

// A run-length file is decoded as it is read, and the 256-colour save
// quantises and maps the picture as it is: opening one and saving it with
// 256 colours needs the picture and scratch only. The colours come back.
TEST_F(LargePictureTest, ARunLengthBitmapSavedWith256ColoursNeedsOnlyThePicture)
{
    const fs::path runs = dir / "runs.bmp", saved = dir / "saved.bmp";
    ASSERT_TRUE(WriteLiteralRuns(runs, kSide));
    const double peak = PeakMiB(Start({"--input", runs.string(), "--format", "8", "-o", saved.string()}));
    fs::remove(runs);
    EXPECT_GT(peak, 0) << "reading the runs or writing the bitmap failed";
    EXPECT_LT(peak, BudgetMiB(PictureMiB(kSide, kSide), 0)) << "open run-length data, save with 256 colours";
    std::cout << "peak MiB: run-length bitmap to 256 colours " << peak << "\n";

    // One palette entry per colour; the bottom and top rows map back to them.
    ASSERT_EQ(fs::file_size(saved), 54u + 4u * 256 + std::uintmax_t(kSide) * kSide);
    std::ifstream in(saved, std::ios::binary);
    std::vector<std::uint8_t> table(1024), row(kSide);
    in.seekg(54).read(reinterpret_cast<char*>(table.data()), 1024);
    for (int y : {0, kSide - 1}) {
        in.seekg(54 + 1024 + std::streamoff(y) * kSide).read(reinterpret_cast<char*>(row.data()), kSide);
        int wrong = 0;
        for (int x = 0; x < kSide; ++x) {
            const std::uint8_t* entry = table.data() + 4 * row[std::size_t(x)];
            wrong += RunColour(unsigned(x + y) & 255) != std::array<std::uint8_t, 3>{entry[0], entry[1], entry[2]};
        }
        EXPECT_EQ(wrong, 0) << "row " << y;
    }
}

// A placement keeps a copy of its own rectangle only, and Undo puts it back.
TEST_F(LargePictureTest, APlacementSavesItsRegionAndUndoesIt)
{
    ScopedTestHosts hosts;
    CUndoableImage picture;
    ASSERT_TRUE(picture.Image().Create(kSide, kSide));
    picture.Image().Fill(0x102030);
    CNebula nebula;
    nebula.SetRotation(0);  // so that its bounds are its rectangle
    nebula.m_bScaleDetail = false;  // as it has always drawn, its centre is not clear
    const PlacementOutcome out = PlaceDraggedElement(picture, nebula, {4096, 4096, 12288, 12288}, 5);
    ASSERT_EQ(out.result, PlacementResult::kPlaced);
    ASSERT_TRUE(picture.CanUndo());
    EXPECT_EQ(picture.UndoImage()->Width(), 8192);
    EXPECT_EQ(picture.UndoImage()->Height(), 8192);
    EXPECT_NE(picture.Image().GetPixel(8192, 8192), 0x102030u);
    picture.Undo();
    const CImageBuffer& image = picture.Image();
    bool restored = true;
    for (int y = 0; y < kSide && restored; ++y)
        for (int x = 0; x < kSide && restored; x += 97)
            restored = image.GetPixel(x, y) == 0x102030u;
    EXPECT_TRUE(restored);
    struct rusage self {};
    ::getrusage(RUSAGE_SELF, &self);
    const double region = PictureMiB(8192, 8192);
    EXPECT_LT(double(self.ru_maxrss) / 1024, BudgetMiB(PictureMiB(kSide, kSide), region));
}

namespace {

// What the child of the history test found.
struct CHistoryFigures {
    std::size_t budget = 0, held = 0, steps = 0, dropped = 0;
    bool undoneToBlack = false, redoneToLast = false;
};

// Twenty steps over the whole picture, star fields and clears by turns,
// under the default budget; then Undo to the start and Redo to the end.
CHistoryFigures TwentyFullPictureSteps()
{
    ScopedTestHosts hosts;
    CHistoryFigures figures;
    CUndoableImage picture;
    if (!picture.Image().Create(kSide, kSide))
        return figures;
    CStarField field;
    field.LoadDefaults();
    CEditHistory history;
    const CPixelRect all(0, 0, kSide, kSide);
    for (int i = 0; i < 20; ++i) {
        if (i % 2 == 0) {
            RenderIntoRect(picture, field, all);
            history.RecordPlacement(CHistoryStep::Placement("Star Field", {}), picture);
        } else {
            const std::uint32_t colour = 0x010101u * std::uint32_t(i);
            history.Record(CHistoryStep::Fill(HistoryStepKind::kClear, all, 0), picture.Image(), all,
                           [&] { picture.Image().Fill(colour); });
        }
    }
    figures.budget = history.Budget();
    figures.held = history.BytesHeld();
    figures.steps = history.Count();
    figures.dropped = history.DroppedCount();
    const std::uint64_t last = PictureHash(picture.Image());
    while (history.Undo(picture.Image()))
        ;
    figures.undoneToBlack = true;
    for (int y = 0; y < kSide && figures.undoneToBlack; ++y)
        for (int x = 0; x < kSide && figures.undoneToBlack; x += 97)
            figures.undoneToBlack = picture.Image().GetPixel(x, y) == 0;
    while (history.Redo(picture.Image()))
        ;
    figures.redoneToLast = PictureHash(picture.Image()) == last;
    return figures;
}

}  // namespace

// The history of a picture of the largest size keeps twenty whole-picture
// steps within its budget, beside the picture and one placement's undo
// copy, and they undo and redo exactly. A child does the work, so that its
// peak is its own.
TEST_F(LargePictureTest, TwentyWholePictureStepsStayWithinTheHistorysBudget)
{
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(channel[0]);
        const CHistoryFigures figures = TwentyFullPictureSteps();
        const bool written = ::write(channel[1], &figures, sizeof figures) == ssize_t(sizeof figures);
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    CHistoryFigures figures;
    const bool read = ::read(channel[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::close(channel[0]);
    const double peak = PeakMiB(child);
    ASSERT_TRUE(read) << "the child failed";
    EXPECT_EQ(figures.steps, 20u);
    EXPECT_EQ(figures.dropped, 0u);
    EXPECT_LE(figures.held, figures.budget);
    EXPECT_TRUE(figures.undoneToBlack);
    EXPECT_TRUE(figures.redoneToLast);
    const double full = PictureMiB(kSide, kSide), held = double(figures.held) / kMiB;
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, BudgetMiB(full, full) + held) << "the picture, one undo copy and the history";
    std::cout << "history: " << figures.steps << " steps hold " << held << " MiB of a budget of "
              << double(figures.budget) / kMiB << " MiB; peak " << peak << " MiB (picture " << full << ")\n";
}

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::cerr << "usage: vastaria_large_tests VASTARIA-RENDER\n";
        return 2;
    }
    g_strRender = argv[1];
    return RUN_ALL_TESTS();
}
