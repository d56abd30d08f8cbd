// Settings files as a user may have edited them: the bytes are read as the
// editor's INI file, then every value the editor and its tools read is read
// through the typed getters, and every value the file holds as text and as
// an integer. The light settings must come out within their ranges.
#include <QSettings>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "host/SettingsStore.h"
#include "planets/LightSettings.h"
#include "settings/QtSettingsStore.h"
#include "shell/AppSettings.h"
#include "tools/ToolSet.h"

namespace {

// One scratch file, rewritten for every input; QSettings reads by name.
const QString& ScratchFile()
{
    static const QString path = [] {
        std::string name = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/vastaria-settings-fuzz-XXXXXX.ini";
        const int fd = mkstemps(name.data(), 4);
        if (fd < 0)
            std::abort();
        ::close(fd);
        std::atexit([] { ::unlink(ScratchFile().toLocal8Bit().constData()); });
        return QString::fromStdString(name);
    }();
    return path;
}

void WriteScratch(const std::uint8_t* data, std::size_t size)
{
    FILE* file = std::fopen(ScratchFile().toLocal8Bit().constData(), "wb");
    if (!file || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
}

void ReadEveryStoredValue(CQtSettingsStore& store)
{
    QSettings listing(ScratchFile(), QSettings::IniFormat);
    for (const QString& key : listing.allKeys()) {
        const qsizetype slash = key.indexOf('/');
        const std::string section = slash < 0 ? "General" : key.left(slash).toStdString();
        const std::string entry = (slash < 0 ? key : key.mid(slash + 1)).toStdString();
        store.GetProfileString(section, entry, "");
        store.GetProfileInt(section, entry, 0);
        GetProfileReal(section, entry, "0.5");
    }
}

void CheckLightRanges()
{
    const CLightSettings& light = g_lightSettings;
    if (light.m_nLightOrient < 0 || light.m_nLightOrient > 359 || light.m_nLightInten < 0 ||
        light.m_nLightInten > 100 || light.m_nLightElevation < 0 || light.m_nLightElevation > 100 ||
        light.m_nFOV < 1 || light.m_nFOV > 179)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    WriteScratch(data, size);
    CQtSettingsStore store(ScratchFile());
    store.IsReadable();
    SetSettingsStore(&store);
    ReadEveryStoredValue(store);
    g_appSettings.Load();
    CheckLightRanges();
    for (int tool = kToolStarField; tool < kToolCount; ++tool)
        if (auto element = CreateToolElement(tool))
            element->LoadDefaults();
    SetSettingsStore(nullptr);
    return 0;
}
