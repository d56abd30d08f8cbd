#pragma once

#include <string>

// The per-user settings store: named values in named sections, the names used
// exactly as stored. The editor and the headless renderer install one on the
// user's settings file; the tests install one in memory.
class CSettingsStore {
public:
    virtual ~CSettingsStore() = default;

    // The stored text, or defaultText when the value is absent.
    virtual std::string GetProfileString(const std::string& section, const std::string& entry,
                                         const std::string& defaultText) = 0;
    // The stored integer, or defaultValue when the value is absent or is not
    // an integer that fits an int.
    virtual int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& entry,
                                    const std::string& text) = 0;
    virtual bool WriteProfileInt(const std::string& section, const std::string& entry, int value) = 0;
};

// Installs the store that elements and settings read; null removes it. The
// caller keeps ownership. Without a store every read gives its default and
// every write is dropped.
void SetSettingsStore(CSettingsStore* store);
CSettingsStore& Profile();

// Real values are kept as "%lf" text and read back as atof reads them: leading
// blanks, the longest number prefix, 0.0 when there is none. Both ignore the
// process locale, so a decimal comma in the user's locale changes nothing.
double ParseReal(const std::string& text);
std::string FormatReal(double value);
// A stored text that reads as infinity or NaN gives the default instead.
double GetProfileReal(const std::string& section, const std::string& entry, const char* defaultText);
bool WriteProfileReal(const std::string& section, const std::string& entry, double value);

// The integer in text (decimal or 0x hexadecimal, optional sign, surrounding blanks), or false
// when the text is no integer or does not fit an int.
bool ParseProfileInt(const std::string& text, int& value);
