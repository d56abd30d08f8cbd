#include "cli/ColorArgument.h"

#include <cctype>
#include <set>

#include "dialogs/ParameterHelp.h"
#include "tools/ToolSet.h"

bool CColorArgument::ParseHashColor(const std::string& text, std::uint32_t& colorRef)
{
    if (text.size() != 7 || text[0] != '#')
        return false;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const int c = std::tolower(static_cast<unsigned char>(text[i]));
        if (!std::isxdigit(c))
            return false;
        rgb = rgb << 4 | std::uint32_t(std::isdigit(c) ? c - '0' : c - 'a' + 10);
    }
    colorRef = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;
    return true;
}

// The tools' parameter facts know their colours: a colour chooser's, and the
// colours without a control, whose defaults are written 0xBBGGRR as no
// other kind of value is. The application's colours come from its settings.
bool CColorArgument::IsColorSetting(const std::string& setting)
{
    static const std::set<std::string> colors = [] {
        std::set<std::string> names = {"Options/BkgndColor", "Paste/TransColor"};
        for (int i = 0; i < 16; ++i)
            names.insert("Colors/Custom" + std::to_string(i));
        for (int tool = 0; tool < kToolCount; ++tool)
            for (const CParameterFacts& facts : ToolParameters(tool))
                if (facts.control == FieldControl::kColor || facts.defaultText.starts_with("0x"))
                    names.insert(facts.setting);
        return names;
    }();
    return colors.contains(setting);
}
