#include "shell/AppSettings.h"

#include <algorithm>

#include "history/EditHistory.h"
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

// The low 24 bits: red, green and blue of a colour, or the three 8-bit
// channels of the tolerance. Every user of these values reads only those
// bits, so a hand-edited top byte changed nothing and can go.
std::uint32_t LoadBits24(const char* section, const std::string& entry, std::uint32_t defaultValue)
{
    return std::uint32_t(Profile().GetProfileInt(section, entry, int(defaultValue))) & 0xFFFFFF;
}
}  // namespace

CAppSettings::CAppSettings() : historyMemory(int(CEditHistory::DefaultBudgetMiB()))
{
    customColors.fill(kWhite);
}

void CAppSettings::Load()
{
    for (int i = 0; i < 16; ++i)
        customColors[i] = LoadBits24("Colors", CustomName(i), kWhite);
    transColor = LoadBits24("Paste", "TransColor", 0);
    tolerance = LoadBits24("Paste", "Tolerance", 0);
    bkgndColor = LoadBits24("Options", "BkgndColor", 0);
    // Below 0 is manual updating, as 0 is; above the longest delay the
    // Options sheet offers, the dialogs' timers would overflow.
    previewDelay = std::clamp(Profile().GetProfileInt("Options", "PreviewDelay", 1), 0, kMaxPreviewDelay);
    pasteFilePath = Profile().GetProfileString("Options", "PasteFilePath", "");
    fileFolder = Profile().GetProfileString("Options", "FileFolder", "");
    const int memory = int(CEditHistory::DefaultBudgetMiB());
    const int stored = Profile().GetProfileInt("Options", "HistoryMemory", memory);
    historyMemory = stored <= 0 ? memory
                                : std::clamp(stored, int(CEditHistory::kMinBudgetMiB), int(CEditHistory::MaxBudgetMiB()));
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
    store.WriteProfileInt("Options", "HistoryMemory", historyMemory);
    g_lightSettings.Save();
}
