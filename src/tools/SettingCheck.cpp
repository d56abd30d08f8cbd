/*
 * Holds a table of known settings and checks a name and its value against it. Renderer builds the
 * table once from the tools' parameter facts, the background colour and the light entries. Check
 * looks up the name first and then tests the value by the form found, rewriting a #RRGGBB colour
 * on the way. A refused name goes through Keys, Sections and DidYouMean to make a message that
 * lists what is valid.
 */
#include "tools/SettingCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string_view>

#include "tools/ColorArgument.h"
#include "tools/ParameterHelp.h"
#include "host/SettingsStore.h"
#include "planets/LightSettings.h"
#include "tools/ToolSet.h"

namespace {

using Form = CSettingCheck::Form;

// A tool's setting as its parameter facts describe it. A value without a
// control is a colour when its default is written 0xBBGGRR, as no other kind
// of value is, and an integer when its default is one.
CSettingCheck::Setting SettingOf(const CParameterFacts& f)
{
    const std::size_t slash = f.setting.find('/');
    CSettingCheck::Setting setting{f.setting.substr(0, slash), f.setting.substr(slash + 1)};
    int integer = 0;
    switch (f.control) {
    case FieldControl::kReal: setting.form = Form::kReal; break;
    case FieldControl::kInteger: setting.form = f.choices ? Form::kChoice : Form::kInteger; break;
    case FieldControl::kCheck: setting.form = Form::kFlag; break;
    case FieldControl::kColor: setting.form = Form::kColor; break;
    // The order matters: a colour's 0x text can also be read as an integer, so it is tested first.
    // A default of 0.5 is neither and becomes a real.
    case FieldControl::kCarried:
        setting.form = f.defaultText.starts_with("0x")              ? Form::kColor
                       : ParseProfileInt(f.defaultText, integer) ? Form::kInteger
                                                                 : Form::kReal;
        break;
    }
    if (f.choices)
        setting.choices = ExactNumber(f.minimum) + " to " + ExactNumber(f.maximum) + ": " + f.choices;
    return setting;
}

std::vector<CSettingCheck::Setting> RendererSettings()
{
    std::vector<CSettingCheck::Setting> known;
    for (int tool = 0; tool < kToolCount; ++tool)
        for (const CParameterFacts& facts : ToolParameters(tool))
            known.push_back(SettingOf(facts));
    known.push_back({"Options", "BkgndColor", Form::kColor});
    for (const CLightSettings::CEntry& light : CLightSettings::Entries())
        known.push_back({"Options", light.key, Form::kInteger});
    return known;
}

// The whole text is one finite number as atof reads it, in the C locale as
// the settings store reads it: blanks before it (and, here, after it) allowed.
bool IsReal(const std::string& text)
{
    // Made once and kept for the life of the program. With the user's locale, a decimal comma
    // could make "0.5" stop at the point.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, c);
    // An empty text fails because nothing was read, "1.5x" because of the x left over, and "inf"
    // or an overflowing "1e999" because the result is not finite.
    return end != begin && std::string_view(end).find_first_not_of(" \t") == std::string_view::npos &&
           std::isfinite(value);
}

// Edits that turn a into b, letters of either case alike.
std::size_t Distance(std::string_view a, std::string_view b)
{
    // One row of the edit-distance table is kept. After round i, row[j] is the number of edits
    // from the first i letters of a to the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j < row.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left has to be saved before its cell is overwritten. Raising
        // row[0] to i stands for deleting the first i letters of a.
        std::size_t diagonal = row[0]++;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The cheapest of deleting a letter, inserting one, or keeping or replacing one.
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row.back();
}

// " (did you mean Itensity?)" for the nearest of names within a few edits
// of name (fewer for a short name, so that a short guess is not a wild one);
// empty when none is that near.
std::string DidYouMean(const std::string& name, const std::vector<std::string>& names)
{
    // A third of the length, from 1 to 3: four letters allow 1 edit, seven allow 2, nine or more
    // allow 3. Starting best one above the limit rejects anything farther, and on a tie the first
    // name listed wins.
    const std::size_t limit = std::clamp<std::size_t>(name.size() / 3, 1, 3);
    const std::string* nearest = nullptr;
    std::size_t best = limit + 1;
    for (const std::string& candidate : names) {
        const std::size_t distance = Distance(name, candidate);
        if (distance < best)
            best = distance, nearest = &candidate;
    }
    return nearest ? " (did you mean " + *nearest + "?)" : "";
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string ExpectedForm(const CSettingCheck::Setting& setting)
{
    switch (setting.form) {
    case Form::kReal: return "a number, such as 0.5, -2 or 1e-3";
    case Form::kInteger: return "a whole number";
    case Form::kFlag: return "a whole number: 1 on, 0 off";
    case Form::kChoice: return "a whole number, the dialog's choices " + setting.choices;
    case Form::kColor: break;
    }
    return "#RRGGBB, or 0xBBGGRR or its decimal";
}

// Tests value against the setting's form and may rewrite it: "#FF8000" is COLORREF 0x0080FF and
// becomes "33023". Colours written otherwise keep their text. Flags and choices need only be
// integers, so values the dialog does not offer pass.
bool IsOfForm(const CSettingCheck::Setting& setting, std::string& value)
{
    int integer = 0;
    std::uint32_t colorRef = 0;
    switch (setting.form) {
    case Form::kReal: return IsReal(value);
    case Form::kColor:
        if (!CColorArgument::ParseColor(value, colorRef))
            return false;
        if (value.starts_with('#'))
            value = std::to_string(colorRef);
        return true;
    default: return ParseProfileInt(value, integer);
    }
}

}  // namespace

CSettingCheck::CSettingCheck(std::vector<Setting> known) : m_known(std::move(known)) {}

const CSettingCheck& CSettingCheck::Renderer()
{
    // Built at the first call and shared by all later ones; the reference stays valid until the
    // program ends.
    static const CSettingCheck check(RendererSettings());
    return check;
}

bool CSettingCheck::Check(const std::string& setting, std::string& value, std::string& error) const
{
    // Success here means Find has a match, so its result can be dereferenced below.
    if (!CheckName(setting, error))
        return false;
    const Setting& known = *Find(setting);
    // Caught ahead of the general test, so that a colour given to a number setting gets a message
    // of its own.
    if (value.starts_with('#') && known.form != Form::kColor)
        error = "'" + value + "' is a colour, but " + setting + " is not a colour setting";
    else if (!IsOfForm(known, value))
        error = std::string(known.form == Form::kColor ? "malformed colour '" : "malformed value '") + value +
                "' for " + setting + " (expected " + ExpectedForm(known) + ")";
    // A good value leaves error untouched, so error must be empty on entry for the result to be
    // true.
    return error.empty();
}

std::vector<std::string> CSettingCheck::Names() const
{
    std::vector<std::string> names;
    for (const Setting& setting : m_known) {
        std::string name = setting.section + '/' + setting.key;
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

bool CSettingCheck::IsColor(const std::string& setting) const
{
    const Setting* known = Find(setting);
    return known && known->form == Form::kColor;
}

const CSettingCheck::Setting* CSettingCheck::Find(const std::string& setting) const
{
    // Case counts here but not in Distance: "options/BkgndColor" is refused, with "Options"
    // suggested. If a name is listed twice, the first entry decides the form.
    auto found = std::find_if(m_known.begin(), m_known.end(),
                              [&](const Setting& s) { return setting == s.section + "/" + s.key; });
    return found == m_known.end() ? nullptr : &*found;
}

bool CSettingCheck::CheckName(const std::string& setting, std::string& error) const
{
    if (Find(setting))
        return true;
    const std::size_t slash = setting.find('/');
    // Without a slash, the whole text serves as both section and key, because npos + 1 is 0.
    const std::string section = setting.substr(0, slash), key = setting.substr(slash + 1);
    const std::vector<std::string> keys = Keys(section);
    // Sections exist only through their settings, so no keys means the section itself is unknown
    // and the sections are listed instead.
    if (keys.empty())
        error = "unknown setting " + setting + ": no section " + section + DidYouMean(section, Sections()) +
                "; the sections are " + Joined(Sections());
    else
        error = "unknown setting " + setting + DidYouMean(key, keys) + "; the settings of " + section + " are " +
                Joined(keys);
    return false;
}

std::vector<std::string> CSettingCheck::Sections() const
{
    std::vector<std::string> sections;
    for (const Setting& s : m_known)
        if (std::find(sections.begin(), sections.end(), s.section) == sections.end())
            sections.push_back(s.section);
    return sections;
}

std::vector<std::string> CSettingCheck::Keys(const std::string& section) const
{
    std::vector<std::string> keys;
    for (const Setting& s : m_known)
        if (s.section == section)
            keys.push_back(s.key);
    return keys;
}
