#pragma once

#include <cstdint>

#include "EditorFixture.h"
#include "dialogs/ElementPreviewWnd.h"

// Each preview asks the clock once for its seed, so the asks count renders.
inline int g_nTicksAsked = 0;
inline std::uint32_t g_nTickNow = 0x12345;
inline std::uint32_t FakeTicks()
{
    ++g_nTicksAsked;
    return g_nTickNow;
}

// An editor whose previews take their seeds from the fake clock.
class FakePreviewClockTest : public EditorTest {
protected:
    void SetUp() override
    {
        g_nTicksAsked = 0;
        g_nTickNow = 0x12345;
        CElementPreviewWnd::SetTickSource(FakeTicks);
        EditorTest::SetUp();
    }
    void TearDown() override
    {
        EditorTest::TearDown();
        CElementPreviewWnd::SetTickSource(nullptr);
    }
};
