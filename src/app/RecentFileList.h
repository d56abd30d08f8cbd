#pragma once

#include <QStringList>

class CSettingsStore;

// The most recently opened or saved files, newest first, at most four; kept
// in the settings store's "Recent File List" section as File1 to File4.
class CRecentFileList {
public:
    static constexpr int kSize = 4;

    void Load(CSettingsStore& store);
    void Save(CSettingsStore& store) const;
    void Add(const QString& path);
    void Remove(const QString& path);
    const QStringList& Files() const { return m_files; }

private:
    QStringList m_files;
};
