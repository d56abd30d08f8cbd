#pragma once

#include <QObject>
#include <QString>

#include "document/ProjectWriter.h"
#include "shell/AutosaveStore.h"
#include "shell/AutosaveTimer.h"

class CVastariaDoc;
class QWidget;

// Keeps the document's unsaved work in this editor's autosave session: after
// each change (at most once every two seconds while changes come fast) the
// project is written there, its recipe last, each picture only when it is
// not the one written before. A document that is not modified (saved, or
// just opened) empties the session; a clean exit removes it. At start, the
// sessions that ended editors left behind are offered for recovery.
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
    // Saves a waiting change now.
    void Flush() { m_timer.Flush(); }
    // A clean exit: the session goes.
    void Close();
    const QString& Folder() const { return m_store.Folder(); }

private:
    void Changed();
    void Save();

    CVastariaDoc& m_doc;
    CAutosaveStore m_store;
    CAutosaveTimer m_timer;
    CProjectWriter m_writer;
    bool m_bHolding = false;  // the session holds a project
};
