#pragma once

#include <gtest/gtest.h>

#include "TestHosts.h"
#include "planets/LightSettings.h"
#include "planets/LightSource.h"
#include "planets/SphereRenderer.h"

// A test with the render hosts, the sun the planets are lit by and the
// default light settings, all put back afterwards.
class SunLightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lightList.clear();
        ASSERT_TRUE(CreateSunLight(g_lightList));
        g_lightSettings = CLightSettings();
        g_bSphereBusy = false;
    }
    void TearDown() override
    {
        g_lightList.clear();
        g_lightSettings = CLightSettings();
        g_bSphereBusy = false;
    }

    ScopedTestHosts hosts;
};
