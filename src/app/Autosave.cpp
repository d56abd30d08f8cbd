/*
 * Runs autosaving from the window's thread: a document change starts the timer, the timer calls
 * Save, Save prepares the files and starts a worker, and the worker queues Collect, which joins
 * it. A joinable m_thread marks a write under way. Changes that arrive meanwhile only set
 * m_bSaveAgain or m_bEmptyAfter, and Collect acts on them once the write has ended.
 */
#include "app/Autosave.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "document/VastariaDoc.h"
#include "shell/EventLog.h"
#include "shell/UserPrompts.h"

CAutosave::CAutosave(CVastariaDoc& doc) : m_doc(doc), m_timer([this] { Save(); })
{
    connect(&m_doc, &CVastariaDoc::StateChanged, this, &CAutosave::Changed);
}

CAutosave::~CAutosave()
{
    Close();
}

bool CAutosave::Open(const QString& root)
{
    QString error;
    if (m_store.Open(root, error)) {
        CEventLog::Write("autosave " + m_store.Folder().toStdString());
        return true;
    }
    CEventLog::Write("no autosave: " + error.toStdString());
    return false;
}

void CAutosave::Close()
{
    m_timer.Cancel();
    // The worker writes into the session's folder and sets members of this object, so it has to
    // end before the store closes.
    if (m_thread.joinable())
        m_thread.join();
    m_store.Close();
}

void CAutosave::Flush()
{
    // A change that came during a write waits for the timer again.
    do {
        // Collect joins the worker directly instead of waiting for the queued call, and it may
        // start the timer again for m_bSaveAgain, hence the loop. While the document is changing,
        // Save only postpones, so another round would get nowhere.
        m_timer.Flush();
        Collect();
    } while (m_timer.IsPending() && !m_doc.IsChanging());
}

void CAutosave::Changed()
{
    if (!m_store.IsOpen())
        return;
    if (m_doc.IsModified()) {
        // There is unsaved work again, so the write under way must not be thrown away when it
        // ends.
        m_bEmptyAfter = false;
        if (m_thread.joinable())
            m_bSaveAgain = true;
        else
            m_timer.Changed();
        return;
    }
    // Saved or opened: nothing would be lost.
    m_timer.Cancel();
    // Emptying has to wait for a write under way, or the worker would put files into a session
    // just emptied.
    m_bSaveAgain = false;
    if (m_thread.joinable())
        m_bEmptyAfter = true;
    else
        Empty();
}

void CAutosave::Empty()
{
    if (!m_bHolding)
        return;
    m_store.Empty();
    // The writer skips pictures it has written before. Their files are gone now, so it must forget
    // them or the next recipe would name missing pictures.
    m_writer.Forget();
    m_bHolding = false;
}

void CAutosave::Save()
{
    if (!m_store.IsOpen() || !m_doc.IsModified())
        return;
    if (m_doc.IsChanging()) {
        m_timer.Postpone();  // a render pumped the timer: the picture is between steps
        return;
    }
    if (m_thread.joinable()) {
        m_bSaveAgain = true;
        return;
    }
    auto files = std::make_shared<CProjectFiles>();
    const QString path = QDir(m_store.Folder()).filePath(kLastFile);
    std::string reason;
    if (!m_doc.PrepareProject(path, m_writer, true, *files, reason)) {
        m_writer.Written(false);
        CEventLog::Write("autosave failed: " + reason);
        return;
    }
    m_bHolding = true;  // from now on, the session may hold files
    m_strPath = path.toStdString();
    // The worker sets m_bWritten and m_strReason without a lock; the join in Collect is what makes
    // them readable here. Collect is queued to the window's thread because a thread cannot join
    // itself.
    m_thread = std::thread([this, files] {
        m_bWritten = files->Write(m_strReason);
        QMetaObject::invokeMethod(this, &CAutosave::Collect, Qt::QueuedConnection);
    });
}

void CAutosave::Collect()
{
    // Flush and OfferRecovery also call this directly, so the worker's queued call may come when
    // its write is already collected.
    if (!m_thread.joinable())
        return;
    m_thread.join();
    m_writer.Written(m_bWritten);
    CEventLog::Write(m_bWritten ? "autosaved " + m_strPath : "autosave failed: " + m_strReason);
    if (m_bEmptyAfter) {
        m_bEmptyAfter = false;
        Empty();
    } else if (m_bSaveAgain) {
        m_bSaveAgain = false;
        m_timer.Changed();
    }
}

void CAutosave::OfferRecovery(const QString& root, QWidget* window)
{
    for (const QString& folder : CAutosaveStore::LeftBehind(root, kLastFile)) {
        const QString project = QDir(folder).filePath(kLastFile);
        const QString when = QLocale().toString(QFileInfo(project).lastModified(), QLocale::LongFormat);
        const PromptAnswer answer = ShowMessageBox(
            window,
            QString("Vastaria ended without saving a picture. Its last autosave is from %1.\n"
                    "Recover it, discard it, or keep it for the next start?")
                .arg(when),
            PromptButtons::kRecoverDiscardLater, PromptIcon::kQuestion);
        // Cancel stands for Later and No for Discard; another answer goes on to recover.
        if (answer == PromptAnswer::kCancel)
            continue;
        if (answer == PromptAnswer::kNo) {
            CAutosaveStore::Remove(folder);
            continue;
        }
        if (!m_doc.RecoverProject(project))
            continue;  // refused with a message; kept for another try
        // Safe in this editor's session before the old one goes.
        m_timer.Cancel();
        Save();
        Collect();
        CAutosaveStore::Remove(folder);
        CEventLog::Write("recovered " + folder.toStdString());
        return;
    }
}
