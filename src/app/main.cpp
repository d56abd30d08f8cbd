// vastaria: the editor.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/EditorCommandLine.h"
#include "app/VastariaApp.h"
#include "host/PortableMath.h"
#include "image/AtomicFileWriter.h"
#include "res/VastariaVersion.h"

namespace {
// The renderer beside this program, named as this program was: a path, or
// for a program found through PATH (an installed one) the bare name.
std::string RendererCommand(const char* program)
{
    const std::string self = program ? program : "";
    const std::size_t slash = self.rfind('/');
    // "bin/vastaria" has its last slash at 3, so "bin/" is kept and the result is
    // "bin/vastaria-render". Without a slash, or with a null program, the bare name is returned
    // and left to PATH.
    return (slash == std::string::npos ? std::string() : self.substr(0, slash + 1)) + "vastaria-render";
}

bool HasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        // A variable set to nothing counts as unset. QT_QPA_PLATFORM counts because it can choose
        // a Qt platform that needs no display, such as offscreen.
        if (value && *value)
            return true;
    }
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    UsePortableMath(argv);
    const CEditorCommandLine line = CEditorCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    // Help, version and refusals end here, before a QApplication exists, so they work without a
    // display.
    switch (line.action) {
    case CEditorCommandLine::Action::kHelp:
        std::fputs(CEditorCommandLine::Usage(), stdout);
        return 0;
    case CEditorCommandLine::Action::kVersion:
        std::printf("vastaria %s\n%s\n%s\n", CVastariaVersion::Number().c_str(), CVastariaVersion::BuildLine().c_str(),
                    CVastariaVersion::LicenceLine().c_str());
        return 0;
    case CEditorCommandLine::Action::kRefuse:
        std::fprintf(stderr, "vastaria: %s\n%s", line.error.c_str(), CEditorCommandLine::Usage());
        return 2;
    case CEditorCommandLine::Action::kRun:
        break;
    }
    // Asked before Run, because QApplication ends the process itself when it can't reach a
    // display.
    if (!HasDisplay()) {
        const std::string renderer = RendererCommand(argc > 0 ? argv[0] : nullptr);
        std::fprintf(stderr,
                     "vastaria: no display to open the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "%s makes pictures without one (%s --help for its usage)\n",
                     renderer.c_str(), renderer.c_str());
        return 1;
    }
    g_bSavesWaitForReader = false;  // a save must not freeze the window
    CVastariaApp app;
    // The whole command line goes on, not the parsed one: InitInstance parses again once
    // QApplication has removed Qt's own options.
    return app.Run(argc, argv);
}
