/*
 * Holds the recent paths in memory without duplicates and copies them to and from numbered
 * settings entries; Load replaces the whole list, so it must come before any Add, and changes last
 * only once Save has run.
 */
#include "app/RecentFileList.h"

#include "host/SettingsStore.h"

namespace {
const char kSection[] = "Recent File List";

std::string Entry(int i)
{
    return "File" + std::to_string(i + 1);
}
}  // namespace

void CRecentFileList::Load(CSettingsStore& store)
{
    m_files.clear();
    for (int i = 0; i < kSize; ++i) {
        QString path = QString::fromStdString(store.GetProfileString(kSection, Entry(i), ""));
        if (!path.isEmpty() && !m_files.contains(path))
            m_files.append(path);
    }
}

void CRecentFileList::Save(CSettingsStore& store) const
{
    // Writes unused entries as empty, so that a shortened list leaves no old path behind.
    for (int i = 0; i < kSize; ++i)
        store.WriteProfileString(kSection, Entry(i), i < m_files.size() ? m_files[i].toStdString() : "");
}

void CRecentFileList::Add(const QString& path)
{
    // Removing first moves a known path to the front instead of listing it twice.
    m_files.removeAll(path);
    m_files.prepend(path);
    while (m_files.size() > kSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(const QString& path)
{
    m_files.removeAll(path);
}
