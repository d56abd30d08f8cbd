/*
 * Keeps the editor's settings in one global object and moves them between memory and the profile
 * store. Load and Save must use the same section and key names, since a key renamed in only one of
 * them no longer brings its value back. Both end by passing the call on to the light settings.
 */
#include "app/AppSettings.h"

#include "host/SettingsStore.h"
#include "planets/LightSettings.h"

CAppSettings g_appSettings;
std::int32_t g_nLastPreviewSeed = 0;

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::string CustomName(int i)
{
    return "Custom" + std::to_string(i);
}
}  // namespace

CAppSettings::CAppSettings()
{
    // White is also the fallback that Load passes for each custom colour.
    customColors.fill(kWhite);
}

void CAppSettings::Load()
{
    CSettingsStore& store = Profile();
    for (int i = 0; i < 16; ++i)
        customColors[i] = std::uint32_t(store.GetProfileInt("Colors", CustomName(i), int(kWhite)));
    // The store's integers are signed, so Save casts the unsigned values to int and Load casts
    // them back, which keeps every bit.
    transColor = std::uint32_t(store.GetProfileInt("Paste", "TransColor", 0));
    tolerance = std::uint32_t(store.GetProfileInt("Paste", "Tolerance", 0));
    bkgndColor = std::uint32_t(store.GetProfileInt("Options", "BkgndColor", 0));
    previewDelay = store.GetProfileInt("Options", "PreviewDelay", 1);
    pasteFilePath = store.GetProfileString("Options", "PasteFilePath", "");
    fileFolder = store.GetProfileString("Options", "FileFolder", "");
    g_lightSettings.Load();
}

void CAppSettings::Save() const
{
    CSettingsStore& store = Profile();
    for (int i = 0; i < 16; ++i)
        store.WriteProfileInt("Colors", CustomName(i), int(customColors[i]));
    store.WriteProfileInt("Paste", "TransColor", int(transColor));
    store.WriteProfileInt("Paste", "Tolerance", int(tolerance));
    store.WriteProfileInt("Options", "BkgndColor", int(bkgndColor));
    store.WriteProfileInt("Options", "PreviewDelay", previewDelay);
    store.WriteProfileString("Options", "PasteFilePath", pasteFilePath);
    store.WriteProfileString("Options", "FileFolder", fileFolder);
    g_lightSettings.Save();
}
