/*
 * Sorts the arguments into files, an action and Qt options, which are skipped. Parse reads from
 * left to right and returns at the first help, version or unknown option, so the earliest of these
 * decides. Qt options are recognised by two tables, because only those of the first can take the
 * next word as their value.
 */
#include "app/EditorCommandLine.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Qt's options for every application and for its X11 platform, spelt with
// one dash or two, the first group followed by a value ("-style fusion" or
// "-style=fusion").
constexpr std::array<std::string_view, 13> kQtValueOptions = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "session", "display", "geometry", "title", "style", "stylesheet"};
// These stand alone: the word after one of them is read as an argument in its own right.
constexpr std::array<std::string_view, 7> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                       "sync", "testability", "qmljsdebugger"};

template <std::size_t N>
bool Among(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The Qt option's name without its dashes and any "=value", or empty.
std::string_view QtOptionName(std::string_view argument)
{
    // Parse calls this only for arguments of two or more characters that begin with a dash, so
    // there is enough to remove. Both "-style=fusion" and "--style=fusion" come down to "style";
    // without an equals sign the whole rest is the name.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    std::string_view name = argument.substr(0, argument.find('='));
    return Among(kQtValueOptions, name) || Among(kQtFlags, name) ? name : std::string_view();
}

}  // namespace

CEditorCommandLine CEditorCommandLine::Parse(const std::vector<std::string>& arguments)
{
    CEditorCommandLine line;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options || argument.size() < 2 || argument[0] != '-') {
            line.files.push_back(argument);  // "-" too: it names no option
        } else if (argument == "--") {
            // From here on each word is a file, even "--help" or a second "--".
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            line.action = Action::kHelp;
            return line;
        } else if (argument == "--version") {
            line.action = Action::kVersion;
            return line;
        } else if (std::string_view name = QtOptionName(argument); !name.empty()) {
            // In "-style fusion" the next word is skipped, or "fusion" would be opened as a file.
            // If the option is the last word, the index passes the end and the loop stops.
            if (Among(kQtValueOptions, name) && argument.find('=') == std::string::npos)
                ++i;  // its value
        } else {
            // For "a.bmp --bad --help" the result is a refusal that names "--bad"; files already
            // holds a.bmp, and "--help" is not read.
            line.action = Action::kRefuse;
            line.error = "unknown option '" + argument + "'";
            return line;
        }
    }
    return line;
}

const char* CEditorCommandLine::Usage()
{
    return "usage: vastaria [--] [FILE]...\n"
           "       vastaria --help | --version\n"
           "\n"
           "Opens the editor on FILE, a picture (BMP, PNG, JPEG, TIFF, WebP) or a project\n"
           "(.vrecipe), or on a new black 640 x 480 picture; given several files it opens\n"
           "the first. It needs a display (DISPLAY or WAYLAND_DISPLAY); vastaria-render\n"
           "makes pictures without one.\n"
           "\n"
           "  -h, --help   print this text and exit\n"
           "  --version    print the version, the build and the licence and exit\n"
           "  --           end the options: each word after it is a file, \"-x.bmp\" too\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, -reverse ...) are taken as Qt\n"
           "takes them. man vastaria tells more.\n";
}
