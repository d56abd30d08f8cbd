#pragma once

#include <array>
#include <cstdint>
#include <string>

// The application-wide settings, read once at start and written back once at
// exit through the installed settings store; in between the program changes
// only these values in memory. Colours are COLORREF values (0x00BBGGRR). The
// planet light and field of view ("LightOrient", "LightInten",
// "LightElevation", "FOV") are g_lightSettings, loaded and saved with these.
struct CAppSettings {
    std::array<std::uint32_t, 16> customColors;  // "Colors": the colour chooser's custom colours
    std::uint32_t transColor = 0;                // "Paste": left out by a transparent paste
    std::uint32_t tolerance = 0;                 // "Paste": red in bits 0-7, green 8-15, blue 16-23
    std::uint32_t bkgndColor = 0;                // "Options": new pictures, Clear, preview background
    int previewDelay = 1;                        // "Options": seconds; 0 renders previews on a click only
    std::string pasteFilePath;                   // "Options": where Paste File starts
    std::string fileFolder;                      // "Options": where a picture was last opened or saved
    int historyMemory;                           // "Options": MiB the edit history may hold

    // The longest preview delay, in seconds, that the Options sheet offers.
    static constexpr int kMaxPreviewDelay = 10;

    CAppSettings();
    // Reads every value, each with its default when absent, and brings it
    // into the range the Options sheet keeps it in: colours and tolerance to
    // their 24 bits, the preview delay to 0..kMaxPreviewDelay, the history's
    // memory to the range CEditHistory names (a value that is no positive
    // whole number gives the default).
    void Load();
    void Save() const;
};

extern CAppSettings g_appSettings;

// The random seed that the most recent preview chose; placements start the
// generator from it, so that they reproduce the preview. 0 until a preview ran.
extern std::int32_t g_nLastPreviewSeed;
