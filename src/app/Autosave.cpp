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

CAutosave::~CAutosave() = default;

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
    m_store.Close();
}

void CAutosave::Changed()
{
    if (!m_store.IsOpen())
        return;
    if (m_doc.IsModified()) {
        m_timer.Changed();
        return;
    }
    // Saved or opened: nothing would be lost.
    m_timer.Cancel();
    if (m_bHolding) {
        m_store.Empty();
        m_writer.Forget();
        m_bHolding = false;
    }
}

void CAutosave::Save()
{
    if (!m_store.IsOpen() || !m_doc.IsModified())
        return;
    const QString path = QDir(m_store.Folder()).filePath(kLastFile);
    std::string reason;
    if (m_doc.WriteProject(path, m_writer, reason)) {
        m_bHolding = true;
        CEventLog::Write("autosaved " + path.toStdString());
        return;
    }
    m_writer.Forget();
    CEventLog::Write("autosave failed: " + reason);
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
        CAutosaveStore::Remove(folder);
        CEventLog::Write("recovered " + folder.toStdString());
        return;
    }
}
