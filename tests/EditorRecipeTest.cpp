// Recipes: random editor sessions (every tool, value changes between
// placements, Undo, Redo, Escape, Paste and Clear) exported through File > Export
// Recipe and replayed by vastaria-render give the editor's picture byte for
// byte; and what the recipe records across Undo and the other edits.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ImageSizeDlg.h"
#include "tools/ParameterHelp.h"
#include "document/VastariaDoc.h"
#include "elements/Random.h"
#include "host/SettingsStore.h"
#include "planets/LightSettings.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "tools/Recipe.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

namespace {

// The random choices of one session.
class CSessionDice {
public:
    explicit CSessionDice(unsigned seed) : m_engine(seed) {}
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_engine); }
    bool Chance(double p) { return Real(0, 1) < p; }

private:
    std::mt19937 m_engine;
};

// A value near the default, within the range a dialog accepts, written with
// all its digits so that the recipe must carry them exactly.
std::string RandomSetting(const CParameterFacts& f, CSessionDice& dice)
{
    const double stored = ParseReal(f.defaultText);
    auto toStored = [&f](double shown) { return shown * f.scale.fromShown + f.scale.offset; };
    switch (f.control) {
    case FieldControl::kColor:
        return std::to_string(dice.Int(0, 0xFFFFFF));
    case FieldControl::kCheck:
        return std::to_string(dice.Int(0, 1));
    case FieldControl::kInteger:
        return f.ranged ? std::to_string(dice.Int(int(toStored(f.minimum)), int(toStored(f.maximum))))
                        : f.defaultText;
    case FieldControl::kCarried:
        return f.defaultText;
    case FieldControl::kReal:
        break;
    }
    double value = stored == 0 ? dice.Real(0, 0.3) : stored * dice.Real(0.6, 1.4);
    if (f.ranged)
        value = std::clamp(value, std::min(toStored(f.minimum), toStored(f.maximum)),
                           std::max(toStored(f.minimum), toStored(f.maximum)));
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

class RecipeTest : public EditorTest {
protected:
    // Changes some of the tool's settings and, for a planet, the sun; the
    // prototype reads them.
    void ChangeValues(int tool, CSessionDice& dice)
    {
        for (const CParameterFacts& f : ToolParameters(tool)) {
            if (!dice.Chance(0.5))
                continue;
            const std::size_t slash = f.setting.find('/');
            Profile().WriteProfileString(f.setting.substr(0, slash), f.setting.substr(slash + 1),
                                         RandomSetting(f, dice));
        }
        View().Tool(tool)->LoadDefaults();
        if (tool >= kToolVenus) {
            g_lightSettings.m_nLightOrient = dice.Int(0, 359);
            g_lightSettings.m_nLightElevation = dice.Int(0, 100);
            g_lightSettings.m_nLightInten = dice.Int(0, 100);
            g_lightSettings.m_nFOV = dice.Int(10, 60);
        }
    }

    QPoint RandomPoint(CSessionDice& dice) { return QPoint(dice.Int(0, 560), dice.Int(0, 400)); }

    void Place(CSessionDice& dice)
    {
        const int tool = dice.Int(kToolStarField, kToolEarth);
        SelectTool(kToolSelect);
        if (tool == kToolStarField && dice.Chance(0.5)) {
            QPoint from = RandomPoint(dice);
            Drag(from, from + QPoint(dice.Int(20, 200), dice.Int(20, 150)));
        }
        // The tool's dialog opens on the changed values and gives them back
        // through its fields at placement.
        if (dice.Chance(0.6))
            ChangeValues(tool, dice);
        SelectTool(tool);
        g_nLastPreviewSeed = dice.Int(-100000, 100000);
        QPoint from = RandomPoint(dice);
        if (tool == kToolStarField)
            Click(from);
        else
            Drag(from, from + QPoint(dice.Int(8, 160), dice.Int(8, 160)));
    }

    void Escape(CSessionDice& dice)
    {
        QTimer::singleShot(0, &View(), [this] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&View(), &press);
        });
        Place(dice);
        QCoreApplication::processEvents();
    }

    void ClearOrPaste(CSessionDice& dice)
    {
        SelectTool(kToolSelect);
        if (dice.Chance(0.5)) {
            QPoint from = RandomPoint(dice);
            Drag(from, from + QPoint(dice.Int(10, 80), dice.Int(10, 80)));
            View().OnEditClear();
            return;
        }
        auto picture = std::make_unique<CImageBuffer>();
        MakePattern(*picture, dice.Int(10, 60), dice.Int(10, 60));
        View().BeginPaste(std::move(picture));
        QPoint at = RandomPoint(dice);
        QTest::mouseMove(Viewport(), at);
        QTest::mouseClick(Viewport(), Qt::LeftButton, dice.Chance(0.5) ? Qt::ShiftModifier : Qt::NoModifier, at);
    }

    // How the session's picture starts: a New, of the first size in black
    // or of another in a colour, or an opened file.
    void StartSession(int kind)
    {
        if (kind == 2) {
            CImageBuffer picture;
            MakePattern(picture, 600, 420);
            ASSERT_TRUE(picture.SaveBmp24(FilePath("opened.bmp").toStdString()));
            ASSERT_TRUE(Doc().OnOpenDocument(FilePath("opened.bmp")));
            return;
        }
        g_appSettings.bkgndColor = kind == 0 ? 0 : 0x203040;
        const QString size = kind == 0 ? "640x480" : "500x380";
        QTimer::singleShot(0, &Frame(), [size] {
            if (auto* dialog = qobject_cast<CImageSizeDlg*>(QApplication::activeModalWidget())) {
                dialog->SizeEdit()->setText(size);
                dialog->accept();
            }
        });
        Doc().SetModifiedFlag(false);
        Frame().Action(ID_FILE_NEW)->trigger();
        ASSERT_EQ(Doc().Width(), kind == 0 ? 640 : 500);
    }

    // Exports the recipe through the menu and renders it; the picture the
    // renderer wrote, or an empty one with a failure recorded.
    void Replay(const QString& name, CImageBuffer& replayed)
    {
        m_answerer.savePath = FilePath(name + ".vrecipe");
        Frame().Action(ID_FILE_EXPORT_RECIPE)->trigger();
        ASSERT_TRUE(QFile::exists(*m_answerer.savePath)) << m_answerer.messages.join("\n").toStdString();
        QProcess render;
        render.start(VASTARIA_RENDER, {"--recipe", *m_answerer.savePath, "-o", FilePath(name + ".bmp"), "--quiet"});
        ASSERT_TRUE(render.waitForFinished(120000));
        ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
        ASSERT_TRUE(replayed.LoadPicture(FilePath(name + ".bmp").toStdString(), 0));
    }

    std::string RecipeText(const QString& name)
    {
        QFile file(FilePath(name + ".vrecipe"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }
};

bool SamePicture(const CImageBuffer& a, const CImageBuffer& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.ByteCount() == b.ByteCount() &&
           std::memcmp(a.Pixels(), b.Pixels(), a.ByteCount()) == 0;
}

}  // namespace

TEST_F(RecipeTest, RandomSessionsReplayedByTheRendererGiveTheEditorsPicture)
{
    // What the sessions did, so that a change of the dice cannot quietly
    // leave a kind of placement or edit out.
    std::set<int> placed;
    int undone = 0, redone = 0, cancelled = 0, restarted = 0;
    for (unsigned session = 0; session < 6; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        CSessionDice dice(1234 + session);
        StartSession(int(session % 3));
        for (int action = 0; action < 9; ++action) {
            const int roll = dice.Int(0, 99);
            const std::size_t steps = Doc().Recipe().Steps().size();
            if (roll < 64) {
                Place(dice);
                if (Doc().Recipe().Steps().size() > steps)
                    placed.insert(Doc().Recipe().Steps().back().tool);
            } else if (roll < 77) {
                View().OnEditUndo();
                const std::size_t left = Doc().Recipe().Steps().size();
                undone += left < steps;
                // Back again now and then, one step or two.
                for (int redo = dice.Int(-1, 2); redo > 0; --redo)
                    View().OnEditRedo();
                redone += Doc().Recipe().Steps().size() > left;
            } else if (roll < 90) {
                Escape(dice);
                cancelled += Doc().Recipe().Steps().size() == steps;
            } else {
                ClearOrPaste(dice);
                restarted += Doc().Recipe().Steps().empty();
            }
        }
        const QString name = QString("session%1").arg(session);
        CImageBuffer replayed;
        Replay(name, replayed);
        EXPECT_TRUE(SamePicture(replayed, Doc().Image())) << RecipeText(name);
    }
    EXPECT_EQ(placed.size(), std::size_t(kToolCount - 1));
    EXPECT_GT(undone, 0);
    EXPECT_GT(redone, 0);
    EXPECT_GT(cancelled, 0);
    EXPECT_GT(restarted, 0);
}

TEST_F(RecipeTest, UndoTakesBackAPlacementAndOtherEditsRestartFromThePicture)
{
    SelectTool(kToolStar);
    Drag({10, 10}, {60, 60});
    Drag({100, 100}, {160, 150});
    ASSERT_EQ(Doc().Recipe().Steps().size(), 2u);
    View().OnEditUndo();
    EXPECT_EQ(Doc().Recipe().Steps().size(), 1u);
    View().OnEditUndo();
    EXPECT_TRUE(Doc().Recipe().Steps().empty());
    View().OnEditRedo();  // the placement comes back
    EXPECT_EQ(Doc().Recipe().Steps().size(), 1u);
    EXPECT_TRUE(Doc().Recipe().IsBlank());

    SelectTool(kToolSelect);
    Drag({20, 20}, {50, 50});
    View().OnEditClear();
    EXPECT_FALSE(Doc().Recipe().IsBlank());
    EXPECT_TRUE(Doc().Recipe().Steps().empty());
    SelectTool(kToolNebula);  // blended: twice over is not once
    Drag({200, 100}, {260, 160});
    EXPECT_EQ(Doc().Recipe().Steps().size(), 1u);
    EXPECT_GT(Doc().Recipe().BaseBytes(), 0u);
    View().OnEditUndo();
    EXPECT_TRUE(Doc().Recipe().Steps().empty());

    // The Clear undone and both redone: the recipe starts from the cleared
    // picture as it was before the nebula came back, not after.
    View().OnEditUndo();
    View().OnEditRedo();
    View().OnEditRedo();
    EXPECT_EQ(Doc().Recipe().Steps().size(), 1u);
    Drag({300, 200}, {360, 260});
    CImageBuffer replayed;
    Replay("redone", replayed);
    EXPECT_TRUE(SamePicture(replayed, Doc().Image())) << RecipeText("redone");
}

TEST_F(RecipeTest, ExportRecipeFollowsSaveAsAndARefusedFileKeepsNothing)
{
    const QList<QAction*> file = Frame().menuBar()->actions().first()->menu()->actions();
    const qsizetype saveAs = file.indexOf(Frame().Action(ID_FILE_SAVE_AS));
    ASSERT_GE(saveAs, 0);
    EXPECT_EQ(file.value(saveAs + 1), Frame().Action(ID_FILE_EXPORT_RECIPE));

    SelectTool(kToolSelect);
    Drag({10, 10}, {40, 40});
    View().OnEditClear();  // a picture base, saved beside the recipe
    QDir().mkdir(FilePath("taken.vrecipe"));
    m_answerer.savePath = FilePath("taken.vrecipe");
    m_answerer.proposedName.clear();
    Frame().Action(ID_FILE_EXPORT_RECIPE)->trigger();
    EXPECT_EQ(m_answerer.proposedName, "Untitled.vrecipe");
    EXPECT_EQ(m_answerer.preselectedFormat, kSaveFormatRecipe);
    ASSERT_EQ(m_answerer.messages.size(), 1);
    EXPECT_TRUE(m_answerer.messages[0].contains("could not be saved")) << m_answerer.messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(FilePath("taken.vrecipe")).isDir());

    m_answerer.savePath.reset();  // Cancel
    Frame().Action(ID_FILE_EXPORT_RECIPE)->trigger();
    EXPECT_EQ(m_answerer.messages.size(), 1);
}
