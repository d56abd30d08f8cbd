#pragma once

#include <QSettings>
#include <memory>

#include "host/MemorySettingsStore.h"
#include "host/SettingsStore.h"

// The settings store on a QSettings file in INI format: one group per
// section, values under the names used exactly as given. A value reads as the
// text that is stored, also one with unquoted commas written by hand.
//
// A file that is not a regular file (a FIFO, a device, a socket) is never
// opened: reading it could wait forever, and writing would send the settings
// into it or put a file in its place. Nor is a file that QSettings cannot
// parse as INI ever written: QSettings would replace it with the few values it
// made of it. Such a file is left alone; the values written go to memory for
// the session and read back from there.
class CQtSettingsStore : public CSettingsStore {
public:
    enum class LeftAlone { kNo, kNotARegularFile, kNotSettings };

    // The user's own settings file: organisation "Zentrik Inc.", application "Vastaria".
    CQtSettingsStore();
    // A given INI file.
    explicit CQtSettingsStore(const QString& path);

    // Where the user's own settings file is, as QSettings finds it.
    static QString UserFilePath();

    // False when the file exists but cannot be read or parsed, or is not a regular file.
    bool IsReadable() const;
    // Why the file is left as it is, if it is.
    LeftAlone WhyLeftAlone() const { return m_leftAlone; }
    QString FileName() const { return m_path; }
    // Writes pending changes to the file; false when that failed. A file
    // left alone is not written, and that is no failure.
    bool Flush();

    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultText) override;
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& text) override;
    bool WriteProfileInt(const std::string& section, const std::string& entry, int value) override;

private:
    // Opens path unless it is no regular file: with user scope as QSettings
    // finds the user's file and its fallbacks, else the file alone.
    CQtSettingsStore(const QString& path, bool userScope);
    // The text of a value that QSettings read as a list, as the file has it.
    QString ListedValueText(const QString& key, const QStringList& list) const;

    QString m_path;
    std::unique_ptr<QSettings> m_settings;  // null for a file that is not a regular file
    LeftAlone m_leftAlone = LeftAlone::kNo;
    CMemorySettingsStore m_session;  // what is written while the file is left alone
};
