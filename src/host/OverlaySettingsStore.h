#pragma once

#include <map>
#include <utility>

#include "host/SettingsStore.h"

// Reads values from a set of overrides first and from a base store otherwise;
// never writes anything. The headless renderer puts its --set values over the
// user's settings this way.
class COverlaySettingsStore : public CSettingsStore {
public:
    explicit COverlaySettingsStore(CSettingsStore& base) : m_base(base) {}

    void Override(const std::string& section, const std::string& entry, const std::string& text);

    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultText) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileString(const std::string&, const std::string&, const std::string&) override
    {
        return false;
    }
    bool WriteProfileInt(const std::string&, const std::string&, int) override { return false; }

private:
    CSettingsStore& m_base;
    std::map<std::pair<std::string, std::string>, std::string> m_overrides;
};
