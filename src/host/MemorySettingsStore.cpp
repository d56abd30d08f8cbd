/*
 * Keeps values in a map keyed by section and entry, and appends each write to a log. Integers go
 * through the string write, so both kinds share the map and the log.
 */
#include "host/MemorySettingsStore.h"

std::string CMemorySettingsStore::GetProfileString(const std::string& section, const std::string& entry,
                                                   const std::string& defaultText)
{
    auto it = m_values.find({section, entry});
    return it == m_values.end() ? defaultText : it->second;
}

int CMemorySettingsStore::GetProfileInt(const std::string& section, const std::string& entry,
                                        int defaultValue)
{
    auto it = m_values.find({section, entry});
    int value = defaultValue;
    if (it == m_values.end() || !ParseProfileInt(it->second, value))
        return defaultValue;
    return value;
}

bool CMemorySettingsStore::WriteProfileString(const std::string& section, const std::string& entry,
                                              const std::string& text)
{
    m_values[{section, entry}] = text;
    // A repeated write replaces the map's value but adds another log entry; section "A" and entry
    // "B" are logged as "A/B".
    m_writeLog.emplace_back(section + "/" + entry, text);
    return true;
}

bool CMemorySettingsStore::WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return WriteProfileString(section, entry, std::to_string(value));
}

bool CMemorySettingsStore::Contains(const std::string& section, const std::string& entry) const
{
    return m_values.count({section, entry}) != 0;
}
