#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

// Where a running editor keeps what a crash or a kill would take: a folder
// of its own under the autosave root, "session-<id>", held by the lock file
// "session-<id>.lock" beside it for as long as the editor runs. Two editors
// running at once have two sessions. A session whose lock nobody holds (its
// editor ended without removing it) is left behind; the next editor to start
// offers to recover it.
//
// The store only keeps the folders: what goes into one is the caller's,
// written through the atomic writer so that a session never holds a
// half-written file. A session counts as left behind only when it holds the
// file the caller names as its last (written after all others).
class CAutosaveStore {
public:
    CAutosaveStore();
    ~CAutosaveStore();
    CAutosaveStore(const CAutosaveStore&) = delete;
    CAutosaveStore& operator=(const CAutosaveStore&) = delete;

    // $XDG_STATE_HOME/vastaria/autosave when that variable holds an absolute
    // path, else ~/.local/state/vastaria/autosave.
    static QString DefaultRoot();

    // Makes and locks this editor's session under root (made when missing,
    // readable by its owner only). False, with the reason in error, when it
    // cannot be: the editor then runs without autosave.
    bool Open(const QString& root, QString& error);
    bool IsOpen() const { return m_pLock != nullptr; }
    // This editor's session folder; empty when not open.
    const QString& Folder() const { return m_strFolder; }
    // Empties this editor's session, keeping it open: after a clean save,
    // nothing would be lost.
    void Empty();
    // Removes this editor's session and lets its lock go (a clean exit).
    void Close();

    // The session folders under root left behind by editors that have
    // ended, each holding lastFile, newest first. Sessions of running
    // editors (this one's too) are not listed.
    static QStringList LeftBehind(const QString& root, const QString& lastFile);
    // Removes a session folder left behind (after recovering or declining
    // it), unless an editor took it meanwhile. False when it is held or
    // cannot be removed.
    static bool Remove(const QString& folder);

private:
    std::unique_ptr<QLockFile> m_pLock;
    QString m_strFolder;
};
