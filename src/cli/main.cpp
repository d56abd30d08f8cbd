// vastaria-render: places design elements into a picture without a display.
#include <cstdio>
#include <string>
#include <vector>

#include "settings/QtSettingsStore.h"
#include "cli/RenderJob.h"
#include "cli/RenderOptions.h"
#include "cli/TerminalRenderHost.h"
#include "tools/ParameterHelp.h"
#include "host/InstructionSet.h"
#include "host/MemorySettingsStore.h"
#include "host/OverlaySettingsStore.h"
#include "host/PortableMath.h"
#include "image/ParallelRows.h"
#include "res/VastariaVersion.h"

// Answers --help and --version before the environment or any settings are looked at, then checks
// both and runs the job. A failure found here gives kUsage; otherwise the exit status is the job's
// own.
int main(int argc, char** argv)
{
    UsePortableMath(argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    CRenderOptions options;
    std::string error;
    if (!ParseRenderOptions(args, options, error)) {
        std::fprintf(stderr, "vastaria-render: %s\n(vastaria-render --help shows the usage)\n", error.c_str());
        return CRenderJob::kUsage;
    }
    if (options.help) {
        std::fputs(options.helpTool >= 0 ? ToolParameterText(options.helpTool).c_str() : kRenderUsage, stdout);
        return CRenderJob::kOk;
    }
    if (options.version) {
        std::printf("vastaria-render %s\n%s\n%s\n", CVastariaVersion::Number().c_str(),
                    CVastariaVersion::BuildLine().c_str(), CVastariaVersion::LicenceLine().c_str());
        return CRenderJob::kOk;
    }
    int threads = 0;
    if (!CParallelRows::ThreadCountFromEnvironment(threads, error)) {
        std::fprintf(stderr, "vastaria-render: %s\n", error.c_str());
        return CRenderJob::kUsage;
    }
    CInstructionSet::Level level;
    if (!CInstructionSet::FromEnvironment(level, error)) {
        std::fprintf(stderr, "vastaria-render: %s\n", error.c_str());
        return CRenderJob::kUsage;
    }

    // A recipe holds every setting that differs from the built-in defaults,
    // so it starts from those rather than from the editor's file.
    std::unique_ptr<CMemorySettingsStore> builtin;
    // Exactly one of the two stores is made. settings stays null for a recipe without --settings,
    // hence the null tests further down.
    std::unique_ptr<CQtSettingsStore> settings;
    if (options.recipe && options.settingsPath.empty()) {
        builtin = std::make_unique<CMemorySettingsStore>();
    } else if (options.settingsPath.empty()) {
        settings = std::make_unique<CQtSettingsStore>();
    } else {
        settings = std::make_unique<CQtSettingsStore>(QString::fromStdString(options.settingsPath));
    }
    // Checked before anything opens the file: a FIFO would be waited on.
    if (settings && settings->WhyLeftAlone() == CQtSettingsStore::LeftAlone::kNotARegularFile) {
        std::fprintf(stderr, "vastaria-render: settings file '%s' is not a regular file\n",
                     settings->FileName().toLocal8Bit().constData());
        return CRenderJob::kUsage;
    }
    // Only a file named by --settings has to be there and open for reading; the editor's own is
    // not probed this way.
    if (!options.settingsPath.empty()) {
        if (std::FILE* f = std::fopen(options.settingsPath.c_str(), "r"))
            std::fclose(f);
        else {
            std::fprintf(stderr, "vastaria-render: cannot read settings file '%s'\n", options.settingsPath.c_str());
            return CRenderJob::kUsage;
        }
    }
    if (settings && !settings->IsReadable()) {
        std::fprintf(stderr, "vastaria-render: settings file '%s' is not a readable INI file\n",
                     settings->FileName().toLocal8Bit().constData());
        return CRenderJob::kUsage;
    }
    // The two stores have different types, so one is cast to the common base to give the
    // conditional a single type. Overrides are laid over whichever was made.
    COverlaySettingsStore store(builtin ? static_cast<CSettingsStore&>(*builtin) : *settings);
    for (const auto& [key, text] : options.overrides) {
        // Splits at the first slash: Star/Radius becomes section Star and value Radius.
        std::size_t slash = key.find('/');
        store.Override(key.substr(0, slash), key.substr(slash + 1), text);
    }

    // Its constructor takes over SIGINT, SIGTERM and SIGHUP, so up to here a signal acts as the
    // caller of the program arranged.
    CTerminalRenderHost host(options.quiet);
    SetSettingsStore(&store);
    SetRenderHost(&host);
    int status = CRenderJob(options, host).Run();
    // The store and the host are locals that were installed by address; both are withdrawn before
    // they are destroyed, so no dangling pointer stays behind.
    SetRenderHost(nullptr);
    SetSettingsStore(nullptr);
    return status;
}
