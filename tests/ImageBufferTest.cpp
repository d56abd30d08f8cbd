/*
 * Checks the picture buffer's geometry, pixel operations, single undo and file saving. Pixels are
 * addressed by buffer row, with row 0 at the bottom of the picture, so a rectangle in image
 * coordinates goes through FlipRect before a blit, while SaveUndo converts its own. Colours are
 * 0xRRGGBB, except the transparency key and its tolerance, which hold red in the low byte. The
 * saving tests share a fixture with a temporary folder, and counting its entries after a save
 * shows whether a stray file was left. Saves that must meet missing rights or a full file go
 * through SaveAsOrdinaryUser and SaveUnderFileSizeLimit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <csignal>
#include <sys/resource.h>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SaveInChild.h"
#include "TestHosts.h"
#include "image/ImageBuffer.h"
#include "image/UndoableImage.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty vector, so a missing file shows up as a wrong size
// or content.
std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The top byte is widened to unsigned first, because shifting it as an int could reach the
    // sign bit. The caller must make sure that at + 3 lies inside the vector.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// A picture whose every pixel has a distinct colour, (x, y) -> red x, green y.
void MakeGradient(CImageBuffer& image, int w, int h)
{
    // Colours stay distinct only while both sides are at most 256, since x and y get one byte
    // each. The constant blue of 7 keeps every pixel different from the black of a new picture.
    image.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.FillRect((std::uint32_t(x) << 16) | (std::uint32_t(y) << 8) | 7, {x, y, x + 1, y + 1});
}

}  // namespace

TEST(ImageBuffer, NewPicturesAreBlackWithPaddedRows)
{
    struct Case {
        int width;
        unsigned stride;
    };
    // A row takes three bytes a pixel, rounded up to a multiple of four: width 5 needs 15 bytes
    // and gets 16, while width 4 needs exactly 12.
    for (Case c : {Case{1, 4}, Case{2, 8}, Case{3, 12}, Case{4, 12}, Case{5, 16}, Case{640, 1920}}) {
        CImageBuffer image;
        ASSERT_TRUE(image.Create(c.width, 3));
        EXPECT_EQ(image.Stride(), c.stride) << c.width;
        for (std::size_t i = 0; i < image.ByteCount(); ++i)
            ASSERT_EQ(image.Pixels()[i], 0) << c.width;
        EXPECT_EQ(image.Header().imageSize, c.stride * 3);
        EXPECT_EQ(image.Header().bitCount, 24);
    }
}

TEST(ImageBuffer, CreateRefusesSizesItCannotHoldAndStaysEmpty)
{
    // Besides zero and negative sides, 2^15 x 2^14 would take 1.5 GiB of pixels, and the byte
    // count of the last pair overflows even a signed 64-bit integer.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-1, 10}, {10, -5}, {1 << 15, 1 << 14}, {INT32_MAX, INT32_MAX}}) {
        CImageBuffer image;
        // The buffer holds a picture first, so the checks show that a refused Create drops the old
        // one instead of keeping it.
        image.Create(4, 4);
        EXPECT_FALSE(image.Create(w, h)) << w << "x" << h;
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_EQ(image.ByteCount(), 0u);
        image.Fill(0xFFFFFF);  // operations on an empty buffer do nothing
        image.AddPixel(0, 0, 1);
    }
    // Freeing must be harmless on a buffer that never held a picture, and when repeated.
    CImageBuffer never;
    never.Free();
    never.Free();
}

TEST(ImageBuffer, FlipRectTurnsImageCoordinatesIntoBufferRows)
{
    CImageBuffer image;
    image.Create(100, 50);
    struct Case {
        CPixelRect view, rows;
    };
    // The new top is height - bottom and the new bottom is height - top. For rows 40 to 70 of 50
    // that gives -20, clamped to 0, and 10; for rows -20 to 10 it gives 40 and 70, and the 70 is
    // kept.
    for (Case c : {Case{{0, 0, 100, 50}, {0, 0, 100, 50}},
                   Case{{10, 0, 20, 10}, {10, 40, 20, 50}},    // top rows are the last buffer rows
                   Case{{0, 40, 10, 70}, {0, 0, 10, 10}},      // below the bottom: top clamps to 0
                   Case{{0, -20, 10, 10}, {0, 40, 10, 70}}}) { // above the top: bottom stays beyond
        CPixelRect r = c.view;
        image.FlipRect(r);
        EXPECT_EQ(r, c.rows);
    }
}

TEST(ImageBuffer, ClipRectReportsTheSidesItCut)
{
    CImageBuffer image;
    image.Create(10, 10);
    struct Case {
        CPixelRect in, out;
        int flags;
    };
    // The flags add up: 1 for the left side, 2 for the top, 4 for the right and 8 for the bottom,
    // so a rectangle cut on all four sides gives 15.
    for (Case c : {Case{{1, 1, 9, 9}, {1, 1, 9, 9}, 0}, Case{{-3, 2, 4, 5}, {0, 2, 4, 5}, 1},
                   Case{{2, -1, 4, 5}, {2, 0, 4, 5}, 2}, Case{{2, 2, 14, 5}, {2, 2, 10, 5}, 4},
                   Case{{2, 2, 4, 50}, {2, 2, 4, 10}, 8}, Case{{-1, -1, 11, 11}, {0, 0, 10, 10}, 15}}) {
        CPixelRect r = c.in;
        EXPECT_EQ(image.ClipRect(r), c.flags);
        EXPECT_EQ(r, c.out);
    }
}

TEST(ImageBuffer, CopyRectReturnsTheClippedPart)
{
    CImageBuffer image;
    MakeGradient(image, 8, 6);
    CPixelRect r(5, -2, 12, 3);
    // CopyRect also narrows the caller's rectangle to the part it copied: columns 5 to 12 end at
    // the width of 8, and rows from -2 start at 0.
    auto copy = image.CopyRect(r);
    ASSERT_TRUE(copy);
    EXPECT_EQ(r, CPixelRect(5, 0, 8, 3));
    ASSERT_EQ(copy->Width(), 3);
    ASSERT_EQ(copy->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(copy->GetPixel(x, y), image.GetPixel(x + 5, y));
    // Three pixels fill bytes 0 to 8 of a 12-byte row, so byte 9 is the first padding byte.
    EXPECT_EQ(copy->Row(0)[9], 0);  // padding stays zero
    CPixelRect outside(20, 20, 30, 30);
    EXPECT_FALSE(image.CopyRect(outside));
}

TEST(ImageBuffer, BlitOfARectangleCutAtTheBottomLinesUpWithTheView)
{
    // A 4x4 source placed in image coordinates at rows 8..12 of a 10-row
    // picture: its last two rows hang below the picture and must be dropped.
    CImageBuffer image, source;
    image.Create(6, 10);
    MakeGradient(source, 4, 4);
    CPixelRect r(1, 8, 5, 12);
    // With 10 rows, the top becomes 10 - 8 = 2 as the new bottom, and 10 - 12 = -2 is clamped to
    // 0. The rectangle is now two rows high for a source of four.
    image.FlipRect(r);
    EXPECT_EQ(r, CPixelRect(1, 0, 5, 2));
    // Blit has to skip the two lowest source rows, which hang below the picture. Starting at
    // source row 0 instead would shift the visible part by two rows.
    image.Blit(source, r, false, 0, 0);
    // Source rows are bottom-up too: the view's rows 8 and 9 hold source rows 3 and 2.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.GetPixel(1 + x, 1), source.GetPixel(x, 3));
        EXPECT_EQ(image.GetPixel(1 + x, 0), source.GetPixel(x, 2));
    }
    // These neighbours left, right and above the rectangle must keep the black of the new picture.
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
    EXPECT_EQ(image.GetPixel(5, 0), 0u);
    EXPECT_EQ(image.GetPixel(1, 2), 0u);
}

TEST(ImageBuffer, BlitLeftOfThePictureSkipsTheHiddenColumns)
{
    CImageBuffer image, source;
    image.Create(4, 2);
    MakeGradient(source, 4, 2);
    // Destination columns -2 and -1 are hidden, so picture column 0 takes source column 2.
    image.Blit(source, {-2, 0, 2, 2}, false, 0, 0);
    EXPECT_EQ(image.GetPixel(0, 0), source.GetPixel(2, 0));
    EXPECT_EQ(image.GetPixel(1, 1), source.GetPixel(3, 1));
    EXPECT_EQ(image.GetPixel(2, 0), 0u);
}

TEST(ImageBuffer, TransparentBlitLeavesColoursWithinTheTolerance)
{
    CImageBuffer image, source;
    MakePicture(image, 3, 1, 0x101010);
    source.Create(3, 1);
    const std::uint32_t key = 0x204060;  // COLORREF: red 0x60, green 0x40, blue 0x20
    source.FillRect(0x604020, {0, 0, 1, 1});  // exactly the key
    source.FillRect(0x614020, {1, 0, 2, 1});  // red off by one
    source.FillRect(0x604022, {2, 0, 3, 1});  // blue off by two
    // With a tolerance of 0 only the exact key colour is left out, so a difference of one in a
    // single channel is enough to copy the pixel.
    image.Blit(source, {0, 0, 3, 1}, true, key, 0);
    EXPECT_EQ(image.GetPixel(0, 0), 0x101010u);
    EXPECT_EQ(image.GetPixel(1, 0), 0x614020u);
    EXPECT_EQ(image.GetPixel(2, 0), 0x604022u);

    // The first blit overwrote pixels 1 and 2, so the background is laid afresh before the
    // tolerance is tried.
    MakePicture(image, 3, 1, 0x101010);
    // Each channel is compared on its own: red 0x61 is within 1 of 0x60 and stays transparent,
    // while blue 0x22 is 2 away from 0x20 and is copied.
    image.Blit(source, {0, 0, 3, 1}, true, key, 0x010001);  // red and blue tolerance 1
    EXPECT_EQ(image.GetPixel(1, 0), 0x101010u);
    EXPECT_EQ(image.GetPixel(2, 0), 0x604022u);
}

TEST(ImageBuffer, AddPixelSaturatesEachChannel)
{
    CImageBuffer image;
    MakePicture(image, 2, 2, 0xF00010);          // red 240, green 0, blue 16
    image.AddPixel(1, 1, 0x808080);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF8090u);  // red 255, green 128, blue 144
    // Without a bounds check, x = 2 would touch bytes 6 to 8 of 8-byte rows: two padding bytes and
    // the first byte of the next row.
    image.AddPixel(2, 0, 0x808080);             // outside: nothing
    image.AddPixel(-1, 0, 0x808080);
    EXPECT_EQ(image.GetPixel(0, 0), 0xF00010u);
}

TEST(ImageBuffer, ColourCountOfAHeader)
{
    BitmapInfoHeader h;
    // With colorsUsed at zero the count follows from the depth, 2^8 = 256; a nonzero colorsUsed
    // takes precedence, and 24-bit pictures have no colour table.
    CImageBuffer::FillBitmapInfoHeader(h, 3, 2, 8, 0);
    EXPECT_EQ(CImageBuffer::GetColorCount(h), 256);
    h.colorsUsed = 16;
    EXPECT_EQ(CImageBuffer::GetColorCount(h), 16);
    CImageBuffer::FillBitmapInfoHeader(h, 3, 2, 24, 0);
    EXPECT_EQ(CImageBuffer::GetColorCount(h), 0);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.imageSize, 0u);
}

TEST(UndoableImage, UndoRestoresTheSavedRegionOnce)
{
    CUndoableImage picture;
    CImageBuffer original;
    MakeGradient(picture.Image(), 10, 10);
    MakeGradient(original, 10, 10);
    // Image rows 2 to 6 of 10 become buffer rows 4 to 8, and the columns left of the picture are
    // cut, which leaves a saved piece 4 wide.
    picture.SaveUndo({-5, 2, 4, 6});  // image coordinates, reaching left of the picture
    EXPECT_EQ(picture.UndoImage()->Width(), 4);
    EXPECT_EQ(picture.UndoRect(), CPixelRect(0, 4, 4, 8));
    // Everything is overwritten, not just the saved region, so the loop can tell restored pixels
    // from those Undo must leave alone.
    picture.Image().Fill(0xFFFFFF);
    picture.Undo();
    EXPECT_FALSE(picture.CanUndo());
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            bool saved = x < 4 && y >= 4 && y < 8;
            ASSERT_EQ(picture.Image().GetPixel(x, y), saved ? original.GetPixel(x, y) : 0xFFFFFFu) << x << "," << y;
        }
    // Pixel (0, 5) lies in the saved region and was 0x000507 originally, so a repeated restore
    // would show there.
    picture.Image().Fill(0);
    picture.Undo();  // a second undo does nothing
    EXPECT_EQ(picture.Image().GetPixel(0, 5), 0u);
}

// Gives a saving test its own temporary folder, named after the process id so that test processes
// running at once do not share it.
class SaveBmp24Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vastaria-save-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // A test may have taken away the right to write to the folder, and without it an ordinary
        // user could not delete the entries inside.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(SaveBmp24Test, WritesTheFileLayout)
{
    CImageBuffer image;
    MakePicture(image, 3, 2, 0x112233);
    fs::path file = dir / "a.bmp";
    ASSERT_TRUE(image.SaveBmp24(file.string()));
    std::vector<std::uint8_t> b = ReadFile(file);
    // The 54 bytes are a 14-byte file header and a 40-byte info header; each row has 9 bytes of
    // pixels and 3 of padding.
    ASSERT_EQ(b.size(), 78u);  // 54 + two rows of 12 bytes
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), 78u);
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 3u);
    EXPECT_EQ(Le32(b, 22), 2u);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), 24u);
    EXPECT_EQ(b[54], 0x33);  // blue first
    EXPECT_EQ(b[56], 0x11);
    EXPECT_EQ(b[63], 0);  // padding
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SaveBmp24Test, ReplacesAnExistingFileCompletely)
{
    fs::path file = dir / "a.bmp";
    // The old file is much longer than the new one, so leftover bytes at its end would show in the
    // size.
    std::ofstream(file) << std::string(5000, 'x');
    CImageBuffer image;
    MakePicture(image, 3, 2);
    ASSERT_TRUE(image.SaveBmp24(file.string()));
    EXPECT_EQ(fs::file_size(file), 78u);
}

TEST_F(SaveBmp24Test, AFileInAFolderThatTakesNoNewFilesIsOverwrittenInPlace)
{
    // The 8-bit and PNG files are made piece by piece; in place they too must
    // be whole before the old file is touched.
    using Saver = bool (CImageBuffer::*)(const std::string&, std::string*) const;
    const struct {
        const char* name;
        Saver save;
    } savers[] = {{"24", &CImageBuffer::SaveBmp24}, {"8", &CImageBuffer::SaveBmp8}, {"png", &CImageBuffer::SavePng}};
    CImageBuffer image;
    MakeGradient(image, 7, 5);
    for (const auto& saver : savers) {
        const fs::path file = dir / "keep.bmp", reference = dir / "reference.bmp";
        // The reference is written while the folder still takes new files; the save in place must
        // later produce the same bytes.
        ASSERT_TRUE((image.*saver.save)(reference.string(), nullptr)) << saver.name;
        std::ofstream(file) << std::string(5000, 'x');  // longer than the picture's file
        fs::permissions(file, fs::perms::all);
        struct stat st;
        // The inode number tells the two ways of saving apart: overwriting in place keeps it,
        // while renaming a new file over the old one changes it.
        const ino_t inode = ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
        // Without write permission on the folder no file can be created or renamed in it, although
        // the file itself stays writable. Root is not bound by these bits, hence the save as an
        // ordinary user.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
        EXPECT_TRUE(SaveAsOrdinaryUser([&] { return (image.*saver.save)(file.string(), nullptr); })) << saver.name;
        fs::permissions(dir, fs::perms::owner_all);
        EXPECT_EQ(ReadFile(file), ReadFile(reference)) << saver.name;
        EXPECT_EQ(::stat(file.c_str(), &st) == 0 ? st.st_ino : 0, inode) << saver.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << saver.name;
        fs::remove(file);
        fs::remove(reference);
    }
}

TEST_F(SaveBmp24Test, PicturesLargerThanTheWritersBuffersReadBackExactly)
{
    // Over a megabyte of file in every format, so the rows reach the file in
    // several pieces; at most 256 colours, a different one every few rows, so
    // the 8-bit file is exact too and a band in the wrong place shows.
    CImageBuffer image;
    ASSERT_TRUE(image.Create(1500, 3000));
    // Bands y / 12 run from 0 to 249, which gives 250 colours, with band 0 as black as the
    // background. The right edge moves with y % 7, so neighbouring rows differ even within a band.
    for (int y = 0; y < image.Height(); ++y)
        image.FillRect(std::uint32_t(y / 12) * 0x010305u, {0, y, image.Width() / 2 + y % 7, y + 1});
    const char* names[] = {"a24.bmp", "a8.bmp", "a.png"};
    ASSERT_TRUE(image.SaveBmp24((dir / names[0]).string()));
    ASSERT_TRUE(image.SaveBmp8((dir / names[1]).string()));
    ASSERT_TRUE(image.SavePng((dir / names[2]).string()));
    for (const char* name : names) {
        CImageBuffer back;
        ASSERT_TRUE(back.LoadPicture((dir / name).string(), 0)) << name;
        ASSERT_EQ(back.Width(), image.Width());
        ASSERT_EQ(back.Height(), image.Height());
        // A row of 1500 pixels is 4500 bytes, a multiple of four, so the comparison covers pixels
        // alone and no padding.
        EXPECT_EQ(std::memcmp(back.Pixels(), image.Pixels(), image.ByteCount()), 0) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

TEST_F(SaveBmp24Test, AFileThatMayNotBeWrittenIsNotReplaced)
{
    fs::path file = dir / "protected.bmp";
    std::ofstream(file) << "old contents";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Since the folder would allow a replacement by renaming, the refusal has to come from the
    // permissions of the file itself.
    fs::permissions(dir, fs::perms::all);  // the folder itself takes new files
    CImageBuffer image;
    MakePicture(image, 3, 2);
    EXPECT_FALSE(SaveAsOrdinaryUser([&] { return image.SaveBmp24(file.string()); }));
    EXPECT_FALSE(SaveAsOrdinaryUser([&] { return image.SaveBmp8(file.string()); }));
    EXPECT_EQ(ReadFile(file).size(), 12u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // A new name in the same folder succeeds for the same user, which ties the refusals above to
    // the protected file.
    EXPECT_TRUE(SaveAsOrdinaryUser([&] { return image.SaveBmp24((dir / "new.bmp").string()); }));
}

TEST_F(SaveBmp24Test, SavingThroughALinkReplacesTheFileItPointsTo)
{
    fs::path file = dir / "real.bmp", link = dir / "link.bmp";
    std::ofstream(file) << "old contents";
    // The link's target is relative, so it must be resolved against the link's folder and not the
    // working directory.
    fs::create_symlink("real.bmp", link);
    CImageBuffer image;
    MakePicture(image, 3, 2);
    ASSERT_TRUE(image.SaveBmp24(link.string()));
    // Renaming a new file over the path as given would have turned the link into an ordinary file
    // and left real.bmp with its old contents.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(file).size(), 78u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(SaveBmp24Test, AShortWriteNeverReplacesTheTarget)
{
    fs::path file = dir / "keep.bmp";
    std::ofstream(file) << "old contents";
    CImageBuffer image;
    MakePicture(image, 100, 100, 0x123456);
    image.FillRect(0x654321, {0, 0, 50, 50});
    // The 24-bit file needs 54 + 100 * 300 = 30054 bytes and the 8-bit one over 10000, so both hit
    // the limit of 4096 partway through.
    EXPECT_FALSE(SaveUnderFileSizeLimit([&] { return image.SaveBmp24(file.string()); }, 4096));
    EXPECT_FALSE(SaveUnderFileSizeLimit([&] { return image.SaveBmp8(file.string()); }, 4096));
    EXPECT_EQ(ReadFile(file).size(), 12u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // With room for the whole file the same save succeeds, so it was the limit that made it fail
    // before.
    EXPECT_TRUE(SaveUnderFileSizeLimit([&] { return image.SaveBmp8(file.string()); }, 1 << 20));
    EXPECT_GT(ReadFile(file).size(), 10000u);

    // A missing folder is an error and is not created, and an empty buffer is refused without
    // leaving a file.
    EXPECT_FALSE(image.SaveBmp24((dir / "missing" / "a.bmp").string()));
    EXPECT_FALSE(image.SaveBmp8((dir / "missing" / "a.bmp").string()));
    EXPECT_FALSE(CImageBuffer().SaveBmp24((dir / "empty.bmp").string()));
    EXPECT_FALSE(fs::exists(dir / "empty.bmp"));
}
