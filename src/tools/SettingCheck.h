#pragma once

#include <string>
#include <vector>

// What a --set or a recipe line may name, and the form of each value: a
// name the renderer never reads, or a value the settings store would read as
// something else (0 for "abc", 1 for "1.5x"), is refused with the valid names
// or the expected form instead of quietly changing nothing. Settings files
// are not checked here: the elements read them as tolerantly as ever.
class CSettingCheck {
public:
    enum class Form {
        kReal,     // a whole number text: "1", "-0.5", "1e-3"; not "inf" or "nan"
        kInteger,  // decimal or 0x hexadecimal, fitting an int
        kFlag,     // an integer, 0 or 1 in the dialog; any other reads as on
        kChoice,   // an integer, a drop-down's index in the dialog; the store reaches others
        kColor,    // #RRGGBB, or the COLORREF 0xBBGGRR or its decimal
    };

    struct Setting {
        std::string section;
        std::string key;
        Form form = Form::kReal;
        std::string choices;  // kChoice: "0 to 2: Off, Linear, Periodic"
    };

    explicit CSettingCheck(std::vector<Setting> known);

    // The settings vastaria-render reads: every tool's, as --help TOOL lists
    // them, and the application's background, light and projection.
    static const CSettingCheck& Renderer();

    // Checks setting ("Section/Key", exactly as the settings file spells it)
    // and its value; false with a one-line message in error. A colour's
    // #RRGGBB becomes the COLORREF's decimal text, as the settings file
    // stores it.
    bool Check(const std::string& setting, std::string& value, std::string& error) const;
    bool IsColor(const std::string& setting) const;
    // Every setting known, "Section/Key", in the order given, each once.
    std::vector<std::string> Names() const;

private:
    const Setting* Find(const std::string& setting) const;
    bool CheckName(const std::string& setting, std::string& error) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;

    std::vector<Setting> m_known;
};
