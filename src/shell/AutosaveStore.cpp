/*
 * Gives each running editor a folder of its own under a common root and finds the folders of
 * editors that ended without Close. A lock file beside the folder marks its session as alive: Open
 * takes the lock before making the folder, and Close releases it after deleting the folder.
 * LeftBehind and Remove touch only folders whose lock they can take, which keeps them off the
 * sessions still running.
 */
#include "shell/AutosaveStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <algorithm>

namespace {

const QString kPrefix = QStringLiteral("session-");

// Beside the folder, not in it, so that the lock can exist before the folder and outlast its
// deletion: "session-12-ab" has "session-12-ab.lock".
QString LockPath(const QString& folder)
{
    return folder + QStringLiteral(".lock");
}

// A lock held for as long as the editor runs: only a lock whose process has
// gone counts as stale, however old it is.
std::unique_ptr<QLockFile> TryLock(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(LockPath(folder));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool MakePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

CAutosaveStore::CAutosaveStore() = default;

CAutosaveStore::~CAutosaveStore() = default;

QString CAutosaveStore::DefaultRoot()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/vastaria/autosave");
}

bool CAutosaveStore::Open(const QString& root, QString& error)
{
    // A session already open ends here and loses its folder, even when the new root then fails.
    Close();
    const QFileInfo info(root);
    if (info.exists() && !info.isDir()) {
        error = QStringLiteral("%1 is not a folder").arg(root);
        return false;
    }
    if (!QDir().mkpath(root)) {
        error = QStringLiteral("%1 could not be made").arg(root);
        return false;
    }
    // The process number alone could name a folder that an editor of the
    // same number left behind long ago.
    const QString folder = QDir(root).filePath(
        kPrefix + QString::number(QCoreApplication::applicationPid()) + '-' +
        QString::number(QRandomGenerator::global()->generate(), 16));
    // Locked before the folder exists; otherwise LeftBehind in another editor could find it
    // unlocked and empty, and remove it. When the folder cannot be made, the lock is released on
    // return.
    std::unique_ptr<QLockFile> lock = TryLock(folder);
    if (!lock || !MakePrivateFolder(folder)) {
        error = QStringLiteral("%1 could not be made").arg(folder);
        return false;
    }
    m_pLock = std::move(lock);
    m_strFolder = folder;
    return true;
}

void CAutosaveStore::Empty()
{
    if (!IsOpen())
        return;
    QDir folder(m_strFolder);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // isDir() follows links, so without the second test a link to a folder would be treated as
        // the folder itself.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

void CAutosaveStore::Close()
{
    if (!IsOpen())
        return;
    QDir(m_strFolder).removeRecursively();
    m_pLock.reset();  // unlocks, which removes the lock file
    m_strFolder.clear();
}

QStringList CAutosaveStore::LeftBehind(const QString& root, const QString& lastFile)
{
    QList<QFileInfo> found;
    const QDir folder(root);
    // The lock files match the pattern too; the Dirs filter leaves them out.
    for (const QFileInfo& entry : folder.entryInfoList({kPrefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() || !TryLock(entry.filePath()))
            continue;  // an editor runs with it (the lock goes again at once)
        const QFileInfo last(QDir(entry.filePath()).filePath(lastFile));
        if (last.isFile())
            found.push_back(last);
        else
            Remove(entry.filePath());  // ended before it had anything to keep
    }
    // Newest first, by the time lastFile was last written.
    std::sort(found.begin(), found.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    QStringList folders;
    for (const QFileInfo& last : found)
        folders.push_back(last.absolutePath());
    return folders;
}

bool CAutosaveStore::Remove(const QString& folder)
{
    // Held until the deletion is done. It cannot be had for a running editor's folder, this one's
    // included.
    std::unique_ptr<QLockFile> lock = TryLock(folder);
    if (!lock)
        return false;
    return QDir(folder).removeRecursively();
}
