/*
 * Swaps global render state for test doubles and restores it by scope, and supplies the pictures,
 * hashes and memory figure that tests rely on.
 */
#include "TestHosts.h"

#include <cstdlib>
#include <fstream>

#include "host/SettingsStore.h"

ScopedTestHosts::ScopedTestHosts()
{
    g_bCancelRender = false;
    SetRenderHost(&host);
    SetSettingsStore(&settings);
}

ScopedTestHosts::~ScopedTestHosts()
{
    // The globals point at members of this object, so they are cleared before those members are
    // destroyed.
    SetRenderHost(nullptr);
    SetSettingsStore(nullptr);
    g_bCancelRender = false;
}

std::uint64_t PictureHash(const CImageBuffer& image)
{
    std::uint64_t h = 1469598103934665603ull;
    const std::uint8_t* p = image.Pixels();
    for (std::size_t i = 0; i < image.ByteCount(); ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

void MakePicture(CImageBuffer& image, int width, int height, std::uint32_t packed)
{
    image.Create(width, height);
    image.Fill(packed);
}

void MakePattern(CImageBuffer& image, int width, int height)
{
    image.Create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.FillRect(((x * 37 + y * 11) & 0xFF) << 16 | ((x * 5) & 0xFF) << 8 | ((y * 3) & 0xFF),
                           {x, y, x + 1, y + 1});
}

ScopedThreadCount::ScopedThreadCount(const char* threads)
{
    const char* previous = std::getenv("VASTARIA_THREADS");
    m_hadPrevious = previous != nullptr;
    // Copied because setenv may invalidate the pointer from getenv. The separate flag tells a
    // variable set to nothing from one that was unset.
    if (previous)
        m_previous = previous;
    setenv("VASTARIA_THREADS", threads, 1);
}

ScopedThreadCount::~ScopedThreadCount()
{
    if (m_hadPrevious)
        setenv("VASTARIA_THREADS", m_previous.c_str(), 1);
    else
        unsetenv("VASTARIA_THREADS");
}

double MemAvailableMiB()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    double kib = 0;
    while (meminfo >> key >> kib >> unit)  // "MemAvailable:   17557872 kB"
        if (key == "MemAvailable:")
            return kib / 1024;
    // Without the file or the entry the answer is 0, which falls below any minimum a test asks
    // for.
    return 0;
}
