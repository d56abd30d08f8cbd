#include <gtest/gtest.h>

#include "TestHosts.h"
#include "host/RenderProgress.h"

TEST(RenderProgress, ShowsWholePercent)
{
    ScopedTestHosts hosts;
    CRenderProgress progress;
    g_bCancelRender = true;
    EXPECT_TRUE(progress.Begin(400));
    EXPECT_FALSE(g_bCancelRender);  // Begin clears a cancel left from before
    progress.Step(0);
    progress.Step(1);  // still 0 percent: not sent again
    progress.Step(399);
    progress.End();
    EXPECT_EQ(hosts.host.percents, (std::vector<int>{0, 99}));
    EXPECT_EQ(hosts.host.endsWithBar, 1);
    progress.Begin(3'000'000'000);  // a pixel count beyond an int
    progress.Step(2'999'999'999);
    EXPECT_EQ(hosts.host.percents.back(), 99);
    progress.Begin(4'000'000'000'000'000'000);  // done * 100 is beyond 64 bits
    progress.Step(3'000'000'000'000'000'000);
    EXPECT_EQ(hosts.host.percents.back(), 75);
}

TEST(RenderProgress, WithoutABarNothingIsShownButEndStillRuns)
{
    ScopedTestHosts hosts;
    hosts.host.canShow = false;
    g_bCancelRender = true;
    {
        CRenderProgress progress;
        EXPECT_FALSE(progress.Begin(10));
        EXPECT_TRUE(g_bCancelRender);  // a failed Begin changes nothing
        progress.Step(5);
        progress.End();
        EXPECT_TRUE(hosts.host.percents.empty());
        EXPECT_EQ(hosts.host.ends, 1);
        EXPECT_EQ(hosts.host.endsWithBar, 0);
    }
    EXPECT_EQ(hosts.host.ends, 2);  // the destructor ends as well
}

TEST(RenderProgress, ACopyStartsIdle)
{
    ScopedTestHosts hosts;
    CRenderProgress a;
    a.Begin(10);
    CRenderProgress b(a);
    EXPECT_TRUE(a.IsShowing());
    EXPECT_FALSE(b.IsShowing());
    a.End();
}
