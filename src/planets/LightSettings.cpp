/*
 * One table pairs each key with a member pointer and a range, and loading, saving and listing all
 * walk it, so a new setting needs just a member and a table row.
 */
#include "planets/LightSettings.h"

#include <algorithm>

#include "host/SettingsStore.h"

CLightSettings g_lightSettings;

namespace {

constexpr const char* kSection = "Options";

// gluPerspective needs an angle of view strictly between 0 and 180 degrees.
constexpr CLightSettings::CEntry kEntries[] = {
    {"LightOrient", &CLightSettings::m_nLightOrient, 0, 359, true},
    {"LightInten", &CLightSettings::m_nLightInten, 0, 100, true},
    {"LightElevation", &CLightSettings::m_nLightElevation, 0, 100, true},
    {"FOV", &CLightSettings::m_nFOV, 1, 179, false},
};

}  // namespace

std::span<const CLightSettings::CEntry> CLightSettings::Entries()
{
    return kEntries;
}

void CLightSettings::Load()
{
    // Defaults come from a fresh object, not from *this, so a repeated Load does not take changed
    // values for defaults.
    const CLightSettings defaults;
    // Values are clamped, not wrapped: a stored LightOrient of -10 becomes 0, not 350, and an FOV
    // of 200 becomes 179.
    for (const CEntry& e : kEntries)
        this->*e.member =
            std::clamp(Profile().GetProfileInt(kSection, e.key, defaults.*e.member), e.lowest, e.highest);
}

void CLightSettings::Save() const
{
    for (const CEntry& e : kEntries)
        if (e.saved)
            Profile().WriteProfileInt(kSection, e.key, this->*e.member);
}

std::vector<std::pair<std::string, std::string>> CLightSettings::SettingTexts() const
{
    std::vector<std::pair<std::string, std::string>> texts;
    // Entries that Save skips are listed too; a default LightOrient gives "Options/LightOrient"
    // with "225".
    for (const CEntry& e : kEntries)
        texts.emplace_back(std::string(kSection) + "/" + e.key, std::to_string(this->*e.member));
    return texts;
}
