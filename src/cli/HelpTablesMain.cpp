// vastaria-help-tables: keeps the help page's parameter tables equal to what
// the dialogs' field tables say, and fills the manual page's and the shell
// completion's lists of the tools and their settings from the same tables.
// A tool of the build, not installed for users.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/ParameterHelp.h"
#include "tools/SettingCheck.h"
#include "tools/ToolSet.h"
#include "image/AtomicFileWriter.h"

namespace {

// The exit codes, which the functions below also return so that main can pass them straight on.
// kSame stands for a successful write too.
constexpr int kSame = 0, kDiffers = 1, kUsage = 2, kFailed = 3;

// The result tells whether the file could be opened, so an empty file counts as read and gives an
// empty text.
bool ReadWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return in.is_open();
}

int Write(const std::string& path, const std::string& text)
{
    CAtomicFileWriter writer(path);
    // The span borrows the bytes of text without copying them, so text must stay unchanged until
    // Save returns.
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (writer.Save({bytes}))
        return kSame;
    std::fprintf(stderr, "vastaria-help-tables: cannot write '%s': %s\n", path.c_str(), writer.Error().c_str());
    return kFailed;
}

// What each marker of a --fill template stands for: the tools' settings as
// the manual page's sections, the names --set takes quoted for a shell's
// list, and the tools' names.
std::string MarkerText(const std::string& marker)
{
    // Stays empty for an unknown marker, and Fill treats an empty result as an error. A marker
    // added here must therefore yield some text.
    std::string text;
    if (marker == "%%TOOL_SETTINGS%%") {
        // Tools without parameter help get no section here, while %%TOOL_NAMES%% lists every tool.
        for (int tool = 0; tool < kToolCount; ++tool)
            if (HasParameterHelp(tool))
                text += ".SS " + std::string(ToolName(tool)) + "\n" + ParameterManText(tool);
    } else if (marker == "%%SETTING_NAMES%%") {
        // The space goes before each name but the first: names A and B give 'A' 'B'.
        for (const std::string& name : CSettingCheck::Renderer().Names())
            text += (text.empty() ? "'" : " '") + name + "'";
    } else if (marker == "%%TOOL_NAMES%%") {
        for (int tool = 0; tool < kToolCount; ++tool)
            text += (text.empty() ? "" : " ") + std::string(ToolName(tool));
    }
    return text;
}

// template with each marker replaced; false for an unknown one.
bool Fill(const std::string& text, std::string& filled, std::string& error)
{
    filled.clear();
    // Everything in the template before this index has been dealt with. In "a %%TOOL_NAMES%% b"
    // the marker opens at 2 and is 14 long, so "a " and the names are appended, done becomes 16,
    // and the final append adds " b".
    std::size_t done = 0;
    for (std::size_t open; (open = text.find("%%", done)) != std::string::npos;) {
        const std::size_t close = text.find("%%", open + 2);
        // A "%%" with no partner becomes the marker "%%", which MarkerText doesn't know, so the
        // fill fails. A template thus can't hold a literal "%%".
        const std::string marker = text.substr(open, close == std::string::npos ? 2 : close + 2 - open);
        const std::string replacement = MarkerText(marker);
        if (replacement.empty()) {
            error = "unknown marker '" + marker + "'";
            return false;
        }
        filled += text.substr(done, open - done) + replacement;
        // The search goes on behind the marker in the template, so a "%%" inside a replacement is
        // not expanded again.
        done = open + marker.size();
    }
    filled += text.substr(done);
    return true;
}

int FillTemplate(const std::string& in, const std::string& out)
{
    std::string text, filled, error;
    if (!ReadWhole(in, text)) {
        std::fprintf(stderr, "vastaria-help-tables: cannot read '%s'\n", in.c_str());
        return kFailed;
    }
    // The whole text is filled in memory before the output is touched, so a template with an
    // unknown marker leaves an existing OUT as it was.
    if (!Fill(text, filled, error)) {
        std::fprintf(stderr, "vastaria-help-tables: %s: %s\n", in.c_str(), error.c_str());
        return kFailed;
    }
    return Write(out, filled);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--fill")
        return FillTemplate(argv[2], argv[3]);
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    // One argument is expected, or two with --check; the last one is looked at only when the count
    // is right. Refusing a leading '-' sends a lone "--check" or an unknown option to the usage
    // text instead of taking it for a page.
    if (argc != 2 + int(check) || argv[argc - 1][0] == '-') {
        std::fputs("usage: vastaria-help-tables [--check] PAGE.htm\n"
                   "       vastaria-help-tables --fill TEMPLATE OUT\n"
                   "Rewrites each table between <!-- parameters:TOOL --> and <!-- /parameters --> in PAGE\n"
                   "from the dialogs' field tables; --check only says whether PAGE holds them.\n"
                   "--fill writes TEMPLATE to OUT with %%TOOL_SETTINGS%% (roff), %%SETTING_NAMES%%\n"
                   "and %%TOOL_NAMES%% (shell words) replaced from the same tables.\n",
                   stderr);
        return kUsage;
    }
    const std::string path = argv[argc - 1];
    std::string page, regenerated, error;
    if (!ReadWhole(path, page)) {
        std::fprintf(stderr, "vastaria-help-tables: cannot read '%s'\n", path.c_str());
        return kFailed;
    }
    if (!RegenerateParameterTables(page, regenerated, error)) {
        std::fprintf(stderr, "vastaria-help-tables: %s: %s\n", path.c_str(), error.c_str());
        return kFailed;
    }
    // A page that is already right is not written again and keeps its modification time.
    if (!check)
        return regenerated == page ? kSame : Write(path, regenerated);
    if (regenerated == page)
        return kSame;
    std::fprintf(stderr,
                 "vastaria-help-tables: the parameter tables in '%s' differ from the dialogs' field tables;\n"
                 "regenerate them with: %s %s\n",
                 path.c_str(), argv[0], path.c_str());
    // Differs from kFailed so that a build can tell an outdated page from one that could not be
    // read or regenerated.
    return kDiffers;
}
