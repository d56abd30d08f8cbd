// The 256-colour writer, its octree palette and nearest-colour search, and
// the packed block for the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <pty.h>
#include <random>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "BitmapBytes.h"
#include "SaveInChild.h"
#include "TestHosts.h"
#include "image/AtomicFileWriter.h"
#include "image/ImageBuffer.h"
#include "image/OctreeQuantizer.h"
#include "image/PaletteMatcher.h"

namespace fs = std::filesystem;

namespace {

// The bytes at to at + 3 must lie inside b, as nothing here checks it. The bytes 99 66 33 00 give
// 0x00336699.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    // The top byte is made unsigned before its shift: as a plain int, 0x80 shifted by 24 would
    // land in the sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The quantiser written the plain way, with owned nodes and lists of
// pointers, as a reference for the pooled one.
class PlainOctree {
public:
    // child owns the nodes below; next only links the inner nodes of one level and owns nothing.
    // count and the sums stay 0 in an inner node until Add folds its children into it.
    struct Node {
        bool leaf = false;
        std::uint64_t count = 0, r = 0, g = 0, b = 0;
        std::unique_ptr<Node> child[8];
        Node* next = nullptr;
    };
    explicit PlainOctree(int maxColors) : m_max(maxColors) {}
    // Walks down from the root, making the nodes it lacks, and counts the colour in the leaf it
    // reaches. Then it folds the deepest nodes until at most m_max leaves are left. m_max must be
    // at least 1, because a root that is itself a leaf cannot be folded further.
    void Add(int r, int g, int b)
    {
        std::unique_ptr<Node>* at = &m_root;
        for (int level = 0;; ++level) {
            if (!*at) {
                *at = std::make_unique<Node>();
                // Eight steps use up all eight bits of each channel, so a leaf made at level 8
                // stands for one exact colour.
                if (level == 8) {
                    (*at)->leaf = true;
                    ++m_leaves;
                } else {
                    (*at)->next = m_lists[level];
                    // New nodes go to the front of their level's list, so the newest is folded
                    // first. This order decides which colours are merged, and changing it can
                    // change the palette.
                    m_lists[level] = at->get();
                }
            }
            Node* n = at->get();
            // A fold turns an inner node into a leaf, so the walk may end above level 8, and the
            // colour then joins that leaf's average.
            if (n->leaf) {
                ++n->count, n->r += r, n->g += g, n->b += b;
                break;
            }
            int s = 7 - level;
            // One bit of each channel picks the child, red counting highest. For red 0x80, green 0
            // and blue 0xFF at level 0 the index is 4 + 0 + 1 = 5.
            at = &n->child[(((r >> s) & 1) << 2) | (((g >> s) & 1) << 1) | ((b >> s) & 1)];
        }
        // One Add makes at most one new leaf, but folding a node with a single child leaves the
        // count as it was, so one fold may not be enough.
        while (m_leaves > m_max) {
            int level = 7;
            while (level > 0 && !m_lists[level])
                --level;
            Node* n = m_lists[level];
            m_lists[level] = n->next;
            int children = 0;
            for (auto& c : n->child)
                if (c) {
                    // No inner node lies deeper than this one, so its children are all leaves with
                    // complete sums, and nothing is lost when they are deleted.
                    n->count += c->count, n->r += c->r, n->g += c->g, n->b += c->b;
                    c.reset();
                    ++children;
                }
            n->leaf = true;
            // The children go and the node itself becomes a leaf: 257 leaves with three children
            // folded leave 255.
            m_leaves -= children - 1;
        }
    }
    // Goes depth first in child order, so entries come out in the order of their octree paths. A
    // leaf has counted at least one colour, so the division is not by zero; averages are rounded
    // down.
    void Collect(const Node* n, std::vector<CPaletteEntry>& out) const
    {
        if (n->leaf) {
            out.push_back({std::uint8_t(n->r / n->count), std::uint8_t(n->g / n->count), std::uint8_t(n->b / n->count), 0});
            return;
        }
        for (auto& c : n->child)
            if (c)
                Collect(c.get(), out);
    }
    // At least one colour must have been added, since before that there is no root to collect
    // from.
    std::vector<CPaletteEntry> Palette() const
    {
        std::vector<CPaletteEntry> out;
        Collect(m_root.get(), out);
        return out;
    }

private:
    int m_max, m_leaves = 0;
    std::unique_ptr<Node> m_root;
    // The front of each level's list. Only levels 0 to 7 are used, as nodes at level 8 are leaves
    // and are not listed.
    Node* m_lists[9] = {};
};

// A picture of noisy colour blobs: many colours, and runs of equal ones.
void MakeBlobs(CImageBuffer& image, int w, int h, unsigned seed)
{
    image.Create(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A random number is drawn even where the next lines replace it, so the noise at a
            // pixel depends only on the seed and the pixel's place in the scan.
            std::uint32_t v = random() & 0x0F0F0F;
            if ((x / 3 + y) % 4 == 0)
                v = 0x406080;
            // Red follows x and green follows y. The noise is ORed in, not added, so no channel
            // can carry into the next.
            image.FillRect(((std::uint32_t(x) * 255 / std::uint32_t(w)) << 16) | ((std::uint32_t(y) * 255 / std::uint32_t(h)) << 8) | v,
                           {x, y, x + 1, y + 1});
        }
}

class BitmapWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("vastaria-write-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The names in the folder, sorted; a temporary file left behind shows here.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.insert(entry.path().filename().string());
        return names;
    }
    fs::path dir;
};

using SaveFunction = bool (CImageBuffer::*)(const std::string&, std::string*) const;
// Some tests take kWriters[0] for the reference bytes of SaveBmp24, so the 24-bit writer has to
// stay first.
const SaveFunction kWriters[] = {&CImageBuffer::SaveBmp24, &CImageBuffer::SaveBmp8};

// The bytes a save into a new regular file writes.
std::vector<std::uint8_t> RegularSave(const CImageBuffer& image, SaveFunction save, const fs::path& scratch)
{
    EXPECT_TRUE((image.*save)(scratch.string(), nullptr));
    std::vector<std::uint8_t> bytes = ReadBytes(scratch);
    // The scratch file must go, or the tests that compare Names() afterwards would find it.
    fs::remove(scratch);
    return bytes;
}

// Reads fd until end of file, or until want bytes when want is not 0. Gives
// up after five seconds without a byte, so that a writer that never comes
// fails the test instead of hanging it.
std::vector<std::uint8_t> ReadAll(int fd, std::size_t want = 0)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    pollfd waiting = {fd, POLLIN, 0};
    // On Linux a read from a pipe that no writer has opened yet returns 0, like end of file; poll
    // waits for the first writer instead. The five seconds start anew with each wait.
    while ((want == 0 || bytes.size() < want) && ::poll(&waiting, 1, 5000) > 0) {
        // A terminal gives no end of file while its other side is open, so there the caller names
        // the number of bytes, and no more than that is asked for.
        std::size_t ask = want ? std::min(sizeof buffer, want - bytes.size()) : sizeof buffer;
        ssize_t n = ::read(fd, buffer, ask);
        if (n <= 0 && !(n < 0 && errno == EAGAIN))
            break;
        if (n > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace

TEST(OctreePalette, MatchesThePlainQuantiserEntryForEntry)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        CImageBuffer image;
        MakeBlobs(image, 97, 61, seed);
        PlainOctree plain(256);
        // The folds depend on the order in which colours arrive, so the reference gets the pixels
        // row by row, starting at row 0.
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                std::uint32_t p = image.GetPixel(x, y);
                plain.Add(int(p >> 16), int((p >> 8) & 0xFF), int(p & 0xFF));
            }
        std::vector<CPaletteEntry> palette;
        ASSERT_TRUE(BuildOctreePalette(image, 256, 8, palette));
        EXPECT_EQ(palette, plain.Palette()) << seed;
        EXPECT_LE(palette.size(), 256u);
        // A fold removes at most seven leaves, so a tree that has once passed 256 keeps at least
        // 250. A palette of 200 or fewer would have been folded too far.
        EXPECT_GT(palette.size(), 200u);
    }
}

TEST(OctreePalette, RefusesWhatItCannotBuild)
{
    CImageBuffer image, empty;
    MakePicture(image, 2, 2, 0x102030);
    std::vector<CPaletteEntry> palette;
    // Nine levels are more than a channel has bits, a limit of 0 leaves no room for a single leaf,
    // and the empty picture has no colours.
    EXPECT_FALSE(BuildOctreePalette(image, 256, 9, palette));
    EXPECT_FALSE(BuildOctreePalette(image, 0, 8, palette));
    EXPECT_FALSE(BuildOctreePalette(empty, 256, 8, palette));
    EXPECT_TRUE(palette.empty());
    ASSERT_TRUE(BuildOctreePalette(image, 1, 8, palette));
    EXPECT_EQ(palette, (std::vector<CPaletteEntry>{{0x10, 0x20, 0x30, 0}}));
}

TEST(PaletteMatcher, FindsTheNearestEntryAndTheLowestIndexOnTies)
{
    std::mt19937 random(5);
    for (int round = 0; round < 4; ++round) {
        std::vector<CPaletteEntry> palette;
        const int n = round == 0 ? 1 : round == 1 ? 7 : 256;
        for (int i = 0; i < n; ++i)
            palette.push_back({std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 0});
        if (round == 3)  // duplicates and mirrored pairs make ties
            for (int i = 0; i < 128; ++i)
                palette[std::size_t(128 + i)] = i % 2 ? palette[std::size_t(i)]
                                                      : CPaletteEntry{std::uint8_t(255 - palette[std::size_t(i)].red),
                                                                      palette[std::size_t(i)].green, palette[std::size_t(i)].blue, 0};
        CPaletteMatcher matcher(palette);
        for (int k = 0; k < 200000; ++k) {
            const std::uint8_t r = std::uint8_t(random()), g = std::uint8_t(random()), b = std::uint8_t(random());
            int best = INT32_MAX, bestIndex = 0;
            for (int i = 0; i < n; ++i) {
                const CPaletteEntry& e = palette[std::size_t(i)];
                int d = (r - e.red) * (r - e.red) + (g - e.green) * (g - e.green) + (b - e.blue) * (b - e.blue);
                // Strictly less, so the first of several equal entries wins: in the last round
                // entry 129 is a copy of entry 1, and index 1 is expected.
                if (d < best)
                    best = d, bestIndex = i;
            }
            ASSERT_EQ(matcher.Nearest(r, g, b), bestIndex) << int(r) << "," << int(g) << "," << int(b);
        }
    }
}

TEST_F(BitmapWriteTest, OneColourGivesOnePaletteEntry)
{
    CImageBuffer image;
    MakePicture(image, 5, 3, 0x336699);
    const fs::path file = dir / "one.bmp";
    ASSERT_TRUE(image.SaveBmp8(file.string()));
    const std::vector<std::uint8_t> b = ReadBytes(file);
    const std::uint32_t S = 8 * 3;  // rows of 5 bytes padded to 8
    // 54 header bytes, one palette entry of 4 and three rows of 8 make 82 bytes, and the pixels
    // start at 58.
    ASSERT_EQ(b.size(), 54 + 4 + S);
    EXPECT_EQ(Le32(b, 2), 54 + 4 + S);
    EXPECT_EQ(Le32(b, 10), 58u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(b[28], 8);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), S);
    EXPECT_EQ(Le32(b, 46), 1u);
    EXPECT_EQ(Le32(b, 54), 0x00336699u);  // blue, green, red, 0
    CImageBuffer back;
    ASSERT_TRUE(back.LoadBmp(file.string()));
    EXPECT_EQ(PictureHash(back), PictureHash(image));
}

TEST_F(BitmapWriteTest, UpTo256ColoursRoundTripWithOneEntryEach)
{
    for (int colours : {2, 37, 256}) {
        CImageBuffer image;
        image.Create(19, 17);
        std::set<std::uint32_t> distinct;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 19; ++x) {
                // The factor is odd, so different indexes below 256 stay different colours modulo
                // 2^24. The 323 pixels are enough to use all 256 indexes.
                const std::uint32_t c = std::uint32_t((y * 19 + x) % colours) * 0x0A0703 % 0x1000000;
                image.FillRect(c, {x, y, x + 1, y + 1});
                distinct.insert(c);
            }
        const fs::path file = dir / "few.bmp";
        ASSERT_TRUE(image.SaveBmp8(file.string()));
        EXPECT_EQ(Le32(ReadBytes(file), 46), distinct.size()) << colours;
        CImageBuffer back;
        ASSERT_TRUE(back.LoadBmp(file.string()));
        EXPECT_EQ(PictureHash(back), PictureHash(image)) << colours;
    }
}

TEST_F(BitmapWriteTest, ManyColoursMapToTheNearestOfTheirPalette)
{
    // Large enough for the rows to be shared out among threads.
    const int w = 640, h = 480;
    CImageBuffer image;
    MakeBlobs(image, w, h, 9);
    const fs::path file = dir / "many.bmp";
    ASSERT_TRUE(image.SaveBmp8(file.string()));
    std::vector<CPaletteEntry> palette;
    BuildOctreePalette(image, 256, 8, palette);
    const std::vector<std::uint8_t> b = ReadBytes(file);
    // A width of 640 is a multiple of 4, so the rows carry no padding and pixel x, y lies at y * w
    // + x after the palette.
    const std::size_t rows = 54 + 4 * palette.size();
    ASSERT_EQ(b.size(), rows + std::size_t(w) * h);
    CPaletteMatcher matcher(palette);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = image.GetPixel(x, y);
            ASSERT_EQ(b[rows + std::size_t(y) * w + std::size_t(x)],
                      matcher.Nearest(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)));
        }
    EXPECT_FALSE(CImageBuffer().SaveBmp8((dir / "empty.bmp").string()));
    EXPECT_FALSE(fs::exists(dir / "empty.bmp"));
}

TEST_F(BitmapWriteTest, APipeOrATerminalGetsTheBytesAndStaysWhatItIs)
{
    CImageBuffer image;
    MakeBlobs(image, 61, 47, 4);
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw;
    ASSERT_EQ(::tcgetattr(slave, &raw), 0);
    ::cfmakeraw(&raw);
    // Without raw mode the terminal may rewrite what passes through it, such as 0x0A into 0x0D
    // 0x0A, and the bytes would not compare equal.
    ASSERT_EQ(::tcsetattr(slave, TCSANOW, &raw), 0);
    const std::string terminal = ::ttyname(slave);
    for (SaveFunction save : kWriters) {
        const std::vector<std::uint8_t> expected = RegularSave(image, save, dir / "reference.bmp");
        std::vector<std::uint8_t> piped, typed;
        // Opening a pipe for writing waits until somebody reads, so the reading has to happen on
        // another thread than the save.
        std::thread reader([&] {
            // Not waiting for the writer in open, where no time limit holds.
            int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
            piped = ReadAll(fd);
            ::close(fd);
        });
        EXPECT_TRUE((image.*save)(pipe.string(), nullptr));
        reader.join();
        EXPECT_EQ(piped, expected);
        std::thread listener([&] { typed = ReadAll(master, expected.size()); });
        EXPECT_TRUE((image.*save)(terminal, nullptr));
        listener.join();
        EXPECT_EQ(typed, expected);
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_character_file(terminal));
    EXPECT_EQ(Names(), std::set<std::string>{"pipe"});
    ::close(slave);
    ::close(master);
}

TEST_F(BitmapWriteTest, APipeNobodyReadsIsRefusedWhenSavesMayNotWait)
{
    CImageBuffer image;
    MakePicture(image, 3, 2, 0x445566);
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The flag is global. Only EXPECT checks stand between here and its reset below, because a
    // failing ASSERT would return early and leave it off for later tests.
    g_bSavesWaitForReader = false;
    for (SaveFunction save : kWriters) {
        std::string reason;
        EXPECT_FALSE((image.*save)(pipe.string(), &reason));
        EXPECT_EQ(reason, "no program is reading from the pipe");
    }
    // With a reader the bytes still arrive.
    std::vector<std::uint8_t> piped;
    std::thread reader([&] {
        int fd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        piped = ReadAll(fd);
        ::close(fd);
    });
    // The reader's open comes first or the save is refused; try until it is there.
    bool saved = false;
    // At most 500 tries 10 ms apart, about the five seconds that ReadAll waits for its first byte.
    for (int i = 0; i < 500 && !saved; ++i) {
        saved = image.SaveBmp24(pipe.string());
        if (!saved)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reader.join();
    g_bSavesWaitForReader = true;
    EXPECT_TRUE(saved);
    EXPECT_EQ(piped, RegularSave(image, kWriters[0], dir / "reference.bmp"));
    EXPECT_TRUE(fs::is_fifo(pipe));
}

TEST_F(BitmapWriteTest, ADanglingLinkGetsTheFileItNames)
{
    CImageBuffer image;
    MakePicture(image, 3, 2, 0x445566);
    const std::vector<std::uint8_t> expected = RegularSave(image, kWriters[0], dir / "reference.bmp");
    fs::create_directories(dir / "links");
    fs::create_directories(dir / "out");
    // Relative targets are relative to the folder of the link that holds them.
    fs::create_symlink("../out/relative.bmp", dir / "links" / "dangling");
    // chain leads to dangling and that to ../out/relative.bmp, so the save has to follow two links
    // to a file that does not exist yet.
    fs::create_symlink("dangling", dir / "links" / "chain");
    fs::create_symlink(dir / "out" / "absolute.bmp", dir / "links" / "absolute");
    for (const char* link : {"chain", "absolute"})
        ASSERT_TRUE(image.SaveBmp24((dir / "links" / link).string())) << link;
    EXPECT_EQ(ReadBytes(dir / "out" / "relative.bmp"), expected);
    EXPECT_EQ(ReadBytes(dir / "out" / "absolute.bmp"), expected);
    for (const char* link : {"dangling", "chain", "absolute"})
        EXPECT_TRUE(fs::is_symlink(dir / "links" / link)) << link;
    EXPECT_EQ(Names(), (std::set<std::string>{"links", "out"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()), 2);
}

TEST_F(BitmapWriteTest, NamesAsLongAsTheFolderTakesAreSavedAndReplaced)
{
    CImageBuffer image;
    MakePicture(image, 3, 2, 0x778899);
    // Appending eight or more characters to either length would pass 255, the usual longest file
    // name on Linux, so a temporary file cannot simply be called the name plus a long suffix.
    for (std::size_t length : {248u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".bmp";
        WriteBytes(dir / name, {1, 2, 3});
        for (SaveFunction save : kWriters) {
            const std::vector<std::uint8_t> expected = RegularSave(image, save, dir / "reference.bmp");
            EXPECT_TRUE((image.*save)((dir / name).string(), nullptr)) << length;
            EXPECT_EQ(ReadBytes(dir / name), expected) << length;
        }
        EXPECT_EQ(Names(), std::set<std::string>{name});
        fs::remove(dir / name);
    }
}

TEST_F(BitmapWriteTest, TargetsThatAreNotWrittenAreRefusedWithTheReason)
{
    CImageBuffer image;
    MakePicture(image, 3, 2);
    fs::create_directories(dir / "folder");
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, (dir / "socket").c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::set<std::string> before = Names();
    // The empty last part in the second case gives the path a trailing slash. It names a folder
    // even though none exists, so the reason is EISDIR and not ENOENT as for the missing folder.
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir / "folder", std::strerror(EISDIR)},
        {dir / "new" / "", std::strerror(EISDIR)},
        {dir / "loop1", std::strerror(ELOOP)},
        {dir / "socket", "not a regular file, a pipe or a character device"},
        {dir / "missing" / "a.bmp", std::strerror(ENOENT)},
        {"", std::strerror(ENOENT)},
    };
    for (const auto& c : cases)
        for (SaveFunction save : kWriters) {
            std::string reason;
            EXPECT_FALSE((image.*save)(c.path.string(), &reason)) << c.path;
            EXPECT_EQ(reason, c.reason) << c.path;
        }
    EXPECT_EQ(Names(), before);
    EXPECT_TRUE(fs::is_symlink(dir / "loop1"));
    EXPECT_TRUE(fs::is_socket(dir / "socket"));
    ::close(sock);
}

TEST_F(BitmapWriteTest, AFailingWriteOrAStopRequestSaysWhyAndLeavesTheOldFile)
{
    CImageBuffer image;
    MakeBlobs(image, 200, 100, 6);
    const fs::path file = dir / "keep.bmp";
    WriteBytes(file, {1, 2, 3});
    std::string reason;
    for (SaveFunction save : kWriters) {
        // Both formats need far more than 4096 bytes for 200 x 100 pixels, 20000 for the 8-bit
        // rows alone, so the write fails part of the way through.
        EXPECT_TRUE(SaveUnderFileSizeLimit(
            [&] { return !(image.*save)(file.string(), &reason) && reason == std::strerror(EFBIG); }, 4096));
        g_bStopSaving = true;
        EXPECT_FALSE((image.*save)(file.string(), &reason));
        g_bStopSaving = false;
        EXPECT_EQ(reason, "interrupted");
    }
    // Nobody may write the file now, but its owner can still read it, which the comparison of its
    // bytes at the end needs.
    fs::permissions(file, fs::perms::owner_read | fs::perms::others_read);
    EXPECT_TRUE(SaveAsOrdinaryUser(
        [&] { return !image.SaveBmp24(file.string(), &reason) && reason == std::strerror(EACCES); }));
    EXPECT_FALSE(CImageBuffer().SaveBmp24(file.string(), &reason));
    EXPECT_EQ(reason, "the picture is empty");
    EXPECT_EQ(ReadBytes(file), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Names(), std::set<std::string>{"keep.bmp"});
}

TEST(PackedBlock, HoldsTheClippedRectangleAndReadsBack)
{
    CImageBuffer image;
    image.Create(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            image.FillRect(std::uint32_t(0x10 * x + y) << 8 | 0x80, {x, y, x + 1, y + 1});
    CPixelRect rect(2, -1, 5, 2);  // buffer rows
    const std::vector<std::uint8_t> block = image.CopyToGlobalDIB(rect);
    EXPECT_EQ(rect, CPixelRect(2, 0, 5, 2));
    // Three pixels take 9 bytes, padded to 12. Two such rows, the 40-byte header and the four
    // trailing bytes make 68.
    ASSERT_EQ(block.size(), 2 * 12 + 44u);
    EXPECT_EQ(Le32(block, 0), 40u);
    EXPECT_EQ(Le32(block, 4), 3u);
    EXPECT_EQ(Le32(block, 8), 2u);
    EXPECT_EQ(block[14], 24);
    EXPECT_EQ(Le32(block, 20), 0u);  // image size
    EXPECT_EQ(Le32(block, 64), 0u);  // the trailing four bytes
    EXPECT_EQ(block[40 + 9], 0);      // row padding
    CImageBuffer back;
    ASSERT_TRUE(back.SetFromDIB(block));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x + 2, y));
    CPixelRect outside(7, 0, 9, 2);
    EXPECT_TRUE(image.CopyToGlobalDIB(outside).empty());
}

TEST(PackedBlock, BitFieldMasksAfterTheHeaderAreSkipped)
{
    CBitmapBytes bmp;
    bmp.width = 2;
    bmp.bitCount = 32;
    // Compression 3 puts three masks of four bytes between header and pixels. If they were not
    // skipped, the first pixel would be read from the masks instead of the bytes 1, 2, 3.
    bmp.compression = 3;
    bmp.masks = {0xFF0000, 0xFF00, 0xFF};
    bmp.data = {1, 2, 3, 0, 4, 5, 6, 0};
    CImageBuffer image;
    ASSERT_TRUE(image.SetFromDIB(bmp.Dib()));
    EXPECT_EQ(image.GetPixel(0, 0), 0x030201u);
    EXPECT_EQ(image.GetPixel(1, 0), 0x060504u);
}
