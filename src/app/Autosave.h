#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <string>
#include <thread>

#include "document/ProjectWriter.h"
#include "shell/AutosaveStore.h"
#include "shell/AutosaveTimer.h"

class CVastariaDoc;
class QWidget;

// Keeps the document's unsaved work in this editor's autosave session: after
// each change (at most once every two seconds while changes come fast) the
// project is written there, its recipe last, each picture only when it is
// not the one written before. The files are made ready on the window's
// thread and written on one of their own, so that encoding a large base
// picture does not stop the window; changes meanwhile are saved once that
// write is done. A document that is not modified (saved, or just opened)
// empties the session; a clean exit removes it. At start, the sessions that
// ended editors left behind are offered for recovery.
class CAutosave : public QObject {
    Q_OBJECT
public:
    // The recipe of a session, written after its pictures.
    static constexpr const char* kLastFile = "autosave.vrecipe";

    explicit CAutosave(CVastariaDoc& doc);
    ~CAutosave() override;

    // Opens this editor's session under root; false (logged) when it cannot
    // be, and the editor then runs without autosave.
    bool Open(const QString& root);
    // Asks about each session left behind under root, newest first, until
    // one is recovered: Recover opens it as an unsaved picture and removes
    // it, Discard removes it, Later keeps it for the next start.
    void OfferRecovery(const QString& root, QWidget* window);
    // Saves a waiting change now and waits until it is written.
    void Flush();
    // A clean exit: waits for a write under way, then the session goes.
    void Close();
    const QString& Folder() const { return m_store.Folder(); }

private:
    void Changed();
    void Save();
    // Takes the ended write's outcome; nothing when none is under way.
    void Collect();
    void Empty();

    CVastariaDoc& m_doc;
    CAutosaveStore m_store;
    CAutosaveTimer m_timer;
    CProjectWriter m_writer{true};
    bool m_bHolding = false;  // the session holds a project
    // The write under way and its outcome, read once it is joined.
    std::thread m_thread;
    bool m_bWritten = false;
    std::string m_strReason;
    std::string m_strPath;
    bool m_bSaveAgain = false;   // a change came while writing
    bool m_bEmptyAfter = false;  // saved or opened while writing
};
