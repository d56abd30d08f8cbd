/*
 * Writes a tool's parameters as help text, manual page entries and HTML tables. ToolFields picks
 * the tool's field table, ElementParameters turns it into facts in layout order, and each writer
 * formats those facts in its own way. Text and manual entries give ranges in stored units, while
 * the HTML table gives them as typed into the dialog. The defaults come from an element made
 * against an empty settings store, which briefly replaces the current one, so nothing else may
 * rely on the settings meanwhile.
 */
#include "tools/ParameterHelp.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string_view>

#include "tools/GasFields.h"
#include "tools/LensFlareFields.h"
#include "tools/NebulaFields.h"
#include "tools/PlanetFields.h"
#include "tools/StarFieldFields.h"
#include "tools/StarFields.h"
#include "tools/VortexFields.h"
#include "elements/Random.h"
#include "host/MemorySettingsStore.h"
#include "tools/ToolSet.h"

std::span<const CElementField> ToolFields(int tool)
{
    switch (tool) {
    case kToolStarField:
    case kToolCluster:
        return StarFieldFields();
    case kToolNebula:
        return NebulaFields();
    case kToolStar:
        return StarFields();
    case kToolGas:
        return GasFields();
    case kToolVortex:
        return VortexFields();
    case kToolLensFlare:
        return LensFlareFields();
    case kToolVenus:
        return VenusFields();
    case kToolMoon:
        return MoonFields();
    case kToolEarth:
        return EarthFields();
    default:
        return {};
    }
}

namespace {

// The element as a fresh editor holds it when the settings have no values.
// Planet models draw their noise from the random generator when made.
std::unique_ptr<CDesignElement> DefaultElement(int tool)
{
    CSettingsStore& previous = Profile();
    const std::int32_t seed = GetRandomSeed();
    CMemorySettingsStore empty;
    SetSettingsStore(&empty);
    std::unique_ptr<CDesignElement> element = CreateToolElement(tool);
    if (element)
        element->LoadDefaults();
    // The previous store must be back before empty goes out of scope, or the settings would be
    // left pointing at a destroyed object. Restoring the seed keeps a request for help from
    // changing the random numbers drawn later.
    SetSettingsStore(&previous);
    SetRandomSeed(seed);
    return element;
}

std::string Stored(const CParameterFacts& f, double shown)
{
    // Ten digits hide rounding noise: 3 shown with a factor of 0.1 computes as 0.30000000000000004
    // and prints as 0.3.
    return RoundedNumber(shown * f.scale.fromShown + f.scale.offset);
}

// The range a commit accepts, in stored units.
std::string StoredRange(const CParameterFacts& f)
{
    if (f.control == FieldControl::kColor)
        return "colour";
    if (f.control == FieldControl::kCheck)
        return "0 or 1";
    if (f.ranged) {
        std::string range = Stored(f, f.minimum) + " to " + Stored(f, f.maximum);
        return f.choices ? range + " (" + f.choices + ")" : range;
    }
    if (f.spinMaximum > 0)
        return "no range check (spin " + Stored(f, 0) + " to " + Stored(f, f.spinMaximum) + ")";
    return "no range check";
}

// "value × 5", "(value + 0.8) ÷ 1.6"; empty when the dialog shows the value as stored.
std::string ShownConversion(const CShownScale& s)
{
    if (s.offset == 0 && s.toShown == 1)
        return "";
    std::string value = s.offset == 0 ? "value"
                        : s.offset < 0 ? "(value + " + RoundedNumber(-s.offset) + ")"
                                       : "(value - " + RoundedNumber(s.offset) + ")";
    if (s.toShown == 1)
        return value;
    std::string times = RoundedNumber(s.toShown), divided = RoundedNumber(s.fromShown);
    // Takes the shorter factor, multiplying on a tie: toShown 0.625 and fromShown 1.6 give "÷
    // 1.6", while toShown 5 and fromShown 0.2 give "× 5".
    return divided.size() < times.size() ? value + " ÷ " + divided : value + " × " + times;
}

std::string DialogText(const CParameterFacts& f)
{
    if (f.control == FieldControl::kCarried)
        return "no control";
    std::string text = f.label;
    if (f.hidden)
        text += " (hidden in this dialog)";
    std::string shown = ShownConversion(f.scale);
    return shown.empty() ? text : text + ", shows " + shown;
}

// The range as one types it into the dialog.
std::string ShownRange(const CParameterFacts& f)
{
    if (f.control == FieldControl::kColor)
        return "colour chooser";
    if (f.control == FieldControl::kCheck)
        return "on or off";
    if (f.choices)
        return f.choices;
    if (f.ranged)
        return RoundedNumber(f.minimum) + " to " + RoundedNumber(f.maximum);
    if (f.spinMaximum > 0)
        return "any; the spin buttons cover 0 to " + RoundedNumber(f.spinMaximum);
    return "any";
}

// Quotes pass unchanged, so the result is for text between tags, not for attribute values.
std::string Escaped(std::string_view text)
{
    std::string html;
    for (char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        default: html += c;
        }
    }
    return html;
}

// Text for roff: a backslash and a hyphen as roff prints them, and no line
// that starts as a request.
std::string Roff(std::string_view text)
{
    // The guard looks at the first character alone, so text that begins a new output line needs
    // its own call.
    std::string roff = text.starts_with('.') || text.starts_with('\'') ? "\\&" : "";
    for (char c : text)
        roff += c == '\\' ? std::string("\\e") : c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

std::string Padded(const std::string& text, std::size_t width)
{
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ') + "  ";
}

}  // namespace

bool HasParameterHelp(int tool)
{
    return tool > kToolSelect && tool < kToolCount;
}

std::string ParameterHelpTools()
{
    std::string names;
    for (int tool = 0; tool < kToolCount; ++tool)
        if (HasParameterHelp(tool))
            names += (names.empty() ? "" : ", ") + std::string(ToolName(tool));
    return names;
}

std::vector<CParameterFacts> ToolParameters(int tool)
{
    if (!HasParameterHelp(tool))
        return {};
    std::unique_ptr<CDesignElement> element = DefaultElement(tool);
    return element ? ElementParameters(tool, *element) : std::vector<CParameterFacts>();
}

std::vector<CParameterFacts> ElementParameters(int tool, const CDesignElement& element)
{
    if (!HasParameterHelp(tool))
        return {};
    std::vector<CParameterFacts> facts;
    // The fields name members of the tool's own class, so element must be of that kind.
    for (const CElementField& field : ToolFields(tool)) {
        facts.push_back(FactsOfField(field, element));
        // The star field's dialog is the cluster's with the rotation hidden.
        facts.back().hidden =
            tool == kToolStarField && field.parameter->member == CElementMember(ElementMember(&CDesignElement::m_dRotation));
    }
    // Facts arrive in exchange order. The lens flare's first four, in rows 0, 2, 3 and 1, come out
    // with the fourth moved to second place.
    std::stable_sort(facts.begin(), facts.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
    return facts;
}

std::string ToolParameterText(int tool)
{
    std::vector<CParameterFacts> facts = ToolParameters(tool);
    if (facts.empty())
        return "";
    std::vector<std::array<std::string, 4>> rows = {{"Setting", "Default", "Range", "Dialog"}};
    for (const CParameterFacts& f : facts)
        rows.push_back({f.setting, f.defaultText, StoredRange(f), DialogText(f)});
    // The last column has no width because nothing follows it. Its × and ÷ take two bytes each in
    // UTF-8, which size() would count as two columns.
    std::array<std::size_t, 3> widths = {};
    for (const auto& row : rows)
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] = std::max(widths[i], row[i].size());
    std::string text = "The settings of " + std::string(ToolName(tool)) +
                       " in its dialog's order, for --set Section/Key=VALUE. Defaults apply when the settings\n"
                       "hold no value; a range is what the dialog accepts, in the units stored. Defaults show\n"
                       "colours as 0xBBGGRR (blue first, as stored); --set also takes #RRGGBB (red first).\n\n";
    for (const auto& row : rows)
        text += Padded(row[0], widths[0]) + Padded(row[1], widths[1]) + Padded(row[2], widths[2]) + row[3] + "\n";
    return text;
}

std::string ParameterManText(int tool)
{
    std::string text;
    for (const CParameterFacts& f : ToolParameters(tool)) {
        // Each parameter becomes a tagged paragraph, with the setting in bold and then a line such
        // as "default 0.5; 0 to 1". The help, when there is some, starts a line of its own after a
        // full stop.
        text += ".TP\n.B " + Roff(f.setting) + "\n" + Roff("default " + f.defaultText + "; " + StoredRange(f));
        if (f.control == FieldControl::kCarried)
            text += Roff("; no control in the dialog");
        else if (f.help)
            text += ".\n" + Roff(f.help);
        text += "\n";
    }
    return text;
}

std::string ParameterTableHtml(int tool)
{
    std::string html = "<table>\n<tr><th>Parameter</th><th>Meaning</th><th>Range</th></tr>\n";
    for (const CParameterFacts& f : ToolParameters(tool)) {
        // These have no visible control, so a table about the dialog leaves them out; the text and
        // manual forms still list them under their setting names.
        if (f.control == FieldControl::kCarried || f.hidden)
            continue;
        html += "<tr><td>" + Escaped(f.label) + "</td><td>" + Escaped(f.help ? f.help : "") + "</td><td>" +
                Escaped(ShownRange(f)) + "</td></tr>\n";
    }
    return html + "</table>\n";
}

// Replaces what lies between each pair of markers with a fresh table and keeps the markers, so the
// result can be fed in again. Use result only when this returns true: on failure it may hold the
// part built so far.
bool RegenerateParameterTables(const std::string& page, std::string& result, std::string& error)
{
    static constexpr std::string_view kOpen = "<!-- parameters:", kClose = "<!-- /parameters -->";
    result.clear();
    std::size_t done = 0;
    for (std::size_t open; (open = page.find(kOpen, done)) != std::string::npos;) {
        std::size_t nameEnd = page.find(" -->", open);
        std::size_t close = page.find(kClose, open);
        // The last test finds a second opening marker before the closing one; when there is none,
        // find gives npos, which is larger than any position, and the test does not trip.
        if (nameEnd == std::string::npos || close == std::string::npos || close < nameEnd ||
            page.find(kOpen, open + 1) < close) {
            error = "a \"" + std::string(kOpen) + "\" marker is not closed by \"" + std::string(kClose) + "\"";
            return false;
        }
        std::string name = page.substr(open + kOpen.size(), nameEnd - open - kOpen.size());
        int tool = ToolFromName(name);
        if (!HasParameterHelp(tool)) {
            error = "the marker names '" + name + "', which is not a tool with parameters";
            return false;
        }
        // Steps past " -->", so the opening marker is copied too. With a four-letter name and the
        // marker at position 0, nameEnd goes from 20 to 24.
        nameEnd += 4;
        result += page.substr(done, nameEnd - done) + "\n" + ParameterTableHtml(tool);
        // The closing marker is copied with the next piece, or with the rest of the page after the
        // loop.
        done = close;
    }
    result += page.substr(done);
    return true;
}
