/*
 * Looks up the pair of section and entry among the overrides, and asks the base store only when
 * none is there.
 */
#include "host/OverlaySettingsStore.h"

void COverlaySettingsStore::Override(const std::string& section, const std::string& entry,
                                     const std::string& text)
{
    m_overrides[{section, entry}] = text;
}

std::string COverlaySettingsStore::GetProfileString(const std::string& section, const std::string& entry,
                                                    const std::string& defaultText)
{
    auto it = m_overrides.find({section, entry});
    return it == m_overrides.end() ? m_base.GetProfileString(section, entry, defaultText) : it->second;
}

int COverlaySettingsStore::GetProfileInt(const std::string& section, const std::string& entry,
                                         int defaultValue)
{
    auto it = m_overrides.find({section, entry});
    if (it == m_overrides.end())
        return m_base.GetProfileInt(section, entry, defaultValue);
    int value = defaultValue;
    // An override that is no integer, such as "abc", gives defaultValue; it still hides the base
    // store's value, which is not consulted.
    return ParseProfileInt(it->second, value) ? value : defaultValue;
}
