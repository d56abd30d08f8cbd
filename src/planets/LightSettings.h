#pragma once

// The application settings of the planet light and projection, section
// "Options" of the settings store. The editor loads them at start and saves
// them at exit (all but FOV, which is only read); the lighting dialog changes
// the values in g_lightSettings, and every planet render reads them afresh.
struct CLightSettings {
    int m_nLightOrient = 225;    // degrees: 0 right of the planet, 90 behind it, 270 toward the viewer
    int m_nLightElevation = 50;  // 0 above the planet, 50 level with its centre, 100 below
    int m_nLightInten = 50;      // diffuse strength in percent
    int m_nFOV = 30;             // vertical field of view of placed planets, degrees

    // Reads the four values, each with its default when absent.
    void Load();
    // Writes the three light values; FOV is never written.
    void Save() const;
};

extern CLightSettings g_lightSettings;
