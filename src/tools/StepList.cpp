/*
 * Turns recipe or command-line options, taken one at a time, into a list of drawing steps. Take
 * looks an option up in two tables: a modifier such as --seed is stored in pending, while a step
 * option builds a CRecipeStep and carries off whatever pending holds. Finish must follow the last
 * Take, since it turns leftover modifiers into the list's own defaults, and RecipeSteps then works
 * out the start values with the seed it left.
 */
#include "tools/StepList.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <span>

#include "image/ImageBuffer.h"
#include "tools/ColorArgument.h"
#include "tools/SettingCheck.h"
#include "tools/ToolSet.h"

bool CStepList::ParseNumber(const std::string& text, long long low, long long high, long long& value)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    // Base 0 would read 010 as octal 8; here it is ten. A bare 0x is too short for base 16, so
    // parsing stops at the x and it is refused, as is -0x10.
    int base = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') ? 16 : 10;
    long long v = std::strtoll(begin, &end, base);
    // Anything left after the digits fails, which also covers text with no digits, as strtoll then
    // leaves end at the start. errno is cleared beforehand because strtoll does not reset it on
    // success.
    if (*end || errno == ERANGE || v < low || v > high)
        return false;
    value = v;
    return true;
}

bool CStepList::ParseInt(const std::string& text, int& value)
{
    long long v;
    // Two coordinates in this range differ by at most 2,000,000,000, which still fits a 32-bit
    // int.
    if (!ParseNumber(text, -1000000000, 1000000000, v))
        return false;
    value = int(v);
    return true;
}

bool CStepList::ParseRect(const std::string& text, CPixelRect& rect)
{
    int v[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth field runs to the end of the text, so a fifth number is not ignored:
        // 1,2,3,4,5 makes it "4,5", which ParseInt refuses.
        std::size_t comma = i < 3 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !ParseInt(text.substr(start, comma - start), v[i]))
            return false;
        start = comma + 1;
    }
    rect = CPixelRect(CPixelPoint{v[0], v[1]}, CPixelPoint{v[2], v[3]});
    return true;
}

namespace {

bool ParsePlace(const std::string& text, CRecipeStep& step, std::string& error)
{
    std::size_t at = text.find('@');
    std::string name = text.substr(0, at);
    step.tool = ToolFromName(name);
    if (step.tool < 0) {
        error = "unknown tool '" + name +
                "' (tools: select, starfield, cluster, nebula, star, gas, vortex, lensflare, venus, moon, earth)";
        return false;
    }
    if (at != std::string::npos) {
        if (!CStepList::ParseRect(text.substr(at + 1), step.rect)) {
            error = "malformed rectangle in '" + text + "' (expected TOOL@LEFT,TOP,RIGHT,BOTTOM)";
            return false;
        }
    } else if (step.tool != kToolStarField) {
        error = "'" + name + "' needs a rectangle: " + name + "@LEFT,TOP,RIGHT,BOTTOM";
        return false;
    }
    // Only a star field gets here without an @, so it alone can fill the selection. The step's
    // kind is left as CRecipeStep sets it.
    step.fillsSelection = at == std::string::npos;
    return true;
}

// The text's comma-separated fields after the first count, which are left in
// head; false when there are fewer than count + 1 fields.
bool SplitTail(const std::string& text, std::size_t count, std::string& head, std::vector<std::string>& tail)
{
    // Fields are cut from the right, so head may hold commas itself: 1,2,3,4,red with count 1
    // gives the tail red and the head 1,2,3,4.
    tail.assign(count, "");
    std::size_t end = text.size();
    for (std::size_t i = count; i-- > 0;) {
        // When end is 0, end - 1 would wrap round to npos and rfind would search the whole text
        // again.
        const std::size_t comma = end == 0 ? std::string::npos : text.rfind(',', end - 1);
        if (comma == std::string::npos)
            return false;
        tail[i] = text.substr(comma + 1, end - comma - 1);
        end = comma;
    }
    head = text.substr(0, end);
    return true;
}

// --cut and --clear: L,T,R,B,COLOUR.
bool ParseFill(const std::string& option, const std::string& text, CRecipeStep& step, std::string& error)
{
    std::string rect;
    std::vector<std::string> color;
    if (SplitTail(text, 1, rect, color) && CStepList::ParseRect(rect, step.rect) &&
        CColorArgument::ParseColor(color[0], step.color))
        return true;
    error = "malformed " + option + " '" + text + "' (expected LEFT,TOP,RIGHT,BOTTOM,COLOUR)";
    return false;
}

// Red, green and blue, each 0 to 255, into the bytes a tolerance holds them in.
bool ParseTolerance(std::span<const std::string> fields, std::uint32_t& tolerance)
{
    tolerance = 0;
    for (int i = 0; i < 3; ++i) {
        long long v;
        if (!CStepList::ParseNumber(fields[i], 0, 255, v))
            return false;
        // Red goes in the lowest byte: 16, 32, 48 become 0x302010.
        tolerance |= std::uint32_t(v) << (8 * i);
    }
    return true;
}

// --paste FILE@L,T and --paste-transparent FILE@L,T,COLOUR,R,G,B; the
// picture is read at once, so that a bad file is refused with its line.
bool ParsePaste(const std::string& option, const std::string& text, CStepList& list, CRecipeStep& step,
                std::string& error)
{
    step.transparent = option == "--paste-transparent";
    const std::size_t at = text.rfind('@');
    std::string position;
    std::vector<std::string> fields;
    int left = 0, top = 0;
    // SplitTail leaves LEFT in position and TOP in fields[0]; a transparent paste adds the colour
    // in fields[1] and the tolerances from fields[2] on. It sizes fields, so it must run before
    // the tests that index it.
    if (at == 0 || at == std::string::npos ||
        !SplitTail(text.substr(at + 1), step.transparent ? 5 : 1, position, fields) ||
        !CStepList::ParseInt(position, left) || !CStepList::ParseInt(fields[0], top) ||
        (step.transparent && !(CColorArgument::ParseColor(fields[1], step.color) &&
                               ParseTolerance(std::span(fields).subspan(2), step.tolerance)))) {
        error = "malformed " + option + " '" + text + "' (expected FILE@LEFT,TOP" +
                (step.transparent ? ",COLOUR,RED,GREEN,BLUE with tolerances from 0 to 255)" : ")");
        return false;
    }
    const std::string path = text.substr(0, at);
    auto picture = std::make_shared<CImageBuffer>();
    BmpReadResult outcome;
    if (!picture->LoadPicture(path, 0, &outcome)) {
        error = "cannot read pasted '" + path + "': " + CStepList::PictureReadFailure(outcome);
        return false;
    }
    // The count runs over all pastes of the list, not just this one. Widening before the
    // multiplication keeps the product from overflowing int.
    list.pastedPixels += std::int64_t(picture->Width()) * picture->Height();
    if (list.pastedPixels > CImageBuffer::kMaxPixels) {
        error = "the pasted pictures hold more than " + std::to_string(CImageBuffer::kMaxPixels) +
                " pixels together";
        return false;
    }
    step.kind = CRecipeStep::Kind::kPaste;
    // The rectangle comes from the picture's own size: 64 by 48 at 10,20 gives 10,20,74,68. It
    // must be worked out before picture is moved away.
    step.rect = CPixelRect(left, top, left + picture->Width(), top + picture->Height());
    step.picture = std::move(picture);
    return true;
}

// What a step option's value makes: false with the reason in error.
using StepParser = std::function<bool(const std::string&, CStepList&, CRecipeStep&, std::string&)>;

const std::map<std::string, StepParser>& StepParsers()
{
    static const std::map<std::string, StepParser> parsers = {
        {"--select",
         [](const std::string& v, CStepList&, CRecipeStep& s, std::string& e) {
             return ParsePlace("select@" + v, s, e);
         }},
        {"--place",
         [](const std::string& v, CStepList&, CRecipeStep& s, std::string& e) { return ParsePlace(v, s, e); }},
        {"--paste",
         [](const std::string& v, CStepList& l, CRecipeStep& s, std::string& e) {
             return ParsePaste("--paste", v, l, s, e);
         }},
        {"--paste-transparent",
         [](const std::string& v, CStepList& l, CRecipeStep& s, std::string& e) {
             return ParsePaste("--paste-transparent", v, l, s, e);
         }},
        {"--cut",
         [](const std::string& v, CStepList&, CRecipeStep& s, std::string& e) {
             s.kind = CRecipeStep::Kind::kCut;
             return ParseFill("--cut", v, s, e);
         }},
        {"--clear",
         [](const std::string& v, CStepList&, CRecipeStep& s, std::string& e) {
             s.kind = CRecipeStep::Kind::kClear;
             return ParseFill("--clear", v, s, e);
         }},
    };
    return parsers;
}

// A --seed or --state. Tick counts past 2^31 ms are seeds too; they wrap
// into the int.
bool ParseStart(const char* what, const std::string& text, std::optional<std::int32_t>& start, std::string& error)
{
    long long v;
    if (!CStepList::ParseNumber(text, INT32_MIN, UINT32_MAX, v)) {
        error = std::string("malformed ") + what + " '" + text + "' (expected an integer)";
        return false;
    }
    // 4294967295 becomes -1 and 2147483648 becomes -2147483648.
    start = std::int32_t(std::uint32_t(v));
    return true;
}

// The options that apply to the next step.
using OptionHandler = std::function<bool(const std::string&, CStepList&, std::string&)>;

const std::map<std::string, OptionHandler>& StepOptions()
{
    static const std::map<std::string, OptionHandler> options = {
        {"--seed",
         [](const std::string& v, CStepList& o, std::string& e) { return ParseStart("seed", v, o.pending.seed, e); }},
        {"--state",
         [](const std::string& v, CStepList& o, std::string& e) { return ParseStart("state", v, o.pending.state, e); }},
        {"--set",
         [](const std::string& v, CStepList& o, std::string& e) {
             std::size_t slash = v.find('/'), eq = v.find('=');
             // A character is needed before the slash and another between slash and equals sign:
             // A/b=1 just passes, A/=1 fails. The split is at the first equals sign, so the value
             // may hold further ones.
             if (slash == 0 || slash == std::string::npos || eq == std::string::npos || eq < slash + 2) {
                 e = "malformed setting '" + v + "' (expected Section/Value=TEXT)";
                 return false;
             }
             std::string setting = v.substr(0, eq), value = v.substr(eq + 1);
             if (!CSettingCheck::Renderer().Check(setting, value, e))
                 return false;
             o.pending.overrides.emplace_back(std::move(setting), std::move(value));
             return true;
         }},
        {"--hidden",
         [](const std::string&, CStepList& o, std::string&) {
             o.pending.hidden = true;
             return true;
         }},
    };
    return options;
}

}  // namespace

bool CStepList::Takes(const std::string& option)
{
    return StepParsers().count(option) != 0 || StepOptions().count(option) != 0;
}

// A step takes the --set, --seed, --state and --hidden options given since
// the last.
bool CStepList::Take(const std::string& option, const std::string& value, std::string& error)
{
    if (auto handler = StepOptions().find(option); handler != StepOptions().end())
        return handler->second(value, *this, error);
    CRecipeStep step;
    // at throws for an unknown option, so callers ask Takes first. A step that fails is not added,
    // and pending keeps its options.
    if (!StepParsers().at(option)(value, *this, step, error))
        return false;
    steps.push_back({std::move(step), option == "--select" ? "select@" + value : value, std::move(pending)});
    // The reset is needed because moving from an optional leaves it engaged, and hidden is merely
    // copied; without it the next step would inherit this one's seed, state and hidden flag.
    pending = CStepOptions();
    return true;
}

bool CStepList::Finish(std::string& error)
{
    // Read before pending is reset below. The defaults are set even when the result is false.
    const bool trailingHidden = pending.hidden;
    overrides = std::move(pending.overrides);
    seed = pending.seed.value_or(0);
    state = pending.state;
    pending = CStepOptions();
    if (trailingHidden)
        error = "--hidden hides the step after it, and none follows";
    return !trailingHidden;
}

std::vector<CRecipeStep> CStepList::RecipeSteps() const
{
    std::vector<CRecipeStep> recipe;
    // current carries the last --seed forward. With steps A, --seed 3, B, C and a trailing --seed
    // 7, A starts at 7, and B and C at 3.
    std::int32_t current = seed;
    for (const CPlaceStep& given : steps) {
        CRecipeStep step = given.step;
        // Only the step's own --set options go in; the list's overrides and state stay outside the
        // recipe.
        step.settings = given.before.overrides;
        step.hidden = given.before.hidden;
        current = given.before.seed.value_or(current);
        step.start = current;
        // A star field starts from its --state, as the editor records it.
        if (step.kind == CRecipeStep::Kind::kPlace && step.tool == kToolStarField && given.before.state) {
            step.continuesSequence = true;
            // current is left alone here, so the next step still starts from the last --seed and
            // not from this state.
            step.start = *given.before.state;
        } else {
            step.state = given.before.state;
        }
        recipe.push_back(std::move(step));
    }
    return recipe;
}

bool CStepList::ParseSize(const std::string& text, int& width, int& height)
{
    // The first x is the separator, so the width cannot be hexadecimal. A refused size may still
    // have changed the outputs: 640x0 stores both numbers and then returns false.
    const std::size_t x = text.find_first_of("xX");
    return x != std::string::npos && ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

std::string CStepList::PictureReadFailure(BmpReadResult outcome)
{
    return outcome == BmpReadResult::kOutOfMemory ? "Out of memory."
           : outcome == BmpReadResult::kCannotOpen ? "cannot open the file"
                                                   : "not a bitmap or PNG file this program reads";
}
