// Saves that meet the faults of a real machine: a save killed at any moment,
// and a disk that fills while a picture is written.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sched.h>
#include <set>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "BitmapBytes.h"
#include "image/ImageBuffer.h"
#include "image/StaleTempFiles.h"

namespace fs = std::filesystem;

namespace {

using SaveFunction = bool (CImageBuffer::*)(const std::string&, std::string*) const;
// Holds what a format needs to go through the same steps as the others. The save is a pointer to
// member, called as (image.*format.save)(path, reason), so both loops below run one body for BMP
// and PNG.
struct SavedFormat {
    const char* extension;
    SaveFunction save;
    int width, height;  // of a picture whose save takes a while
};
// PNG encodes slowly, so a smaller picture spans a comparable time.
const SavedFormat kFormats[] = {{".bmp", &CImageBuffer::SaveBmp24, 3000, 2000},
                                {".png", &CImageBuffer::SavePng, 900, 600}};

// Noise: many colours, which neither format compresses much.
void MakeNoise(CImageBuffer& image, int w, int h, unsigned seed)
{
    // ASSERT_TRUE leaves only this function when it fails, not the test that called it. The loop
    // below fills the row to its stride, padding included, and one seed gives the same bytes on
    // each run.
    ASSERT_TRUE(image.Create(w, h));
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (unsigned x = 0; x < image.Stride(); ++x)
            image.Row(y)[x] = std::uint8_t(random());
}

// Runs work in a forked child; its text comes back through a pipe, or a
// note that the child died.
std::string InChild(const std::function<std::string()>& work)
{
    // The pipe must exist before the fork, so that both processes hold its two ends.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // Mounts, limits and signal settings that work changes stay in the child and end with it.
        // The child leaves through _exit, so it does not run the test program's exit handlers or
        // flush its copied output buffers a second time.
        const std::string text = work();
        ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == ssize_t(text.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    // The loop ends when read returns 0, which needs the last write end closed. The parent has
    // therefore closed its own just above; otherwise it would wait here forever.
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    // The wait comes after the pipe is drained. In the other order a text longer than the pipe
    // holds would block the child in write and the parent in waitpid.
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child died: " + text;
}

class SaveFaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the XXXXXX, so it needs a writable string and not a
        // constant.
        std::string pattern = (fs::temp_directory_path() / "vastaria-fault-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    int Temporaries() const
    {
        // The bool is added as 0 or 1. The iterator does not enter subfolders, so files in a
        // folder below dir are not counted.
        int count = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            count += CStaleTempFiles::IsTempName(entry.path().filename().string());
        return count;
    }
    fs::path dir;
};

}  // namespace

TEST_F(SaveFaultTest, AKilledSaveLeavesTheOldOrTheNewFileAndATemporaryTheNextSaveRemoves)
{
    // A child saves the picture "after" over a file that holds "before" and is killed part way.
    // The target must then hold one of the two complete files, and the next undisturbed save must
    // leave no temporary.
    for (const SavedFormat& format : kFormats) {
        SCOPED_TRACE(format.extension);
        CImageBuffer before, after;
        MakeNoise(before, format.width, format.height, 1);
        MakeNoise(after, format.width, format.height, 2);
        const fs::path target = dir / (std::string("picture") + format.extension);
        // The new picture is saved once undisturbed in a subfolder, to give the bytes that a
        // finished save must produce.
        const fs::path complete = dir / "complete";
        fs::create_directory(complete);
        ASSERT_TRUE((after.*format.save)((complete / "new").string(), nullptr));
        ASSERT_TRUE((before.*format.save)(target.string(), nullptr));
        const std::vector<std::uint8_t> oldBytes = ReadBytes(target), newBytes = ReadBytes(complete / "new");
        // With equal bytes the test could not tell an old file from a new one.
        ASSERT_NE(oldBytes, newBytes);

        // The child inherits both pictures through fork and ends inside the lambda, so the return
        // below is reached by the parent alone.
        auto startSave = [&] {
            const pid_t child = ::fork();
            if (child == 0)
                ::_exit((after.*format.save)(target.string(), nullptr) ? 0 : 1);
            return child;
        };
        // A save watched: when its temporary appears (a PNG file is encoded
        // first) and when it ends.
        const auto started = std::chrono::steady_clock::now();
        const pid_t probe = startSave();
        // Zero means that no temporary has been seen yet. If the loop misses it, both halves of
        // the moments spread over the whole save.
        auto writing = std::chrono::steady_clock::duration::zero();
        int status = 0;
        // WNOHANG makes waitpid return 0 while the child runs, so this polls without a pause and
        // notes the first sight of a temporary.
        while (::waitpid(probe, &status, WNOHANG) == 0)
            if (writing == writing.zero() && Temporaries() > 0)
                writing = std::chrono::steady_clock::now() - started;
        const auto duration = std::chrono::steady_clock::now() - started;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The watched save has replaced the target, so the old picture is put back before the
        // kills start.
        ASSERT_TRUE((before.*format.save)(target.string(), nullptr));

        // Half the moments spread over the whole save, half over its writing,
        // a few past its end.
        std::mt19937 random(7);
        int leftTemporaries = 0, replaced = 0;
        constexpr int kMoments = 30;
        for (int moment = 0; moment < kMoments; ++moment) {
            // The integer division gives two moments in a row the same fifteenth of the span, and
            // the random part places them within it. Moments 20 and 21 both get (10 + 0..1) / 15,
            // a share from 0.67 to 0.73.
            const double share = (moment / 2 + std::uniform_real_distribution<>(0, 1)(random)) / (kMoments / 2);
            const auto from = moment % 2 ? writing : writing.zero();
            // The factor 1.1 carries a share above about 0.91 past the measured end, so some kills
            // find a save that has finished.
            const auto delay = from + std::chrono::duration_cast<std::chrono::microseconds>((duration - from) * share * 1.1);
            const pid_t child = startSave();
            // A child that ended before the kill stays a zombie until waitpid, so its pid cannot
            // meanwhile belong to another process.
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            const std::vector<std::uint8_t> bytes = ReadBytes(target);
            EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "killed at " << share;
            replaced += bytes == newBytes;
            // The round began with no temporary and ran one save, so more than one would be wrong.
            const int temporaries = Temporaries();
            EXPECT_LE(temporaries, 1) << "killed at " << share;
            leftTemporaries += temporaries;
            // This save does two jobs: it restores the old picture for the next round and has to
            // clear what the killed save left.
            ASSERT_TRUE((before.*format.save)(target.string(), nullptr));
            EXPECT_EQ(Temporaries(), 0) << "after the save that followed a kill at " << share;
        }
        // The counts depend on the machine's timing, so they are printed and not checked.
        std::printf("%s: %d kills left a temporary, %d the new file\n", format.extension, leftTemporaries,
                    replaced);
        fs::remove_all(complete);
    }
}

// On a small file system of its own where the test may mount one (root in a
// mount namespace), else under a file size limit, which fails a write the
// same way part way.
TEST_F(SaveFaultTest, ADiskThatFillsDuringASaveRefusesWithTheReasonAndKeepsTheOldFile)
{
    for (const SavedFormat& format : kFormats) {
        SCOPED_TRACE(format.extension);
        // The small picture has 40 * 30 * 3 = 3600 bytes of pixels and fits in 256 KiB. The large
        // one has 720000 against 262144, and noise does not shrink enough to fit.
        CImageBuffer small, large;
        MakeNoise(small, 40, 30, 3);
        MakeNoise(large, 600, 400, 4);
        const fs::path disk = dir / "disk";
        fs::create_directory(disk);
        const std::string outcome = InChild([&]() -> std::string {
            int expected = ENOSPC;
            std::string kind = "a 256 KiB tmpfs";
            // The steps run in order and stop at the first failure. Making the tree private after
            // unshare keeps the new mount from spreading to the parent's namespace.
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("vastaria-test", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
                // By default this signal kills the process; ignored, it lets the write fail with
                // EFBIG.
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{256 * 1024, 256 * 1024};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return "neither a tmpfs nor a file size limit";
                expected = EFBIG;
                kind = "a file size limit";
            }
            const fs::path file = disk / (std::string("picture") + format.extension);
            if (!(small.*format.save)(file.string(), nullptr))
                return "the small picture was not saved on " + kind;
            // A tmpfs mounted here is visible only in the child's namespace, so the files must be
            // read and compared before the child ends.
            const std::vector<std::uint8_t> old = ReadBytes(file);
            std::string reason;
            if ((large.*format.save)(file.string(), &reason))
                return "the large picture was saved on " + kind;
            if (reason != std::strerror(expected))
                return "the reason was \"" + reason + "\" on " + kind;
            if (ReadBytes(file) != old)
                return "the old file changed on " + kind;
            // The refused save must have removed its own temporary as well, so the old picture is
            // the one entry allowed.
            for (const auto& entry : fs::directory_iterator(disk))
                if (entry.path() != file)
                    return entry.path().filename().string() + " was left on " + kind;
            return "ok on " + kind;
        });
        // Each failure returns a sentence that does not begin with "ok", and it becomes the
        // message of the check.
        EXPECT_EQ(outcome.substr(0, 2), "ok") << outcome;
        std::printf("%s: %s\n", format.extension, outcome.c_str());
        fs::remove_all(disk);
    }
}

// What a save clears away beside its target: unlocked temporaries of its
// own name pattern, never a live save's locked one nor anything else.
TEST_F(SaveFaultTest, ASaveRemovesOnlyTheTemporariesNoSaveHolds)
{
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    // Of these, .vstDEAD01 alone has the full pattern and no lock. The others are locked, one
    // character short, one too long, prefixed, or differ in case.
    for (const char* name : {".vstDEAD01", ".vstLIVE01", ".vst12345", ".vst1234567", "a.vstAB1234", ".vsT123456"})
        WriteBytes(dir / name, bytes);
    // A folder and a link whose names do fit the pattern must stay too, and so must the file the
    // link points to.
    fs::create_directory(dir / ".vstDIR001");
    fs::create_symlink(dir / ".vst12345", dir / ".vstLINK01");
    // A flock belongs to the open file description, so it also holds against another open of the
    // file in this same process.
    const int live = ::open((dir / ".vstLIVE01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    CImageBuffer image;
    MakeNoise(image, 8, 8, 5);
    ASSERT_TRUE(image.SaveBmp24((dir / "picture.bmp").string(), nullptr));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{".vstLIVE01", ".vst12345", ".vst1234567", "a.vstAB1234", ".vsT123456",
                                            ".vstDIR001", ".vstLINK01", "picture.bmp"}));
    ::close(live);
}
