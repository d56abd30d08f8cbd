// vastaria: the editor.
#include <cstdio>
#include <cstdlib>

#include "app/VastariaApp.h"
#include "host/PortableMath.h"
#include "image/AtomicFileWriter.h"

namespace {
bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    if (!HasDisplay()) {
        std::fputs("vastaria: no display to open the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "use ./vastaria.sh render to make pictures without one\n",
                   stderr);
        return 1;
    }
    g_bSavesWaitForReader = false;  // a save must not freeze the window
    CVastariaApp app;
    return app.Run(argc, argv);
}
