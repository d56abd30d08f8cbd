#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

// The application settings of the planet light and projection, section
// "Options" of the settings store. The editor loads them at start and saves
// them at exit (all but FOV, which is only read); the lighting dialog changes
// the values in g_lightSettings, and every planet render reads them afresh.
struct CLightSettings {
    int m_nLightOrient = 225;    // degrees, 0..359: 0 right of the planet, 90 behind it, 270 toward the viewer
    int m_nLightElevation = 50;  // 0..100: 0 above the planet, 50 level with its centre, 100 below
    int m_nLightInten = 50;      // diffuse strength in percent, 0..100
    int m_nFOV = 30;             // vertical field of view of placed planets, degrees, 1..179

    // Reads the four values, each with its default when absent. A stored value
    // outside its range (the lighting dialog's slider range; for FOV, the angles
    // a perspective projection can have) is brought to the nearer end of it, so
    // a hand-edited store cannot push the renderer's arithmetic out of bounds.
    void Load();
    // Writes the three light values; FOV is never written.
    void Save() const;

    // One stored value: its name in section "Options", its member, the range
    // Load brings it into and whether Save writes it. In the order Load reads
    // and Save writes them.
    struct CEntry {
        const char* key;
        int CLightSettings::*member;
        int lowest;
        int highest;
        bool saved;
    };
    static std::span<const CEntry> Entries();
    // Every value as the renderer's --set names it, "Options/KEY", with its
    // text, in the order of Entries.
    std::vector<std::pair<std::string, std::string>> SettingTexts() const;
};

extern CLightSettings g_lightSettings;
