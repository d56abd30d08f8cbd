/*
 * Routes settings to the installed store and converts numbers to and from their stored text.
 * Profile falls back on a store that returns defaults and refuses writes, so callers need no null
 * check. Real values travel through the string functions, with one "C" locale object serving both
 * directions.
 */
#include "host/SettingsStore.h"

#include <cctype>
#include <cmath>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace {

class CNullSettingsStore : public CSettingsStore {
public:
    std::string GetProfileString(const std::string&, const std::string&, const std::string& d) override
    {
        return d;
    }
    int GetProfileInt(const std::string&, const std::string&, int d) override { return d; }
    bool WriteProfileString(const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
    bool WriteProfileInt(const std::string&, const std::string&, int) override { return false; }
};

CNullSettingsStore g_nullStore;
CSettingsStore* g_pStore = nullptr;

locale_t CLocale()
{
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

}  // namespace

void SetSettingsStore(CSettingsStore* store)
{
    g_pStore = store;
}

CSettingsStore& Profile()
{
    return g_pStore ? *g_pStore : g_nullStore;
}

double ParseReal(const std::string& text)
{
    return strtod_l(text.c_str(), nullptr, CLocale());
}

std::string FormatReal(double value)
{
    // "%lf" of a large double runs to over 300 characters: measure first.
    locale_t previous = uselocale(CLocale());
    int length = std::snprintf(nullptr, 0, "%lf", value);
    // The measured length leaves out the terminator, hence the + 1: 1.5 becomes "1.500000", 8
    // characters in 9 bytes.
    std::vector<char> text(std::size_t(length > 0 ? length : 0) + 1);
    std::snprintf(text.data(), text.size(), "%lf", value);
    // uselocale affects the calling thread alone, which would go on in the "C" locale if previous
    // were not put back.
    uselocale(previous);
    return std::string(text.data());
}

double GetProfileReal(const std::string& section, const std::string& entry, const char* defaultText)
{
    double value = ParseReal(Profile().GetProfileString(section, entry, defaultText));
    // "inf" and "nan" read as numbers, but no parameter can work with them.
    return std::isfinite(value) ? value : ParseReal(defaultText);
}

bool WriteProfileReal(const std::string& section, const std::string& entry, double value)
{
    return Profile().WriteProfileString(section, entry, FormatReal(value));
}

bool ParseProfileInt(const std::string& text, int& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse good text.
    errno = 0;
    // Decimal as stored; "0x" hexadecimal too, as colours are often written by hand.
    const char* digits = begin;
    while (std::isspace(static_cast<unsigned char>(*digits)))
        ++digits;
    if (*digits == '+' || *digits == '-')
        ++digits;
    // Base 0 would read a leading zero as octal; this way "010" is 10, and "-0x10" is still -16.
    int base = (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) ? 16 : 10;
    long long v = strtoll(begin, &end, base);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // "12 " passes as 12, but "12px" is refused with value untouched.
    if (*end)
        return false;
    value = int(v);
    return true;
}
