#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/MemorySettingsStore.h"
#include "host/RenderHost.h"
#include "image/ImageBuffer.h"

// A render host that records what a render asks of it.
class CRecordingRenderHost : public CRenderHost {
public:
    bool canShow = true;
    int shows = 0, ends = 0, endsWithBar = 0, pumps = 0;
    std::vector<int> percents;
    std::vector<std::string> messages;
    std::function<void()> onPump;  // runs inside PumpWaitingMessages, as a key press would

    bool ShowProgress() override
    {
        ++shows;
        return canShow;
    }
    void SetProgress(int percent) override { percents.push_back(percent); }
    void EndProgress(bool barShown) override
    {
        ++ends;
        endsWithBar += barShown ? 1 : 0;
    }
    void PumpWaitingMessages() override
    {
        ++pumps;
        if (onPump)
            onPump();
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
};

// Installs a recording host and a memory settings store for one test, and
// clears the cancel flag.
class ScopedTestHosts {
public:
    ScopedTestHosts();
    ~ScopedTestHosts();
    CRecordingRenderHost host;
    CMemorySettingsStore settings;
};

// FNV-1a over the pixel rows, padding included: a golden value for a picture.
std::uint64_t PictureHash(const CImageBuffer& image);

// A picture of the given size filled with one packed colour.
void MakePicture(CImageBuffer& image, int width, int height, std::uint32_t packed = 0);

// A picture of the given size whose pixels all differ from their
// neighbours, so that any change a render makes shows.
void MakePattern(CImageBuffer& image, int width, int height);

// The memory the kernel says is available for new work, in MiB: tests of the
// largest pictures skip themselves below a few GiB.
double MemAvailableMiB();

// Sets VASTARIA_THREADS for one scope.
class ScopedThreadCount {
public:
    explicit ScopedThreadCount(const char* threads);
    ~ScopedThreadCount();

private:
    std::string m_previous;
    bool m_hadPrevious;
};
