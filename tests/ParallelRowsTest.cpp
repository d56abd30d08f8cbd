#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestHosts.h"
#include "image/ParallelRows.h"

TEST(ParallelRows, ConsumesEveryRowInOrderOnTheCallingThread)
{
    for (const char* threads : {"1", "3", "16"}) {
        ScopedThreadCount count(threads);
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<int> order;
        bool consumedElsewhere = false;
        CParallelRows::Run(
            500, sizeof(int), [](int i, std::uint8_t* slot) { *reinterpret_cast<int*>(slot) = i * i; },
            [&](int i, std::uint8_t* slot) {
                consumedElsewhere |= std::this_thread::get_id() != caller;
                EXPECT_EQ(*reinterpret_cast<int*>(slot), i * i);
                order.push_back(i);
            },
            [] {});
        ASSERT_EQ(order.size(), 500u) << threads;
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(order[i], i);
        EXPECT_FALSE(consumedElsewhere);
    }
}

TEST(ParallelRows, IdlesWhileRowsAreSlowAndStopsOnCancel)
{
    ScopedThreadCount count("4");
    ScopedTestHosts hosts;
    std::atomic<int> produced{0};
    int idles = 0, consumed = 0;
    CParallelRows::Run(
        60, 1,
        [&](int, std::uint8_t*) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            ++produced;
        },
        [&](int, std::uint8_t*) {
            if (++consumed == 20)
                g_bCancelRender = true;
        },
        [&] { ++idles; });
    EXPECT_EQ(consumed, 20);
    EXPECT_GT(idles, 0);
    EXPECT_LT(produced.load(), 20 + 4 * 4 + 4);  // no row starts after the cancel beyond the window
}

TEST(ParallelRows, RenderRowsPumpsWhileWaitingOnlyWhenAsked)
{
    ScopedThreadCount count("3");
    for (bool pump : {false, true}) {
        ScopedTestHosts hosts;
        CImageBuffer image;
        MakePicture(image, 8, 6);
        CParallelRows::RenderRows(
            image, 0, 6, [](int, std::uint8_t*) { std::this_thread::sleep_for(std::chrono::milliseconds(60)); },
            [](int) {}, pump);
        EXPECT_EQ(hosts.host.pumps > 0, pump);
    }
}

TEST(ParallelRows, ARunStartedFromAPumpedMessageRunsToo)
{
    // A message pumped during one render may start another; the second must
    // neither wait for the first's workers nor disturb its rows.
    ScopedThreadCount count("3");
    int inner = 0, outer = 0;
    bool nested = false;
    CParallelRows::Run(
        8, sizeof(int),
        [](int i, std::uint8_t* slot) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            *reinterpret_cast<int*>(slot) = i;
        },
        [&](int i, std::uint8_t* slot) { outer += *reinterpret_cast<int*>(slot) == i; },
        [&] {
            if (nested)
                return;
            nested = true;
            CParallelRows::Run(
                50, sizeof(int), [](int i, std::uint8_t* slot) { *reinterpret_cast<int*>(slot) = 2 * i; },
                [&](int i, std::uint8_t* slot) { inner += *reinterpret_cast<int*>(slot) == 2 * i; }, [] {});
        });
    EXPECT_TRUE(nested);
    EXPECT_EQ(outer, 8);
    EXPECT_EQ(inner, 50);
}

TEST(ParallelRows, ThreadCountTakesAWholeNumberFromOneTo256AndRefusesTheRest)
{
    int hardware = 0;
    std::string error;
    {
        ScopedThreadCount unset("");
        ASSERT_TRUE(CParallelRows::ThreadCountFromEnvironment(hardware, error));
        ASSERT_GE(hardware, 1);
    }
    struct Case {
        const char* text;
        int count;  // 0: refused
    };
    for (const Case& c : {Case{"1", 1}, Case{"256", 256}, Case{" 8 ", 8}, Case{"007", 7}, Case{"", hardware},
                          Case{"0", 0}, Case{"257", 0}, Case{"-3", 0}, Case{"+4", 0}, Case{"4x", 0}, Case{"abc", 0},
                          Case{"1e2", 0}, Case{"3.5", 0}, Case{"99999999999999999999", 0}, Case{"4\n2", 0}}) {
        ScopedThreadCount threads(c.text);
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
    testing::internal::CaptureStderr();
    EXPECT_EQ(CParallelRows::ThreadCount(), hardware);
    EXPECT_EQ(CParallelRows::ThreadCount(), hardware);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "vastaria: VASTARIA_THREADS must be a whole number from 1 to 256, not \"lots\"; using " +
                           std::to_string(hardware) + " threads\n");
}
