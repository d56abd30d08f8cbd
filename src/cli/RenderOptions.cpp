/*
 * Turns an argument list into a filled CRenderOptions or one error message. ParseRenderOptions
 * walks the arguments and hands each name to TakeOption, which sorts it into a flag, --help,
 * --recipe, a step kept by CStepList or an entry of the ValueOptions table. The lines of a recipe
 * go through the same TakeOption, so both sources write to the same object, in the order they are
 * met. Checks that need several options at once wait until the walk is over and Finish has run.
 */
#include "cli/RenderOptions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

#include "tools/ColorArgument.h"
#include "tools/RecipeReader.h"
#include "tools/RecipeScaler.h"
#include "tools/ParameterHelp.h"
#include "image/PngCodec.h"
#include "tools/ToolSet.h"

// main prints this as it stands for --help without a tool. The ranges and the multiplier in it are
// typed out, not built from constants such as kMaxVary and kVaryStep, so a change there has to be
// made here too.
const char* const kRenderUsage =
    "usage: vastaria-render [--size WxH | --input FILE|-] [--background COLOUR]\n"
    "                       [--seed N] [--state N] [--vary N] [--settings FILE.ini]\n"
    "                       [--set Section/Value=TEXT]... [--select L,T,R,B]\n"
    "                       [--place TOOL[@L,T,R,B]]... [--paste FILE@L,T]...\n"
    "                       [--paste-transparent FILE@L,T,COLOUR,R,G,B]...\n"
    "                       [--cut L,T,R,B,COLOUR]... [--clear L,T,R,B,COLOUR]...\n"
    "                       [--hidden] -o OUT.bmp|OUT.png|-\n"
    "                       [--format 24|8|png] [--transparent] [--scale K] [--quiet]\n"
    "       vastaria-render --recipe FILE [--vary N] [--scale K] [OPTION]... -o OUT.bmp|OUT.png|-\n"
    "       vastaria-render --help [TOOL]\n"
    "       vastaria-render --version\n"
    "\n"
    "Makes or reads a picture, places design elements into it in the order given and\n"
    "writes it as a bitmap, or as a PNG file when OUT ends in .png or --format png is\n"
    "given. An OUT named for a format it does not write (.jpg, .tif, .webp, .gif ...)\n"
    "is refused; any other name gets a bitmap. --input reads a bitmap or a PNG file\n"
    "(--input - reads standard input), its transparent parts over --background\n"
    "(black if not given). Rectangles are in pixels, y from the top, right and bottom\n"
    "exclusive.\n"
    "Tools: select, starfield, cluster, nebula, star, gas, vortex, lensflare, venus,\n"
    "moon, earth. A tool with a rectangle is placed as if dragged there, its\n"
    "random numbers starting from --seed (the seed of the editor's last preview, 0 by\n"
    "default); starfield without a rectangle fills the selection or the whole picture\n"
    "and continues the random sequence, as its single click in the editor does; --state\n"
    "starts that sequence where the editor's event log says a click found it.\n"
    "Parameters come from the settings file (by default the editor's own), overridden\n"
    "by --set, such as --set Star/Radius=0.3. The settings file is never written.\n"
    "--set takes the settings --help TOOL lists and Options/BkgndColor, LightOrient,\n"
    "LightElevation, LightInten and FOV, spelt as the settings file spells them, with\n"
    "a value of their kind (a number, a whole number, a colour); others are refused.\n"
    "--set, --seed and --state take effect at the next step (--place, --select,\n"
    "--paste, --cut ...) and hold for those after it; given after the last step they\n"
    "count as given before the first.\n"
    "--paste FILE@L,T puts the picture in FILE (a bitmap or a PNG file, its\n"
    "transparent parts over black) down with its top-left corner at L,T, as the\n"
    "editor's Paste does; parts outside the picture are dropped.\n"
    "--paste-transparent FILE@L,T,COLOUR,R,G,B leaves out the pixels whose red, green\n"
    "and blue differ from COLOUR's by at most R, G and B (0 to 255), as a SHIFT-click\n"
    "paste does. --cut L,T,R,B,COLOUR and --clear L,T,R,B,COLOUR fill the rectangle\n"
    "with COLOUR, as Cut and Clear do; a cut or a paste ends the selection.\n"
    "--hidden before a step (--place, --select, --paste, --cut ...) keeps it without\n"
    "applying it; the --set, --seed and --state before it still hold for the steps\n"
    "after.\n"
    "Colours, in --background, the pastes, cuts and clears and in --set for a colour\n"
    "setting, are #RRGGBB (red first, as web pages write them) or 0xBBGGRR (blue\n"
    "first, as the settings file and recipes hold them): #FF8000 and 0x0080FF are\n"
    "the same orange. A shell takes a word that starts with # for a comment: write\n"
    "--background '#FF8000'.\n"
    "--vary N (0 to 1073741823) keeps the design and changes its random numbers:\n"
    "every seed S (each --seed, 0 when none is given), each --state, and the state\n"
    "before the first placement when no --state gives it, becomes\n"
    "(S + N x 2654435761) mod 2^32. --vary 0 changes nothing; each other N gives a\n"
    "picture of its own, the same on every run.\n"
    "--scale K (1 to 16, such as 4 or 2.5) makes the design at K times its size: a side\n"
    "W becomes floor(W x K + 0.5) and each rectangle edge E floor(E x K + 0.5), so\n"
    "rectangles that met still meet; the selection the same. Seeds, states and settings\n"
    "stay: the elements are drawn afresh into the larger rectangles. --input and pasted\n"
    "pictures are enlarged with a Lanczos-3 filter; a transparent paste leaves out the\n"
    "pixels it left out at 1x, each taken from the nearest. A result over 16384x16384\n"
    "pixels (2^28) is refused. --scale 1 is the picture as it is.\n"
    "--recipe FILE reads options from FILE, one to a line (# starts a comment), as the\n"
    "editor's File > Export Recipe writes them; a relative --input or pasted FILE there\n"
    "is taken from the recipe's folder, and the settings start from the built-in\n"
    "defaults, not the editor's file (--settings FILE puts one under them). --help,\n"
    "--version and --recipe are refused in a recipe.\n"
    "-o - writes the picture to standard output (a bitmap, or PNG with --format png);\n"
    "a pipe or a terminal named by -o is written to as it is, never replaced.\n"
    "--transparent writes the placed elements alone, with alpha, as a PNG layer to lay\n"
    "over any background; it needs PNG output (-o OUT.png or --format png) and no\n"
    "--input.\n"
    "--help TOOL lists the tool's settings for --set with their defaults and ranges, for\n"
    "starfield, cluster, nebula, star, gas, vortex, lensflare, venus, moon and earth.\n"
    "--version prints the version and the build, as the editor's About box shows them.\n";

namespace {

// HasParameterHelp has the last word, not ToolFromName. The number is stored before it is tested,
// so after a failure helpTool holds whatever the lookup gave; main stops on the failure without
// reading it.
bool ParseHelpTool(const std::string& name, CRenderOptions& options, std::string& error)
{
    options.helpTool = ToolFromName(name);
    if (HasParameterHelp(options.helpTool))
        return true;
    error = "--help knows no tool '" + name + "' (tools: " + ParameterHelpTools() + ")";
    return false;
}

// An empty name would quietly mean "no file" and be ignored.
bool NonEmptyPath(const char* option, const std::string& text, std::string& path, std::string& error)
{
    if (text.empty()) {
        error = std::string(option) + " needs a file name, not an empty one";
        return false;
    }
    path = text;
    return true;
}

using Handler = std::function<bool(const std::string&, CRenderOptions&, std::string&)>;

// The options that take one value and are not steps, each with the handler that checks the text
// and stores the result. A handler that returns false must have set the error. Storing overwrites,
// so of two --format options the later one wins. The table is built on the first call and shared
// by later ones.
const std::map<std::string, Handler>& ValueOptions()
{
    static const std::map<std::string, Handler> options = {
        {"--size",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             if (CStepList::ParseSize(v, o.width, o.height))
                 return true;
             e = "malformed size '" + v + "' (expected WIDTHxHEIGHT, both positive)";
             return false;
         }},
        {"--input",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             return NonEmptyPath("--input", v, o.inputPath, e);
         }},
        {"--background",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             std::uint32_t c;
             if (!CColorArgument::ParseColor(v, c)) {
                 e = "malformed colour '" + v + "' (expected #RRGGBB or 0xBBGGRR)";
                 return false;
             }
             // Stored only after a successful parse: an unset background has a meaning of its own
             // and must not be mistaken for a colour.
             o.background = c;
             return true;
         }},
        {"--vary",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             long long n;
             if (!CStepList::ParseNumber(v, 0, CRenderOptions::kMaxVary, n)) {
                 e = "malformed --vary '" + v + "' (expected a whole number from 0 to " +
                     std::to_string(CRenderOptions::kMaxVary) + ")";
                 return false;
             }
             // ParseNumber has held n to 0 to 1073741823, so the narrowing loses nothing.
             o.vary = std::uint32_t(n);
             return true;
         }},
        {"--scale",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             if (CRecipeScaler::ParseFactor(v, o.scale))
                 return true;
             e = "malformed --scale '" + v + "' (expected a number from 1 to 16, such as 4 or 2.5)";
             return false;
         }},
        {"--settings",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             return NonEmptyPath("--settings", v, o.settingsPath, e);
         }},
        {"-o",
         [](const std::string& v, CRenderOptions& o, std::string&) {
             // An empty name is let through here; ParseRenderOptions then reports it as a missing
             // output file.
             o.outputPath = v;
             return true;
         }},
        {"--format",
         [](const std::string& v, CRenderOptions& o, std::string& e) {
             static const std::map<std::string, PictureFormat> formats = {
                 {"24", PictureFormat::kBitmap24}, {"8", PictureFormat::kBitmap8}, {"png", PictureFormat::kPng}};
             auto found = formats.find(v);
             if (found == formats.end()) {
                 e = "unknown format '" + v + "' (expected 24, 8 or png)";
                 return false;
             }
             // This is only the request: a name ending in .png overrules it in OutputFormat.
             o.format = found->second;
             return true;
         }},
    };
    return options;
}

// The names that take no value. TakeRecipe relies on this to refuse a value or demand one before
// it calls TakeOption. --help is left out because its value is optional.
bool IsFlag(const std::string& name)
{
    return name == "--quiet" || name == "-q" || name == "--transparent" || name == "--version" ||
           CStepList::IsFlag(name);
}

// A flag, --help, or an option of ValueOptions() with its value; hasValue
// false takes the value from args[i + 1]. i moves past what was used.
bool TakeOption(const std::string& name, std::string value, bool hasValue, const std::vector<std::string>& args,
                std::size_t& i, CRenderOptions& options, std::string& error);

// Applies the recipe's lines at the place where --recipe stands among the arguments. With --scale
// 2 --recipe FILE --scale 4 the result is 4, whatever FILE says, while a --scale in FILE replaces
// the 2. Lines before a bad one have already changed options when this returns false.
bool TakeRecipe(const std::string& path, CRenderOptions& options, std::string& error)
{
    std::vector<CRecipeLine> lines;
    // The empty name is tested first so that Read is not called with it; otherwise the message
    // Read left in error is kept.
    if (path.empty() || !CRecipeReader::Read(path, lines, error)) {
        error = path.empty() ? "--recipe needs a file name, not an empty one" : error;
        return false;
    }
    options.recipe = true;
    // With no arguments to look into, and with hasValue set whenever a line has a value,
    // TakeOption cannot reach past the line for one.
    const std::vector<std::string> none;
    for (const CRecipeLine& line : lines) {
        std::size_t unused = 0;
        const bool flag = IsFlag(line.option);
        // The first two branches only set the message and fall through to the prefix below, as
        // does a failed TakeOption; success alone goes on to the next line.
        if (flag && !line.value.empty())
            error = line.option + " takes no value";
        else if (!flag && line.value.empty())
            error = line.option + " needs a value";
        else if (TakeOption(line.option, line.value, !line.value.empty(), none, unused, options, error))
            continue;
        error = "recipe '" + path + "' line " + std::to_string(line.number) + ": " + error;
        return false;
    }
    return true;
}

// On return i stands on the last argument used, so the caller's ++i reaches the next option. It
// moves only when the value is a separate argument, not when it came after an equals sign or from
// a recipe line.
bool TakeOption(const std::string& name, std::string value, bool hasValue, const std::vector<std::string>& args,
                std::size_t& i, CRenderOptions& options, std::string& error)
{
    // Has to come before the next test: IsFlag accepts the step flags as well, and the last branch
    // there would turn them into --quiet.
    if (CStepList::IsFlag(name))
        return options.Take(name, "", error);
    if (IsFlag(name)) {
        (name == "--transparent" ? options.transparent : name == "--version" ? options.version : options.quiet) = true;
        return true;
    }
    if (name == "--help" || name == "-h") {
        options.help = true;
        // The tool is optional, so the next argument is taken for it only if it does not start
        // with a dash: --help star asks for the star's settings, --help --quiet for the general
        // usage.
        if (!hasValue && i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0)
            value = args[++i], hasValue = true;
        return !hasValue || ParseHelpTool(value, options, error);
    }
    if (name == "--recipe") {
        if (!hasValue && i + 1 >= args.size()) {
            error = "--recipe needs a value";
            return false;
        }
        return TakeRecipe(hasValue ? value : args[++i], options, error);
    }
    // A name may belong to the table or to the steps. Once the test below has passed, a name that
    // is not a step is sure to have a handler, so the last line can use the iterator unchecked.
    auto handler = ValueOptions().find(name);
    const bool step = CStepList::Takes(name);
    if (!step && handler == ValueOptions().end()) {
        error = "unknown argument '" + name + "'";
        return false;
    }
    if (!hasValue) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // Taken even if it starts with a dash, which is what lets -o - and --input - through.
        value = args[++i];
    }
    // Width and height have defaults, so they cannot tell whether --size was given; the check
    // against --input needs to know.
    options.sizeGiven = options.sizeGiven || name == "--size";
    return step ? options.Take(name, value, error) : handler->second(value, options, error);
}

// Picture formats that -o does not write, by the extensions that name them:
// a bitmap under such a name would be taken for what it is not.
constexpr std::string_view kUnwrittenExtensions[] = {
    "jpg", "jpeg", "jpe", "jfif", "jp2", "j2k", "jxl", "tif", "tiff", "webp", "gif", "ico", "cur", "icns",
    "xpm", "xbm", "ppm", "pgm", "pbm", "pnm", "pam", "pfm", "tga", "svg", "svgz", "heic", "heif", "avif",
    "psd", "xcf", "exr", "hdr", "pcx", "pdf", "eps"};
// These names are refused only together with --format png. A name with any extension in neither
// list, or with none, passes.
constexpr std::string_view kBitmapExtensions[] = {"bmp", "dib"};

// The extension of the path's last part, in lower case, without the dot;
// empty for none (a leading dot starts a hidden name, not an extension).
std::string Extension(const std::string& path)
{
    // The dot must lie beyond the first character of the last part. In "out.d/pic" that part
    // starts at 6 and the dot is at 3, so there is no extension; in "/tmp/.png" both are at 5,
    // again none. "a.tar.GZ" gives "gz".
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= name)
        return "";
    std::string extension = path.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, and a char of a non-ASCII name may
    // be negative, hence the cast.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// The parameter is auto so that arrays of different lengths can be passed. The comparison is
// exact: the extension must already be in lower case, as Extension returns it.
bool Names(const auto& extensions, const std::string& extension)
{
    return std::find(std::begin(extensions), std::end(extensions), extension) != std::end(extensions);
}

// Refuses an -o that names a format other than the one it would get.
bool CheckOutputName(const CRenderOptions& options, std::string& error)
{
    const std::string extension = Extension(options.outputPath);
    if (Names(kUnwrittenExtensions, extension))
        error = "cannot write ." + extension +
                " files: vastaria-render writes bitmaps (OUT.bmp, or any other name) and PNG files "
                "(OUT.png, or --format png)";
    else if (options.format == PictureFormat::kBitmap8 && CPngCodec::HasPngExtension(options.outputPath))
        error = "--format 8 is for bitmaps; a PNG file is always written in 24-bit colour";
    else if (options.format == PictureFormat::kPng && Names(kBitmapExtensions, extension))
        error = "--format png writes PNG, but '" + options.outputPath + "' names a bitmap: give -o OUT.png";
    // Success is read from the message, so error must be empty on entry.
    return error.empty();
}

}  // namespace

// The walk goes through all the arguments before help or version is acted on, so a bad argument
// after --help is still an error. On failure options is left partly filled.
bool ParseRenderOptions(const std::vector<std::string>& args, CRenderOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only names with two dashes are split, and at the first equals sign:
        // --set=Star/Radius=0.3 gives --set and "Star/Radius=0.3", while -o=x stays whole and is
        // unknown.
        if (name.rfind("--", 0) == 0 && name.find('=') != std::string::npos) {
            value = name.substr(name.find('=') + 1);
            name = name.substr(0, name.find('='));
            // Kept apart from the value, which may be empty: --input= must be refused for its
            // empty name, not swallow the next argument.
            inlineValue = true;
        }
        if (!TakeOption(name, value, inlineValue, args, i, options, error)) {
            // TakeOption saw only the part before the equals sign; the message is to show the
            // argument as typed. i has not moved, since an unknown name uses up no value.
            if (error.rfind("unknown argument", 0) == 0)
                error = "unknown argument '" + args[i] + "'";
            return false;
        }
    }
    // Options after the last step count as given before the first.
    std::string trailing;
    // The failure is held back in trailing until help and version have been answered: those two
    // need neither valid steps nor an output file.
    const bool finished = options.Finish(trailing);
    if (options.help || options.version)
        return true;
    if (!finished) {
        error = trailing;
        return false;
    }
    if (options.sizeGiven && !options.inputPath.empty()) {
        error = "--size and --input exclude each other";
        return false;
    }
    // The size of an --input picture is not known until it is read, so only a picture made from
    // --size or the default is measured here. Fits supplies the rest of the message.
    if (options.inputPath.empty() && !CRecipeScaler(options.scale).Fits(options.width, options.height, error)) {
        error = "--scale: the picture of " + error;
        return false;
    }
    if (options.outputPath.empty()) {
        error = "no output file: give -o OUT.bmp";
        return false;
    }
    if (!CheckOutputName(options, error))
        return false;
    if (options.transparent && !options.inputPath.empty()) {
        error = "--transparent renders the elements alone; it takes no --input";
        return false;
    }
    // Asks for the resulting format, not the requested one, so -o layer.png is enough without
    // --format png.
    if (options.transparent && options.OutputFormat() != PictureFormat::kPng) {
        error = "--transparent writes a PNG layer: give -o OUT.png, or --format png";
        return false;
    }
    return true;
}

// The name wins: --format 24 with -o a.png gives PNG. CheckOutputName has already refused --format
// 8 with such a name.
PictureFormat CRenderOptions::OutputFormat() const
{
    return CPngCodec::HasPngExtension(outputPath) ? PictureFormat::kPng : format;
}
