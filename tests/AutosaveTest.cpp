// The autosave's sessions (one folder per running editor, held by a lock) and
// the timer that keeps fast changes from saving more than once an interval.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "SaveInChild.h"
#include "shell/AutosaveStore.h"
#include "shell/AutosaveTimer.h"

namespace {

const QString kLast = QStringLiteral("project.vrecipe");

bool WriteFile(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A session as an editor killed after a save leaves it: the child process
// ends without closing its store, so the lock names a process that is gone.
QString KilledSession(const QString& root, bool saved)
{
    QTemporaryDir note;
    const QString notePath = note.filePath("folder");
    EXPECT_TRUE(SaveInChild(
        [&] {
            auto* store = new CAutosaveStore;  // never deleted: the process ends as if killed
            QString error;
            return store->Open(root, error) && (!saved || WriteFile(store->Folder() + '/' + kLast)) &&
                   WriteFile(notePath, store->Folder().toUtf8());
        },
        false));
    QFile file(notePath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(AutosaveStore, EachEditorHasAPrivateSessionThatOnlyAnEndedEditorLeavesBehind)
{
    QTemporaryDir scratch;
    const QString root = scratch.filePath("state/vastaria/autosave");
    CAutosaveStore mine, other;
    QString error;
    ASSERT_TRUE(mine.Open(root, error)) << error.toStdString();
    ASSERT_TRUE(other.Open(root, error)) << error.toStdString();
    EXPECT_NE(mine.Folder(), other.Folder());
    EXPECT_EQ(QFile::permissions(mine.Folder()) & 0x0077, 0) << "others may read the session";
    ASSERT_TRUE(WriteFile(mine.Folder() + '/' + kLast));

    // Running editors' sessions are theirs, saved or not.
    EXPECT_TRUE(CAutosaveStore::LeftBehind(root, kLast).isEmpty());
    EXPECT_FALSE(CAutosaveStore::Remove(mine.Folder()));
    EXPECT_TRUE(QFileInfo::exists(mine.Folder() + '/' + kLast));

    const QString killed = KilledSession(root, true);
    const QString unsaved = KilledSession(root, false);
    ASSERT_FALSE(killed.isEmpty());
    EXPECT_EQ(CAutosaveStore::LeftBehind(root, kLast), QStringList{killed});
    EXPECT_FALSE(QFileInfo::exists(unsaved)) << "a session with nothing to recover is cleared away";

    EXPECT_TRUE(CAutosaveStore::Remove(killed));
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killed + ".lock"));
    EXPECT_TRUE(CAutosaveStore::LeftBehind(root, kLast).isEmpty());

    // A clean save empties the session; a clean exit removes it.
    mine.Empty();
    EXPECT_TRUE(QDir(mine.Folder()).isEmpty());
    const QString folder = mine.Folder();
    mine.Close();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + ".lock"));
}

TEST(AutosaveStore, TheRootFollowsTheStateFolderAndMustBeAFolder)
{
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const QString home = QDir::homePath();
    const struct {
        const char* state;
        QString root;
    } cases[] = {
        {"/srv/state", "/srv/state/vastaria/autosave"},
        {"relative/state", home + "/.local/state/vastaria/autosave"},  // not absolute: ignored
        {"", home + "/.local/state/vastaria/autosave"},
    };
    for (const auto& c : cases) {
        qputenv("XDG_STATE_HOME", c.state);
        EXPECT_EQ(CAutosaveStore::DefaultRoot(), c.root) << c.state;
    }
    qputenv("XDG_STATE_HOME", saved);

    QTemporaryDir scratch;
    const QString file = scratch.filePath("autosave");
    ASSERT_TRUE(WriteFile(file));
    CAutosaveStore store;
    QString error;
    EXPECT_FALSE(store.Open(file, error));
    EXPECT_TRUE(error.contains("not a folder")) << error.toStdString();
    EXPECT_FALSE(store.IsOpen());
}

TEST(AutosaveTimer, SavesAtOnceAfterAQuietSpellAndAtMostOnceAnIntervalWhileChangesComeFast)
{
    int saves = 0;
    CAutosaveTimer timer([&] { ++saves; }, 1000);
    timer.Changed();
    EXPECT_EQ(saves, 0) << "the save waits for the change's command to end";
    QTest::qWait(20);
    EXPECT_EQ(saves, 1);

    // Changes within the interval all go into one later save.
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 5; ++i) {
        timer.Changed();
        QTest::qWait(10);
    }
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return saves == 2; }, 5000));
    EXPECT_GE(clock.elapsed(), 900);
    QTest::qWait(50);
    EXPECT_EQ(saves, 2);

    timer.Changed();
    timer.Flush();
    EXPECT_EQ(saves, 3);
    EXPECT_FALSE(timer.IsPending());
    timer.Changed();
    timer.Cancel();
    QTest::qWait(100);
    EXPECT_EQ(saves, 3);
}
