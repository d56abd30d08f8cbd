/*
 * Checks how settings pass between text and numbers. The first tests call the parsing and
 * formatting functions directly; the later ones go through a store, either the one installed for
 * the process or an overlay laid over a memory store. The installed store is shared state, so the
 * test of defaults keeps it in an inner scope and repeats its calls once that scope has ended.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "TestHosts.h"
#include "host/OverlaySettingsStore.h"
#include "host/SettingsStore.h"

TEST(SettingsStore, RealsReadAsAtofReadsThem)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that does not belong to the number, so "0,5" gives 0
    // and a text without a number gives 0 as well.
    for (Case c : {Case{"0.5", 0.5}, Case{"  -2.25xyz", -2.25}, Case{"abc", 0.0}, Case{"", 0.0}, Case{"1e3", 1000.0},
                   Case{"+7", 7.0}, Case{"0,5", 0.0}})
        EXPECT_EQ(ParseReal(c.text), c.value) << c.text;
}

TEST(SettingsStore, RealsAreWrittenWithSixDecimalsWhateverTheirSize)
{
    EXPECT_EQ(FormatReal(0.5), "0.500000");
    EXPECT_EQ(FormatReal(-0.0), "-0.000000");
    // 1e308 has 309 digits before the point, so a short fixed buffer would not hold it.
    std::string huge = FormatReal(1e308);
    EXPECT_GT(huge.size(), 300u);
    EXPECT_EQ(huge.substr(huge.size() - 7), ".000000");
    EXPECT_EQ(ParseReal(huge), 1e308);
}

TEST(SettingsStore, RealsIgnoreTheProcessLocale)
{
    const char* locales[] = {"de_DE.UTF-8", "de_DE", "fr_FR.UTF-8", "C.UTF-8"};
    // The name is copied because a later setlocale may overwrite the string it returned.
    std::string previous = std::setlocale(LC_ALL, nullptr);
    // Takes the first of these locales that is installed. The German and French ones write a
    // decimal comma, which would show in the checks below.
    for (const char* name : locales)
        if (std::setlocale(LC_ALL, name))
            break;
    EXPECT_EQ(FormatReal(0.25), "0.250000");
    EXPECT_EQ(ParseReal("0.25"), 0.25);
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(SettingsStore, IntegersMustBeWholeNumbersThatFit)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Spaces around the number and a hexadecimal prefix are accepted: 0x80FF is 128 * 256 + 255 =
    // 33023. Trailing letters, a fraction or a value beyond an int are refused.
    for (Case c : {Case{"12632256", true, 12632256}, Case{" -7 ", true, -7}, Case{"0x80FF", true, 33023},
                   Case{"12abc", false, 0}, Case{"", false, 0}, Case{"99999999999", false, 0},
                   Case{"1.5", false, 0}}) {
        int v = 0;
        EXPECT_EQ(ParseProfileInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(SettingsStore, ProfileFallsBackToDefaults)
{
    {
        ScopedTestHosts hosts;
        hosts.settings.WriteProfileString("S", "Inf", "inf");
        hosts.settings.WriteProfileString("S", "Nan", "nan");
        hosts.settings.WriteProfileString("S", "Bad", "junk");
        hosts.settings.WriteProfileString("S", "Int", "junk");
        // Infinity and NaN parse as reals but are not finite, so the default replaces them.
        EXPECT_EQ(GetProfileReal("S", "Inf", "0.25"), 0.25);
        EXPECT_EQ(GetProfileReal("S", "Nan", "0.25"), 0.25);
        EXPECT_EQ(GetProfileReal("S", "Bad", "0.25"), 0.0);  // malformed reads as 0, as atof gives
        EXPECT_EQ(GetProfileReal("S", "Missing", "0.25"), 0.25);
        EXPECT_EQ(Profile().GetProfileInt("S", "Int", 42), 42);
        EXPECT_TRUE(WriteProfileReal("S", "R", 1.0));
        EXPECT_EQ(hosts.settings.GetProfileString("S", "R", ""), "1.000000");
    }
    // No store installed: defaults, and writes go nowhere.
    EXPECT_EQ(GetProfileReal("S", "R", "3"), 3.0);
    EXPECT_FALSE(WriteProfileReal("S", "R", 1.0));
}

TEST(SettingsStore, OverlayReadsOverridesFirstAndNeverWrites)
{
    CMemorySettingsStore base;
    base.WriteProfileString("Star", "Radius", "0.3");
    base.WriteProfileInt("Star", "ColorHigh", 5);
    COverlaySettingsStore overlay(base);
    overlay.Override("Star", "Radius", "0.7");
    // The base has no such entry, so the value can come from the override alone, and its
    // hexadecimal text must still read as 255.
    overlay.Override("Star", "ColorLow", "0x0000FF");
    EXPECT_EQ(overlay.GetProfileString("Star", "Radius", ""), "0.7");
    EXPECT_EQ(overlay.GetProfileInt("Star", "ColorHigh", 0), 5);
    EXPECT_EQ(overlay.GetProfileInt("Star", "ColorLow", 0), 255);
    EXPECT_FALSE(overlay.WriteProfileString("Star", "Radius", "1"));
    EXPECT_EQ(base.GetProfileString("Star", "Radius", ""), "0.3");
}
