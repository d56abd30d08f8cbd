#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/SettingsStore.h"

// A settings store held in memory, for tests. Integers are kept as text, as a
// settings file keeps them.
class CMemorySettingsStore : public CSettingsStore {
public:
    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultText) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& text) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;

    bool Contains(const std::string& section, const std::string& entry) const;
    // Every value in the order written, for tests that check what was saved.
    const std::vector<std::pair<std::string, std::string>>& WriteLog() const { return m_writeLog; }

private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    std::vector<std::pair<std::string, std::string>> m_writeLog;
};
