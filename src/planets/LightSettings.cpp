#include "planets/LightSettings.h"

#include "host/SettingsStore.h"

CLightSettings g_lightSettings;

void CLightSettings::Load()
{
    const CLightSettings defaults;
    m_nLightOrient = Profile().GetProfileInt("Options", "LightOrient", defaults.m_nLightOrient);
    m_nLightInten = Profile().GetProfileInt("Options", "LightInten", defaults.m_nLightInten);
    m_nLightElevation = Profile().GetProfileInt("Options", "LightElevation", defaults.m_nLightElevation);
    m_nFOV = Profile().GetProfileInt("Options", "FOV", defaults.m_nFOV);
}

void CLightSettings::Save() const
{
    Profile().WriteProfileInt("Options", "LightOrient", m_nLightOrient);
    Profile().WriteProfileInt("Options", "LightInten", m_nLightInten);
    Profile().WriteProfileInt("Options", "LightElevation", m_nLightElevation);
}
