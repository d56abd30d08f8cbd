// The parameter help drawn from the dialogs' field tables: labels, stored
// ranges and conversions, defaults from empty settings, and the help page's
// marked tables.
#include <gtest/gtest.h>

#include <set>

#include "tools/ParameterHelp.h"
#include "elements/Random.h"
#include "host/MemorySettingsStore.h"
#include "tools/ToolSet.h"

namespace {

// Returns a pointer into the given list, or null if the setting is missing. It is good as long as
// the list lives; for a temporary list that is the end of the full expression.
const CParameterFacts* Find(const std::vector<CParameterFacts>& facts, const std::string& setting)
{
    for (const CParameterFacts& f : facts)
        if (f.setting == setting)
            return &f;
    return nullptr;
}

// Finds the line that begins with the setting and returns it without its line break, or an empty
// string. The blank after the name keeps a setting from matching a longer one that starts alike,
// and the leading line break means the very first line is never found. In "\nab 1\n" the breaks
// are at 0 and 5, so 5 - 0 - 1 = 4 characters are taken.
std::string LineOf(const std::string& text, const std::string& setting)
{
    std::size_t start = text.find("\n" + setting + " ");
    return start == std::string::npos ? "" : text.substr(start + 1, text.find('\n', start + 1) - start - 1);
}

TEST(ParameterHelpTest, LabelsLoseMnemonicsAndTrailersAndGainTheirGroup)
{
    // A null group and a blank one both add no prefix; any other is trimmed and put before the
    // label with a colon.
    const struct {
        const char* group;
        const char* label;
        const char* plain;
    } cases[] = {
        {nullptr, "&Density:", "Density"},         {nullptr, "C&orona Color...", "Corona Color"},
        {" Streaks ", "&Number:", "Streaks: Number"}, {"  ", "Ring &On", "Ring On"},
        {nullptr, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainLabel(c.group, c.label), c.plain) << c.label;
}

TEST(ParameterHelpTest, LinesGiveStoredRangesAndWhatTheDialogShows)
{
    // A line holds the default, the stored range, the label and the conversion for display. The
    // Gas default 0.35, for example, shows as (0.35 - 0.2) ÷ 0.3 = 0.5, and the Earth sea level
    // 0.16 as 0.96 ÷ 1.6 = 0.6.
    const struct {
        int tool;
        const char* setting;
        const char* line;  // after the setting, blanks squeezed
    } cases[] = {
        {kToolStarField, "StarField/Density", "0.02 0 to 0.2 Density, shows value × 5"},
        {kToolStarField, "StarField/Rotation", "0 0 to 360 Rotation (hidden in this dialog)"},
        {kToolCluster, "Cluster/Rotation", "0 0 to 360 Rotation"},
        {kToolGas, "Gas/Itensity", "0.35 no range check (spin 0.2 to 0.5) Intensity, shows (value - 0.2) ÷ 0.3"},
        {kToolLensFlare, "Lens Flare/Dropoff", "8 no range check (spin 0 to 40) Dropoff, shows value ÷ 4"},
        {kToolLensFlare, "Lens Flare/Secondary", "1 0 or 1 Streaks: Add secondary streaks"},
        {kToolStar, "Star/ColorHigh", "0xFFFFFF colour Core Color"},
        {kToolMoon, "Moon/Maria", "0.1 -1 to 1 Amount of Maria, shows (value + 1) ÷ 2"},
        {kToolMoon, "Moon/BumpMap", "0 0 to 2 (Off, Linear, Periodic) Bump Map"},
        {kToolEarth, "Earth/SeaLevel", "0.16 no range check (spin -0.8 to 0.8) Sea Level, shows (value + 0.8) ÷ 1.6"},
        {kToolEarth, "Earth/CloudCoverage", "0.3 no range check (spin 0 to 1) Clouds: Coverage"},
    };
    for (const auto& c : cases) {
        std::string line = LineOf(ToolParameterText(c.tool), c.setting), squeezed;
        // Skips the setting's name, drops leading blanks and squeezes runs to one, so column
        // widths do not matter. A line that was not found is empty, and the minimum keeps substr
        // from throwing, so the comparison below reports it.
        for (char ch : line.substr(std::min(line.size(), std::string(c.setting).size() + 1)))
            if (ch != ' ' || (!squeezed.empty() && squeezed.back() != ' '))
                squeezed += ch;
        EXPECT_EQ(squeezed, c.line) << c.setting;
    }
}

// Defaults are the element's own with empty settings, whatever the user's
// settings hold; the store and the random sequence are left as found.
TEST(ParameterHelpTest, DefaultsIgnoreTheInstalledSettingsAndDisturbNothing)
{
    CMemorySettingsStore user;
    // Both values differ from the expected defaults, 0.02 and 0.16, so reading the user's store
    // would show.
    user.WriteProfileString("StarField", "Density", "0.15");
    user.WriteProfileString("Earth", "SeaLevel", "0.5");
    SetSettingsStore(&user);
    SetRandomSeed(4711);
    EXPECT_EQ(Find(ToolParameters(kToolStarField), "StarField/Density")->defaultText, "0.02");
    EXPECT_EQ(Find(ToolParameters(kToolEarth), "Earth/SeaLevel")->defaultText, "0.16");
    // Compares addresses: the very same store must be installed again, not one with equal
    // contents.
    EXPECT_EQ(&Profile(), &user);
    EXPECT_EQ(GetRandomSeed(), 4711);
    // The store is a local variable, so it is taken out before it is destroyed; later tests would
    // otherwise reach a dead object.
    SetSettingsStore(nullptr);
}

// Every tool but Select is described, each setting once, and every value the
// page shows has a meaning to show with it.
TEST(ParameterHelpTest, EveryToolListsEachSettingOnceWithAMeaning)
{
    // A tool without parameters and the number just past the last tool both give an empty list.
    EXPECT_TRUE(ToolParameters(kToolSelect).empty());
    EXPECT_TRUE(ToolParameters(kToolCount).empty());
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        std::vector<CParameterFacts> facts = ToolParameters(tool);
        EXPECT_GE(facts.size(), 4u) << ToolName(tool);
        std::set<std::string> settings;
        for (const CParameterFacts& f : facts) {
            // The insertion reports false for a name already in the set, which catches a setting
            // listed twice.
            EXPECT_TRUE(settings.insert(f.setting).second) << f.setting;
            EXPECT_TRUE(f.help && *f.help) << f.setting;
            EXPECT_FALSE(f.defaultText.empty()) << f.setting;
        }
    }
    EXPECT_EQ(ParameterHelpTools(), "starfield, cluster, nebula, star, gas, vortex, lensflare, venus, moon, earth");
}

TEST(ParameterHelpTest, PageTablesAreReplacedBetweenMarkersOnly)
{
    // One region holds old text on lines of its own, the other is empty with both markers on one
    // line; the text around them has to survive.
    const std::string page = "<p>a</p>\n<!-- parameters:gas -->\nold\n<!-- /parameters -->\n<p>b</p>\n"
                             "<!-- parameters:star --><!-- /parameters -->\n";
    std::string result, again, error;
    ASSERT_TRUE(RegenerateParameterTables(page, result, error)) << error;
    EXPECT_EQ(result, "<p>a</p>\n<!-- parameters:gas -->\n" + ParameterTableHtml(kToolGas) +
                          "<!-- /parameters -->\n<p>b</p>\n<!-- parameters:star -->\n" +
                          ParameterTableHtml(kToolStar) + "<!-- /parameters -->\n");
    // Running it on its own output must change nothing, so the page can be regenerated any number
    // of times without gathering line breaks.
    ASSERT_TRUE(RegenerateParameterTables(result, again, error));
    EXPECT_EQ(again, result);
    EXPECT_NE(ParameterTableHtml(kToolGas).find("<tr><td>Turbulence: Frequency</td><td>The scale of the turbulence; "
                                                "higher values give finer detail.</td><td>0 to 64</td></tr>"),
              std::string::npos);
    // Hidden and uncontrolled values stay off the page.
    EXPECT_EQ(ParameterTableHtml(kToolStarField).find("Rotation"), std::string::npos);
    EXPECT_EQ(ParameterTableHtml(kToolLensFlare).find("ring derives"), std::string::npos);

    // Refused are an unknown tool, a region that is never closed, one opened inside another, and a
    // tool that has no parameters.
    for (const char* bad : {"<!-- parameters:comet -->x<!-- /parameters -->", "<!-- parameters:gas -->x",
                            "<!-- parameters:gas -->x<!-- parameters:star --><!-- /parameters -->",
                            "<!-- parameters:select --><!-- /parameters -->"}) {
        // Emptied on each turn so that a message from the previous page cannot pass for this
        // one's.
        error.clear();
        EXPECT_FALSE(RegenerateParameterTables(bad, result, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
