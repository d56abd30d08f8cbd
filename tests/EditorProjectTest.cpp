// Projects: File > Save Project writes the picture's steps as a recipe,
// opening it makes the picture and its steps again (Undo walks them back,
// and each can be changed as before),
// bad projects are refused keeping the picture shown, and the autosave
// keeps unsaved work for the next start to recover.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <sys/stat.h>

#include "EditorFixture.h"
#include "FifoGuard.h"
#include "TestHosts.h"
#include "app/Autosave.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "shell/AppSettings.h"
#include "shell/AutosaveStore.h"
#include "shell/CommandIds.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

namespace {

// A picture's bytes, to compare after the document moved on.
struct CSnapshot {
    int width = 0, height = 0;
    QByteArray bytes;
    explicit CSnapshot(const CImageBuffer& image)
        : width(image.Width()), height(image.Height()),
          bytes(reinterpret_cast<const char*>(image.Pixels()), qsizetype(image.ByteCount()))
    {
    }
    bool operator==(const CSnapshot&) const = default;
};

ino_t Inode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

class ProjectTest : public EditorTest {
protected:
    void Place(int tool, QPoint from, QPoint to, int seed)
    {
        SelectTool(tool);
        g_nLastPreviewSeed = seed;
        Drag(from, to);
    }

    // Three elements, a paste, a clear and a star field click.
    void MakeSteps()
    {
        Place(kToolNebula, {40, 30}, {200, 160}, 11);
        Place(kToolStar, {300, 200}, {340, 240}, 12);
        auto picture = std::make_unique<CImageBuffer>();
        MakePattern(*picture, 30, 20);
        View().BeginPaste(std::move(picture));
        QTest::mouseMove(Viewport(), {120, 90});
        QTest::mouseClick(Viewport(), Qt::LeftButton, Qt::NoModifier, {120, 90});
        Place(kToolVenus, {400, 60}, {520, 180}, 13);
        SelectTool(kToolSelect);
        Drag({150, 100}, {190, 130});
        View().OnEditClear();
        SelectTool(kToolStarField);
        Click({10, 10});
    }

    // The picture after each step, newest first, and the steps' names;
    // Redo brings the document back to where it stood.
    void WalkBack(std::vector<CSnapshot>& pictures, QStringList& names)
    {
        pictures.emplace_back(Doc().Image());
        while (Doc().CanUndo()) {
            names.append(QString::fromStdString(Doc().UndoName()));
            Doc().Undo();
            pictures.emplace_back(Doc().Image());
        }
    }

    void SaveProject(const QString& name, int command = ID_FILE_SAVE_PROJECT)
    {
        m_answerer.savePath = FilePath(name);
        Frame().Action(command)->trigger();
    }

    void WriteText(const QString& name, const QByteArray& text)
    {
        QFile file(FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString Root() const { return CAutosaveStore::DefaultRoot(); }

    // What vastaria-render makes of a recipe.
    void Render(const QString& recipe, CImageBuffer& rendered)
    {
        QProcess render;
        render.start(VASTARIA_RENDER, {"--recipe", FilePath(recipe), "-o", FilePath(recipe + ".bmp"), "--quiet"});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        ASSERT_TRUE(rendered.LoadPicture(FilePath(recipe + ".bmp").toStdString(), 0));
    }
};

}  // namespace

TEST_F(ProjectTest, ASavedProjectOpensAsThePictureAndItsStepsAndRendersTheSame)
{
    MakeSteps();
    ASSERT_EQ(Doc().History().Position(), 6u);
    const CSnapshot made(Doc().Image());
    SaveProject("sky.vrecipe");
    ASSERT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().Title(), "sky.vrecipe");
    EXPECT_TRUE(QFile::exists(FilePath("sky-base.png")));
    EXPECT_TRUE(QFile::exists(FilePath("sky-paste-1.png")));

    // The next Save Project writes there again without asking.
    m_answerer.savePath.reset();
    Place(kToolStar, {500, 300}, {540, 340}, 14);
    Frame().Action(ID_FILE_SAVE_PROJECT)->trigger();
    EXPECT_FALSE(Doc().IsModified());
    Doc().Undo();
    SaveProject("sky.vrecipe");
    ASSERT_TRUE(CSnapshot(Doc().Image()) == made);

    std::vector<CSnapshot> pictures;
    QStringList names;
    WalkBack(pictures, names);
    EXPECT_EQ(names, QStringList({"Star Field", "Clear", "Venus", "Paste", "Star", "Nebula"}));

    // Opened from the command line, in an editor started afresh.
    Stop();
    Start({FilePath("sky.vrecipe")});
    ASSERT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    EXPECT_EQ(Doc().Title(), "sky.vrecipe");
    EXPECT_EQ(Frame().windowTitle().left(11), "sky.vrecipe");
    EXPECT_FALSE(Doc().IsModified());
    std::vector<CSnapshot> opened;
    QStringList openedNames;
    WalkBack(opened, openedNames);
    EXPECT_EQ(openedNames, names);
    ASSERT_EQ(opened.size(), pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_TRUE(opened[i] == pictures[i]) << "after undoing " << i << " steps";

    CImageBuffer rendered;
    Render("sky.vrecipe", rendered);
    EXPECT_TRUE(CSnapshot(rendered) == pictures.front());
}

// Changed and hidden steps are saved as they stand now, each of them: the
// opened project is the same design, and a change of its first step makes
// the picture the same change made before saving made.
TEST_F(ProjectTest, AnEditedDesignSavesAndOpensAsTheSameStepsThatChangeAlike)
{
    Place(kToolStar, {40, 30}, {200, 160}, 11);
    Place(kToolNebula, {100, 80}, {400, 300}, 12);
    Place(kToolStar, {300, 200}, {380, 260}, 13);
    auto recoloured = [](CRecipeStep step, const char* colour) {
        auto high =
            std::ranges::find(step.settings, std::string("Star/ColorHigh"), [](auto& set) { return set.first; });
        EXPECT_NE(high, step.settings.end());
        if (high != step.settings.end())
            high->second = colour;
        return step;
    };
    ASSERT_TRUE(Doc().ChangeStep(Doc().DesignSteps()[0]->id, recoloured(Doc().DesignSteps()[0]->recipe, "255")));
    ASSERT_TRUE(Doc().SetStepHidden(Doc().DesignSteps()[1]->id, true));
    const std::vector<CDesignStepPtr> steps = Doc().DesignSteps();
    const CSnapshot made(Doc().Image());
    SaveProject("edited.vrecipe");
    ASSERT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    ASSERT_TRUE(Doc().ChangeStep(steps[0]->id, recoloured(steps[0]->recipe, "65280")));
    const CSnapshot changed(Doc().Image());

    Stop();
    Start({FilePath("edited.vrecipe")});
    ASSERT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    EXPECT_TRUE(CSnapshot(Doc().Image()) == made);
    const std::vector<CDesignStepPtr> opened = Doc().DesignSteps();
    ASSERT_EQ(opened.size(), steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CRecipeStep &was = steps[i]->recipe, &is = opened[i]->recipe;
        EXPECT_EQ(opened[i]->name, steps[i]->name) << i;
        EXPECT_EQ(std::tie(is.tool, is.rect, is.start, is.hidden), std::tie(was.tool, was.rect, was.start, was.hidden))
            << i;
    }
    // A double click on the opened first star finds it; the hidden nebula is
    // not drawn, so the picture renders as it stands.
    EXPECT_EQ(Doc().StepAt({60, 50}), opened[0].get());
    CImageBuffer rendered;
    Render("edited.vrecipe", rendered);
    EXPECT_TRUE(CSnapshot(rendered) == made);

    ASSERT_TRUE(Doc().ChangeStep(opened[0]->id, recoloured(opened[0]->recipe, "65280")))
        << m_answerer.messages.join("\n").toStdString();
    EXPECT_TRUE(CSnapshot(Doc().Image()) == changed);
    // Undo takes the change back, then the drawn steps one by one, the
    // hidden nebula with the star after it.
    QStringList names;
    std::vector<CSnapshot> pictures;
    WalkBack(pictures, names);
    EXPECT_EQ(names, QStringList({"Change Star", "Star", "Star"}));
    EXPECT_TRUE(pictures[1] == made);
    EXPECT_TRUE(Doc().DesignSteps().empty());
}

// Past the history's memory the oldest steps let their pixels go: the
// project starts after the last of them, from the picture it left.
TEST_F(ProjectTest, AProjectStartsAfterTheStepsThatLetTheirPixelsGo)
{
    g_appSettings.historyMemory = 16;
    PasteNoise(6);
    Place(kToolStar, {40, 30}, {200, 160}, 11);
    const std::vector<CDesignStepPtr>& steps = Doc().DesignSteps();
    ASSERT_EQ(steps.size(), 7u);
    const auto live = std::ranges::find_if(steps.rbegin(), steps.rend(), [](auto& step) { return step->frozen; });
    ASSERT_NE(live, steps.rbegin()) << "the newest step keeps its pixels";
    ASSERT_NE(live, steps.rend()) << "some steps let their pixels go";
    EXPECT_EQ(Doc().ProjectSteps().steps.size(), std::size_t(live - steps.rbegin()));
    const CSnapshot made(Doc().Image());
    SaveProject("noise.vrecipe");
    ASSERT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    CImageBuffer rendered;
    Render("noise.vrecipe", rendered);
    EXPECT_TRUE(CSnapshot(rendered) == made);
}

// A recipe written by hand leans on what the steps before a step set:
// settings given before a selection, a hidden step or after the last step,
// a star field filling the selection from the state a --state left. Opened
// and saved as a project, each step stands on its own and the picture stays.
TEST_F(ProjectTest, AHandWrittenRecipeOpensAndSavesAsTheSamePicture)
{
    const QByteArray hand = "--size 200x150\n--background #102030\n"
                            "--set Star/Radius=0.25\n--select 20,20,120,100\n--state 777\n--place starfield\n"
                            "--set StarField/Density=0.05\n--state 31\n--hidden\n--seed 5\n--place nebula@0,0,200,150\n"
                            "--place starfield@100,50,190,140\n--seed 9\n--place star@30,30,90,90\n"
                            "--clear 150,10,190,40,#FF0000\n--set Star/Dropoff=2\n";
    WriteText("hand.vrecipe", hand);
    CImageBuffer original;
    Render("hand.vrecipe", original);
    // The user's own settings are not the recipe's.
    Profile().WriteProfileString("Star", "ColorLow", "255");
    ASSERT_TRUE(Doc().OnOpenDocument(FilePath("hand.vrecipe"))) << m_answerer.messages.join("\n").toStdString();
    EXPECT_TRUE(CSnapshot(Doc().Image()) == CSnapshot(original));
    EXPECT_EQ(Doc().History().Position(), 4u);
    // The hidden nebula is in the design, hidden, and so in the project saved.
    ASSERT_EQ(Doc().DesignSteps().size(), 5u);
    EXPECT_TRUE(Doc().DesignSteps()[1]->recipe.hidden);
    EXPECT_EQ(Doc().DesignSteps()[1]->recipe.tool, kToolNebula);
    // Changed, the star draws again with the recipe's settings, not the user's.
    CRecipeStep reseeded = Doc().DesignSteps()[3]->recipe;
    reseeded.start = 10;
    ASSERT_TRUE(Doc().ChangeStep(Doc().DesignSteps()[3]->id, reseeded));
    WriteText("reseeded.vrecipe", QByteArray(hand).replace("--seed 9\n", "--seed 10\n"));
    CImageBuffer changed;
    Render("reseeded.vrecipe", changed);
    EXPECT_TRUE(CSnapshot(Doc().Image()) == CSnapshot(changed));
    Doc().Undo();

    SaveProject("again.vrecipe", ID_FILE_SAVE_PROJECT_AS);
    EXPECT_EQ(Doc().Title(), "again.vrecipe");
    CImageBuffer again;
    Render("again.vrecipe", again);
    EXPECT_TRUE(CSnapshot(again) == CSnapshot(original));
    QFile saved(FilePath("again.vrecipe"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("--hidden\n--state 31\n--seed 5\n--place nebula@0,0,200,150\n")) << text.toStdString();

    // The question before closing names the project, and Yes saves it.
    Place(kToolStar, {150, 100}, {190, 140}, 21);
    m_answerer.messages.clear();
    m_answerer.answers = {PromptAnswer::kYes};
    m_answerer.savePath.reset();
    EXPECT_TRUE(Doc().SaveModified());
    ASSERT_EQ(m_answerer.messages.size(), 1);
    EXPECT_EQ(m_answerer.messages[0], "Save changes to again.vrecipe?");
    EXPECT_FALSE(Doc().IsModified());
    Render("again.vrecipe", again);
    EXPECT_TRUE(CSnapshot(again) == CSnapshot(Doc().Image()));
}

// A project written before the nebula's and the gas's detail followed their
// size opens as it was drawn, with the detail fixed to the picture, and saved
// again it says so; without that header the defaults hold.
TEST_F(ProjectTest, AProjectOfTheFirstFormatOpensAndSavesAsItWasDrawn)
{
    const QByteArray steps = "--size 160x120\n--seed 4\n--place star@60,40,100,80\n--seed 5\n"
                             "--place nebula@10,10,150,110\n--seed 6\n--place gas@0,20,120,120\n";
    WriteText("old.vrecipe", "# made by Vastaria 1.50: 3 placements on a 160x120 blank picture\n" + steps);
    WriteText("fixed.vrecipe", "--set Nebula/ScaleDetail=0\n--set Gas/ScaleDetail=0\n" + steps);
    WriteText("hand.vrecipe", steps);
    CImageBuffer fixed, hand, old;
    Render("fixed.vrecipe", fixed);
    Render("hand.vrecipe", hand);
    Render("old.vrecipe", old);
    EXPECT_TRUE(CSnapshot(old) == CSnapshot(fixed));
    EXPECT_FALSE(CSnapshot(hand) == CSnapshot(fixed));

    ASSERT_TRUE(Doc().OnOpenDocument(FilePath("old.vrecipe"))) << m_answerer.messages.join("\n").toStdString();
    EXPECT_TRUE(CSnapshot(Doc().Image()) == CSnapshot(fixed));
    SaveProject("again.vrecipe", ID_FILE_SAVE_PROJECT_AS);
    CImageBuffer again;
    Render("again.vrecipe", again);
    EXPECT_TRUE(CSnapshot(again) == CSnapshot(fixed));
}

// A hidden step comes back hidden wherever it stands, undone with the drawn
// step after it (or before it, when last), and shown draws as it was set.
TEST_F(ProjectTest, HiddenStepsOpenHiddenAndShowAsTheyWereSet)
{
    const QByteArray shown = "--seed 3\n--set Star/Radius=0.3\n--place star@10,10,50,50\n";
    const QByteArray drawn = "--seed 4\n--place star@40,20,90,70\n";
    const struct {
        const char* name;
        QByteArray steps;
        std::vector<bool> hidden;
        std::size_t undoable;
        std::size_t kept;  // the steps that no Undo takes back
    } cases[] = {
        {"first", "--hidden\n" + shown + drawn, {true, false}, 1, 0},
        {"last", drawn + "--hidden\n" + shown, {false, true}, 1, 0},
        {"alone", "--hidden\n" + shown, {true}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString(c.name) + ".vrecipe";
        WriteText(name, "--size 100x80\n" + c.steps);
        ASSERT_TRUE(Doc().OnOpenDocument(FilePath(name))) << m_answerer.messages.join("\n").toStdString();
        std::vector<bool> hidden;
        for (const CDesignStepPtr& step : Doc().DesignSteps())
            hidden.push_back(step->recipe.hidden);
        EXPECT_EQ(hidden, c.hidden);
        EXPECT_EQ(Doc().History().Position(), c.undoable);

        const std::size_t at = std::size_t(std::ranges::find(c.hidden, true) - c.hidden.begin());
        ASSERT_TRUE(Doc().SetStepHidden(Doc().DesignSteps()[at]->id, false));
        WriteText("shown-" + name, "--size 100x80\n" + QByteArray(c.steps).replace("--hidden\n", ""));
        CImageBuffer rendered;
        Render("shown-" + name, rendered);
        EXPECT_TRUE(CSnapshot(Doc().Image()) == CSnapshot(rendered));
        Doc().Undo();
        while (Doc().CanUndo())
            Doc().Undo();
        EXPECT_EQ(Doc().DesignSteps().size(), c.kept);
    }
}

TEST_F(ProjectTest, ABadProjectIsRefusedNamingItsFileAndLineAndTheShownPictureStays)
{
    CImageBuffer tile;
    MakePattern(tile, 8, 8);
    ASSERT_TRUE(tile.SavePng(FilePath("tile.png").toStdString()));
    CFifoGuard fifo(FilePath("fifo.png").toStdString(), std::chrono::seconds(20));
    CFifoGuard fifoRecipe(FilePath("fifo.vrecipe").toStdString(), std::chrono::seconds(20));
    ASSERT_TRUE(fifo.Made() && fifoRecipe.Made());
    const struct {
        const char* name;
        QByteArray text;  // empty: the file is there already
        const char* said;
    } cases[] = {
        {"nobase.vrecipe", "--input gone.png\n--place star@1,1,9,9\n", "line 1: cannot read"},
        {"nopaste.vrecipe", "--size 40x30\n--paste gone.png@0,0\n", "line 2:"},
        {"fifobase.vrecipe", "--input fifo.png\n", "line 1: cannot read"},
        {"badline.vrecipe", "--size 40x30\n\nstar here\n", "line 3:"},
        {"notforeditor.vrecipe", "--size 40x30\n--vary 2\n", "line 2: --vary is not for the editor"},
        {"badvalue.vrecipe", "--size 40x30\n--place star@1,1,x,9\n", "line 2:"},
        {"huge.vrecipe", "--size 100000x100000\n", "line 1: cannot make a picture"},
        {"both.vrecipe", "--input tile.png\n--size 4x4\n", "line 2: --size and --input"},
        {"fifo.vrecipe", "", "not a regular file"},
        {"long.vrecipe", QByteArray(2 << 20, '#'), "larger than 1 MiB"},
    };
    Place(kToolStar, {20, 20}, {80, 80}, 5);
    const CSnapshot shown(Doc().Image());
    const std::size_t steps = Doc().History().Position();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.text.isEmpty())
            WriteText(c.name, c.text);
        m_answerer.messages.clear();
        EXPECT_FALSE(Doc().OnOpenDocument(FilePath(c.name)));
        ASSERT_EQ(m_answerer.messages.size(), 1);
        EXPECT_TRUE(m_answerer.messages[0].contains(c.name)) << m_answerer.messages[0].toStdString();
        EXPECT_TRUE(m_answerer.messages[0].contains(c.said)) << m_answerer.messages[0].toStdString();
        EXPECT_TRUE(CSnapshot(Doc().Image()) == shown);
        EXPECT_EQ(Doc().History().Position(), steps);
        EXPECT_EQ(Doc().Title(), "Untitled");
    }
    EXPECT_FALSE(fifo.Tripped() || fifoRecipe.Tripped()) << "a FIFO was waited on";
}

TEST_F(ProjectTest, EscapeWhileAProjectOpensKeepsThePictureShown)
{
    WriteText("slow.vrecipe", "--size 640x480\n--seed 3\n--place nebula@0,0,640,480\n--place nebula@0,0,640,480\n");
    Place(kToolStar, {20, 20}, {80, 80}, 5);
    const CSnapshot shown(Doc().Image());
    QTimer::singleShot(0, &View(), [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&View(), &press);
    });
    EXPECT_FALSE(Doc().OnOpenDocument(FilePath("slow.vrecipe")));
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("\n").toStdString();
    EXPECT_TRUE(CSnapshot(Doc().Image()) == shown);
    EXPECT_EQ(Doc().Title(), "Untitled");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ProjectTest, TheAutosaveWritesOnlyWhatChangedAndASavedProjectEmptiesIt)
{
    ASSERT_NE(m_pApp->Autosave(), nullptr);
    const QDir session(m_pApp->Autosave()->Folder());
    auto bases = [&session] { return session.entryList({"autosave-base*.png"}, QDir::Files); };
    Place(kToolNebula, {40, 30}, {200, 160}, 11);
    m_pApp->Autosave()->Flush();
    ASSERT_EQ(bases().size(), 1);
    const QString base = session.filePath(bases().first());
    const ino_t first = Inode(base);
    ASSERT_TRUE(QFile::exists(session.filePath(CAutosave::kLastFile)));
    Place(kToolStar, {300, 200}, {340, 240}, 12);
    QTest::qWait(2100);  // the interval, after which the waiting save runs
    m_pApp->Autosave()->Flush();
    EXPECT_EQ(bases(), QStringList(QFileInfo(base).fileName()));
    EXPECT_EQ(Inode(base), first) << "the base is written once";
    QFile recipe(session.filePath(CAutosave::kLastFile));
    ASSERT_TRUE(recipe.open(QIODevice::ReadOnly));
    const QByteArray text = recipe.readAll();
    EXPECT_TRUE(text.contains("--place star@")) << "the second change was saved";
    EXPECT_TRUE(text.contains("--input " + QFileInfo(base).fileName().toUtf8())) << text.toStdString();

    // A hidden step stays in the autosave, over the same base.
    ASSERT_TRUE(Doc().SetStepHidden(Doc().DesignSteps()[0]->id, true));
    QTest::qWait(2100);
    m_pApp->Autosave()->Flush();
    EXPECT_EQ(bases(), QStringList(QFileInfo(base).fileName()));
    EXPECT_EQ(Inode(base), first);
    recipe.close();
    ASSERT_TRUE(recipe.open(QIODevice::ReadOnly));
    const QByteArray hidden = recipe.readAll();
    EXPECT_TRUE(hidden.contains("--hidden\n")) << hidden.toStdString();
    EXPECT_TRUE(hidden.contains("--place nebula@")) << hidden.toStdString();

    SaveProject("kept.vrecipe");
    EXPECT_TRUE(session.entryList(QDir::Files).isEmpty()) << session.entryList().join(",").toStdString();
}

// A render pumps the window's events, the autosave's timer too: an autosave
// then must not take the picture half way into a step as the base its
// recipe replays from.
TEST_F(ProjectTest, AnAutosaveDueDuringARenderWaitsForTheStep)
{
    Place(kToolStar, {300, 200}, {340, 240}, 12);  // the autosave is due at once
    Place(kToolNebula, {0, 0}, {639, 479}, 11);     // and the render gives it its turn
    m_pApp->Autosave()->Flush();
    const QString saved = QDir(m_pApp->Autosave()->Folder()).filePath(CAutosave::kLastFile);
    ASSERT_TRUE(QFile::exists(saved));
    ASSERT_TRUE(QFile::copy(saved, FilePath("during.vrecipe")));
    for (const QString& file : QDir(m_pApp->Autosave()->Folder()).entryList({"*.png"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(m_pApp->Autosave()->Folder()).filePath(file), FilePath(file)));
    CImageBuffer rendered;
    Render("during.vrecipe", rendered);
    EXPECT_TRUE(CSnapshot(rendered) == CSnapshot(Doc().Image()));
}

TEST_F(ProjectTest, ASessionLeftBehindIsRecoveredDiscardedOrKeptAsTheUserSays)
{
    MakeSteps();
    const CSnapshot made(Doc().Image());
    m_pApp->Autosave()->Flush();
    const QString left = QDir(Root()).filePath("session-1-dead");
    // An editor that ended without a clean exit: its session, unlocked.
    QDir().mkpath(left);
    for (const QString& file : QDir(m_pApp->Autosave()->Folder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(m_pApp->Autosave()->Folder()).filePath(file), QDir(left).filePath(file)));

    const struct {
        PromptAnswer answer;
        bool kept;
        bool recovered;
    } cases[] = {
        {PromptAnswer::kCancel, true, false},  // Later
        {PromptAnswer::kYes, false, true},     // Recover
    };
    for (const auto& c : cases) {
        Stop();
        m_answerer.messages.clear();
        m_answerer.answers = {c.answer};
        Start();
        ASSERT_EQ(m_answerer.messages.size(), 1);
        EXPECT_TRUE(m_answerer.messages[0].contains("last autosave is from")) << m_answerer.messages[0].toStdString();
        EXPECT_EQ(QFileInfo(left).exists(), c.kept);
        EXPECT_EQ(CSnapshot(Doc().Image()) == made, c.recovered);
        EXPECT_EQ(Doc().IsModified(), c.recovered);
    }
    EXPECT_EQ(Doc().Title(), "Untitled");
    EXPECT_EQ(Doc().History().Position(), 6u);
    EXPECT_EQ(Doc().DesignSteps().size(), 6u) << "each recovered step can be changed";
    // Now in this editor's own session.
    EXPECT_TRUE(QFile::exists(QDir(m_pApp->Autosave()->Folder()).filePath(CAutosave::kLastFile)));

    // Discard: gone, and not asked again.
    QDir().mkpath(left);
    for (const QString& file : QDir(m_pApp->Autosave()->Folder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(m_pApp->Autosave()->Folder()).filePath(file), QDir(left).filePath(file)));
    for (int start = 0; start < 2; ++start) {
        Stop();
        m_answerer.messages.clear();
        m_answerer.answers = {PromptAnswer::kNo};
        Start();
        EXPECT_EQ(m_answerer.messages.size(), start == 0 ? 1 : 0);
        EXPECT_FALSE(QFileInfo(left).exists());
    }
}
