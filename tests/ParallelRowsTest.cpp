/*
 * Renders pictures by rows on several threads and checks that bytes, progress reports and
 * cancelling do not depend on how the threads are scheduled. The row kernel runs on whichever
 * thread takes the row, while the report callback has to run on the calling thread. All renders
 * share one cancel flag, g_bCancelRender; once it is set, a row must end up either complete or
 * untouched. The number of threads is fixed for a scope before each render, and the result of one
 * thread serves as the reference for the others.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestHosts.h"
#include "image/ParallelRows.h"

TEST(ParallelRows, RenderRowsPumpsWhileWaitingOnlyWhenAsked)
{
    ScopedThreadCount count("3");
    // Each pass has hosts of its own, so pumps counted in one cannot show up in the other.
    for (bool pump : {false, true}) {
        ScopedTestHosts hosts;
        CImageBuffer image;
        MakePicture(image, 8, 6);
        // Six rows of 60 ms on three threads leave the caller waiting long enough to pump.
        CParallelRows::RenderRows(
            image, 0, 6, [](int, std::uint8_t*) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); },
            [](int) {}, pump);
        EXPECT_EQ(hosts.host.pumps > 0, pump);
    }
}

TEST(ParallelRows, ARenderStartedWhileReportingRunsToo)
{
    // A message pumped during one render may start another; the second must
    // neither wait for the first's workers nor disturb its rows.
    ScopedThreadCount count("3");
    CImageBuffer outer, inner;
    MakePicture(outer, 5, 8);
    MakePicture(inner, 5, 50);
    // Reports come more than once, and the first alone may start the inner render. A plain bool
    // will do, as the callback runs on the calling thread.
    bool nested = false;
    CParallelRows::RenderRows(
        outer, 0, 8,
        [](int y, std::uint8_t* row) {
            // Keeps outer rows under way while the inner render runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            row[0] = std::uint8_t(y + 1);
        },
        [&](int) {
            if (nested)
                return;
            nested = true;
            CParallelRows::RenderRows(
                inner, 0, 50, [](int y, std::uint8_t* row) { row[0] = std::uint8_t(2 * y + 1); }, [](int) {},
                false);
        },
        false);
    EXPECT_TRUE(nested);
    // The first byte tells the rows apart, and the largest value, 2 * 49 + 1 = 99, still fits in a
    // byte. A row landed in the wrong place or picture would show.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(outer.Row(y)[0], y + 1) << y;
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(inner.Row(y)[0], 2 * y + 1) << y;
}

namespace {

// A row kernel whose bytes depend on the row, the column and the pixels it
// finds, and that sleeps or yields at random for some rows, as a thread of
// a busy machine is descheduled. The row cancelAt presses Escape as it
// starts; rows started once the flag is set are counted.
struct JitteryKernel {
    // Alters the delays but not the bytes, so one expected picture serves for every seed.
    unsigned seed = 0;
    // -1 matches no row and leaves the render uncancelled.
    int cancelAt = -1;
    // Atomic because several threads call the same kernel object at once.
    std::atomic<int> startedAfterCancel{0};

    void operator()(int y, std::uint8_t* row, int width)
    {
        // Tested before this row may set the flag itself, so the cancelling row is not counted.
        if (g_bCancelRender)
            ++startedAfterCancel;
        if (y == cancelAt)
            g_bCancelRender = true;
        // Scatters neighbouring rows over the delay classes; the product wraps, as unsigned
        // arithmetic does. A remainder of 0 sleeps up to 399 microseconds, 1 yields, and the other
        // three run straight on.
        const unsigned h = (unsigned(y) * 2654435761u) ^ seed;
        if (h % 5 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(h / 8 % 400));
        else if (h % 5 == 1)
            std::this_thread::yield();
        // The flag is read before each byte, so a cancelled row may stop half written, which must
        // not reach the picture. Each byte builds on the one it finds, so running a row twice
        // would show too.
        for (int x = 0; x < 3 * width && !g_bCancelRender.load(std::memory_order_relaxed); ++x)
            row[x] = std::uint8_t(row[x] * 7 + y * 3 + x);
    }
};

// Compares the three bytes of each pixel and leaves out any padding at the end of the row.
bool SameRow(const CImageBuffer& a, const CImageBuffer& b, int y)
{
    return std::memcmp(a.Row(y), b.Row(y), 3 * std::size_t(a.Width())) == 0;
}

}  // namespace

// A narrow picture renders on the kept threads, a wide one on threads of
// its own.
class ParallelRowsOfWidth : public testing::TestWithParam<int> {};

TEST_P(ParallelRowsOfWidth, UnderRandomDelaysGiveTheBytesOfOneThreadAndCancelToWholeRows)
{
    const int kWidth = GetParam();
    // Three rows above and three below lie outside the rendered range; the picture hash covers
    // them as well, so they must keep their pattern.
    constexpr int kHeight = 150, kTop = 3, kBottom = 147;
    CImageBuffer before, expected;
    MakePattern(before, kWidth, kHeight);
    MakePattern(expected, kWidth, kHeight);
    {
        ScopedThreadCount one("1");
        JitteryKernel kernel;
        CParallelRows::RenderRows(
            expected, kTop, kBottom, [&](int y, std::uint8_t* row) { kernel(y, row, kWidth); }, [](int) {});
    }
    for (const char* threads : {"2", "16"}) {
        // Neither reported nor pumped: the rows land without holds.
        ScopedThreadCount count(threads);
        CImageBuffer image;
        MakePattern(image, kWidth, kHeight);
        JitteryKernel kernel;
        CParallelRows::RenderRows(
            image, kTop, kBottom, [&](int y, std::uint8_t* row) { kernel(y, row, kWidth); }, {}, false);
        EXPECT_EQ(PictureHash(image), PictureHash(expected)) << threads << " threads, unreported";
    }
    const std::thread::id caller = std::this_thread::get_id();
    for (const char* threads : {"2", "5", "16"})
        for (unsigned trial = 0; trial < 4; ++trial) {
            ScopedThreadCount count(threads);
            // The length of the text is 1 for both "2" and "5", so these two run with the same
            // seeds.
            const unsigned seed = trial * 7919u + unsigned(std::strlen(threads)) * 104729u;
            // First the full render, then one cancelled at a row inside the range. For "16" and
            // trial 1 the seed is 217377, the remainder by 144 is 81, and row 84 cancels.
            for (const int cancelAt : {-1, kTop + int(seed % (kBottom - kTop))}) {
                ScopedTestHosts hosts;
                CImageBuffer image;
                MakePattern(image, kWidth, kHeight);
                JitteryKernel kernel;
                kernel.seed = seed;
                kernel.cancelAt = cancelAt;
                std::vector<int> reported;
                bool reportedElsewhere = false;
                std::uint64_t painted = 0;
                CParallelRows::RenderRows(
                    image, kTop, kBottom, [&](int y, std::uint8_t* row) { kernel(y, row, kWidth); },
                    [&](int rowsDone) {
                        reportedElsewhere |= std::this_thread::get_id() != caller;
                        reported.push_back(rowsDone);
                        // Reads every row while others are still being computed, so no row may
                        // land during a report.
                        painted ^= PictureHash(image);  // paints the partly rendered picture, as the editor does
                    });
                const std::string what = std::string(threads) + " threads, seed " + std::to_string(seed) +
                                         ", cancel at " + std::to_string(cancelAt);
                EXPECT_FALSE(reportedElsewhere) << what;
                // Strictly rising: no count is reported twice, and none goes back.
                for (std::size_t i = 1; i < reported.size(); ++i)
                    ASSERT_LT(reported[i - 1], reported[i]) << what;
                if (cancelAt < 0) {
                    EXPECT_EQ(PictureHash(image), PictureHash(expected)) << what;
                    ASSERT_FALSE(reported.empty());
                    EXPECT_EQ(reported.back(), kBottom - kTop) << what;
                    continue;
                }
                // When the flag goes up, each thread may already have a row in hand, but none may
                // take a second one after that.
                EXPECT_LE(kernel.startedAfterCancel.load(), std::atoi(threads)) << what;
                int whole = 0;
                for (int y = 0; y < kHeight; ++y) {
                    const bool isWhole = SameRow(image, expected, y), isBefore = SameRow(image, before, y);
                    ASSERT_TRUE(isWhole || isBefore) << what << ", row " << y;
                    // Rows outside the range equal both pictures, so they are left out of the
                    // count of rendered rows.
                    whole += isWhole && !isBefore;
                }
                // This row raises the flag ahead of its byte loop and therefore writes nothing.
                EXPECT_TRUE(SameRow(image, before, cancelAt)) << what << ": the cancelling row lands";
                // A report may lag behind the rows that landed but must not claim more of them.
                EXPECT_LE(reported.empty() ? 0 : reported.back(), whole) << what;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(ParallelRows, ParallelRowsOfWidth, testing::Values(37, 2000));

TEST(ParallelRows, ARowStalledOnOneThreadHoldsUpNoOtherRow)
{
    // The row that stalls waits until every other row is done; rows handed
    // out in order within a window would wait for it instead.
    ScopedThreadCount count("4");
    constexpr int kRows = 200;
    std::atomic<int> done{0};
    // Written by the one thread that has row 5 and read after the render returns, so it needs no
    // atomic.
    bool othersFinished = false;
    CImageBuffer image;
    MakePicture(image, 4, kRows);
    CParallelRows::RenderRows(
        image, 0, kRows,
        [&](int y, std::uint8_t*) {
            if (y == 5) {
                // The time limit turns a scheduler that makes the others wait into a failed test
                // instead of a hang.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                // Row 5 has not counted itself yet, so the others are complete at 199.
                while (done.load() < kRows - 1 && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                othersFinished = done.load() == kRows - 1;
            }
            ++done;
        },
        [](int) {}, false);
    EXPECT_TRUE(othersFinished);
    EXPECT_EQ(done.load(), kRows);
}

TEST(ParallelRows, ThreadCountTakesAWholeNumberFromOneTo256AndRefusesTheRest)
{
    int hardware = 0;
    std::string error;
    {
        // An empty text counts as no setting and gives the machine's own count, the fallback for
        // the refused texts below.
        ScopedThreadCount unset("");
        ASSERT_TRUE(CParallelRows::ThreadCountFromEnvironment(hardware, error));
        ASSERT_GE(hardware, 1);
    }
    struct Case {
        const char* text;
        int count;  // 0: refused
    };
    // Blanks around the number and leading zeros pass; signs, fractions, exponents, trailing
    // letters, a line break inside and a number too long for an int do not.
    for (const Case& c : {Case{"1", 1}, Case{"256", 256}, Case{" 8 ", 8}, Case{"007", 7}, Case{"", hardware},
                          Case{"0", 0}, Case{"257", 0}, Case{"-3", 0}, Case{"+4", 0}, Case{"4x", 0}, Case{"abc", 0},
                          Case{"1e2", 0}, Case{"3.5", 0}, Case{"99999999999999999999", 0}, Case{"4\n2", 0}}) {
        ScopedThreadCount threads(c.text);
        // Starts at a value no call should return, which proves that a refusal still fills in the
        // fallback count.
        int count = -1;
        error.clear();
        const bool ok = CParallelRows::ThreadCountFromEnvironment(count, error);
        EXPECT_EQ(ok, c.count != 0) << c.text;
        EXPECT_EQ(count, c.count != 0 ? c.count : hardware) << c.text;
        if (!ok) {
            EXPECT_NE(error.find("VASTARIA_THREADS must be a whole number from 1 to 256"), std::string::npos);
            EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        }
        EXPECT_EQ(CParallelRows::ThreadCount(), count) << c.text;
    }
}

TEST(ParallelRows, ABadThreadCountIsReportedOnceOnStderr)
{
    ScopedThreadCount threads("lots");
    int hardware = 0;
    std::string error;
    EXPECT_FALSE(CParallelRows::ThreadCountFromEnvironment(hardware, error));
    // Capturing has to begin before the first ThreadCount call with this text, since the second
    // one prints nothing. The previous test also uses refused texts, so in a shared process the
    // message must still appear for a new one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CParallelRows::ThreadCount(), hardware);
    EXPECT_EQ(CParallelRows::ThreadCount(), hardware);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "vastaria: VASTARIA_THREADS must be a whole number from 1 to 256, not \"lots\"; using " +
                           std::to_string(hardware) + " threads\n");
}
