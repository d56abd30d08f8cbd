#pragma once

#include <QSettings>
#include <memory>

#include "host/SettingsStore.h"

// The settings store on a QSettings file in INI format: one group per
// section, values under the names used exactly as given. A value reads as the
// text that is stored, also one with unquoted commas written by hand.
class CQtSettingsStore : public CSettingsStore {
public:
    // The user's own settings file: organisation "Zentrik Inc.", application "Vastaria".
    CQtSettingsStore();
    // A given INI file.
    explicit CQtSettingsStore(const QString& path);

    // False when the file exists but cannot be read or parsed.
    bool IsReadable() const;
    QString FileName() const { return m_settings->fileName(); }
    // Writes pending changes to the file; false when that failed.
    bool Flush();

    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultText) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& text) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;

private:
    // The text of a value that QSettings read as a list, as the file has it.
    QString ListedValueText(const QString& key, const QStringList& list) const;

    std::unique_ptr<QSettings> m_settings;
};
