/*
 * Renders the gas from a fixed seed onto a fresh picture, then checks single pixels where the
 * value can be worked out by hand and whole-picture hashes where only sameness matters.
 */
#include <gtest/gtest.h>

#include "TestHosts.h"
#include "elements/InterstellarGas.h"
#include "elements/Random.h"

namespace {

std::uint64_t RenderGas(CInterstellarGas& gas, CImageBuffer& image)
{
    MakePicture(image, 120, 90);
    // Reseeding before Prepare and Render makes runs repeatable, so two hashes can differ only
    // through the gas's settings.
    SetRandomSeed(6);
    gas.Prepare();
    gas.Render(image, {10, 5, 110, 86}, nullptr, false);
    return PictureHash(image);
}

}  // namespace

TEST(InterstellarGas, WithoutNoiseTheCentreHasTheIntensityAsOpacity)
{
    CInterstellarGas gas;
    gas.m_bAddNoise = false;
    CImageBuffer image;
    RenderGas(gas, image);
    // Buffer rows 4..85; centre (10 + 100 / 2, 4 + 81 / 2) = (60, 44). Colour 208, 55, 208 at 0.35.
    EXPECT_EQ(image.GetPixel(60, 44), CColor(72, 19, 72).Packed());
    // Smooth: the opacity falls with the distance along a radius.
    CColor previous(image.GetPixel(60, 44), false);
    for (int x = 61; x < 110; ++x) {
        CColor c(image.GetPixel(x, 44), false);
        // Equal neighbours are allowed, since a small drop in opacity can vanish in an 8-bit
        // channel.
        ASSERT_LE(c.Red(), previous.Red()) << x;
        previous = c;
    }
    EXPECT_EQ(image.GetPixel(10, 44), 0u);  // on the ellipse: d = 1 exactly
    // 40 pixels from the centre on a radius of 50, so still inside the ellipse.
    EXPECT_NE(image.GetPixel(20, 44), 0u);
}

TEST(InterstellarGas, AFrequencyOfOneOrLessAddsNoTurbulence)
{
    CInterstellarGas smooth;
    smooth.m_bAddNoise = false;
    CImageBuffer image;
    const std::uint64_t expected = RenderGas(smooth, image);
    for (double frequency : {1.0, 0.5, -3.0}) {
        CInterstellarGas gas;
        gas.m_dFrequency = frequency;
        EXPECT_EQ(RenderGas(gas, image), expected) << frequency;
    }
    CInterstellarGas noisy;
    // Guards the comparisons above: if the default noise changed nothing, they would pass for any
    // frequency.
    EXPECT_NE(RenderGas(noisy, image), expected);
}

TEST(InterstellarGas, AHugeFrequencyFromTheSettingsStillRenders)
{
    // Turbulence octaves then sample far beyond the int range.
    CInterstellarGas gas;
    gas.m_dFrequency = 1e30;
    CImageBuffer image;
    RenderGas(gas, image);
    EXPECT_NE(image.GetPixel(60, 44), 0u);
}
