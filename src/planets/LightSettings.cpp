#include "planets/LightSettings.h"

#include <algorithm>

#include "host/SettingsStore.h"

CLightSettings g_lightSettings;

namespace {

int LoadClamped(const char* entry, int defaultValue, int lowest, int highest)
{
    return std::clamp(Profile().GetProfileInt("Options", entry, defaultValue), lowest, highest);
}

}  // namespace

void CLightSettings::Load()
{
    const CLightSettings defaults;
    m_nLightOrient = LoadClamped("LightOrient", defaults.m_nLightOrient, 0, 359);
    m_nLightInten = LoadClamped("LightInten", defaults.m_nLightInten, 0, 100);
    m_nLightElevation = LoadClamped("LightElevation", defaults.m_nLightElevation, 0, 100);
    // gluPerspective needs an angle strictly between 0 and 180 degrees.
    m_nFOV = LoadClamped("FOV", defaults.m_nFOV, 1, 179);
}

void CLightSettings::Save() const
{
    Profile().WriteProfileInt("Options", "LightOrient", m_nLightOrient);
    Profile().WriteProfileInt("Options", "LightInten", m_nLightInten);
    Profile().WriteProfileInt("Options", "LightElevation", m_nLightElevation);
}
