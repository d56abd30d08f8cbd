/*
 * Drives a whole editor in-process for the tests: each test gets its own temporary folder, fresh
 * global settings and a scripted answerer in place of a user at the prompts. Mouse helpers send
 * events to the view's viewport and commands go through the frame's actions, so tests take the
 * user's path. The accessors dereference the running application, so they need a successful Start
 * and no Stop since.
 */
#include "EditorFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "elements/Color.h"
#include "host/RenderHost.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "tools/RecipePlayer.h"
#include "view/ToolTable.h"
#include "view/VastariaView.h"

PromptAnswer CScriptedAnswerer::AnswerMessage(const QString& text, PromptButtons, PromptIcon)
{
    messages.append(text);
    if (answers.empty())
        return PromptAnswer::kOk;
    PromptAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> CScriptedAnswerer::AnswerSaveFile(const QString& folder, const QString& proposed,
                                                         int& formatIndex)
{
    saveFolder = folder;
    proposedName = proposed;
    // The index is both input and output: the caller's preselection has to be recorded before the
    // scripted format overwrites it.
    preselectedFormat = formatIndex;
    formatIndex = saveFormat;
    return savePath;
}

bool CScriptedAnswerer::OpenWithDesktop(const QString& path)
{
    opened.append(path);
    return openable.contains(path);
}

void EditorTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // These globals outlive a test, so a value set by one, such as a history memory of 16, would
    // otherwise carry into the next.
    g_appSettings = CAppSettings();
    g_nLastPreviewSeed = 0;
    g_bCancelRender = false;
    SetPromptAnswerer(&m_answerer);
    Start();
}

void EditorTest::TearDown()
{
    Stop();
    SetPromptAnswerer(nullptr);
}

void EditorTest::Start(const QStringList& arguments)
{
    m_pApp = std::make_unique<CVastariaApp>();
    ASSERT_TRUE(m_pApp->InitInstance(arguments, SettingsPath()));
    QCoreApplication::processEvents();
}

void EditorTest::Stop()
{
    // A test may already have stopped the editor itself; TearDown's call then does nothing.
    if (!m_pApp)
        return;
    Doc().SetModifiedFlag(false);
    m_pApp->ExitInstance();
    m_pApp.reset();
}

CMainFrame& EditorTest::Frame() const
{
    return *m_pApp->MainFrame();
}

CVastariaView& EditorTest::View() const
{
    return *Frame().View();
}

CVastariaDoc& EditorTest::Doc() const
{
    return m_pApp->Document();
}

QWidget* EditorTest::Viewport() const
{
    return View().viewport();
}

void EditorTest::Drag(QPoint from, QPoint to, bool release)
{
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    const int steps = 4;
    // Multiplying before dividing makes the last move land exactly on the end point: (10, 10) to
    // (60, 50) passes (23, 20), (35, 30) and (48, 40).
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(Viewport(), from + (to - from) * i / steps);
    if (release)
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, to);
}

void EditorTest::Click(QPoint at)
{
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, at);
}

void EditorTest::SelectTool(int tool)
{
    Frame().Action(ToolInfo(tool).commandId)->trigger();
}

std::vector<std::uint64_t> EditorTest::PasteNoise(int count)
{
    QImage noise(Doc().Width(), Doc().Height(), QImage::Format_RGB32);
    // The fixed start makes runs repeatable, and carrying the value on across pictures makes them
    // differ.
    std::uint32_t dice = 12345;
    std::vector<std::uint64_t> pictures{PictureHash(Doc().Image())};
    const QPoint centre(Doc().Width() / 2, Doc().Height() / 2);
    for (int i = 0; i < count; ++i) {
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, 0xFF000000u | ((dice = dice * 1664525u + 1013904223u) >> 8));
        QGuiApplication::clipboard()->setImage(noise);
        Frame().Action(ID_EDIT_PASTE)->trigger();
        EXPECT_TRUE(View().IsPasting());
        // A paste is centred on the click, so a 640 x 480 picture clicked at (320, 240) starts at
        // (0, 0) and covers everything.
        QTest::mouseMove(Viewport(), centre);
        QTest::mouseClick(Viewport(), Qt::LeftButton, {}, centre);
        pictures.push_back(PictureHash(Doc().Image()));
    }
    return pictures;
}

std::uint64_t EditorTest::ReplayedHash() const
{
    CUndoableImage picture;
    EXPECT_TRUE(picture.Image().Create(Doc().Width(), Doc().Height()));
    // Uses the background colour set now, so the hash matches only a design begun on that colour,
    // not on an opened picture.
    picture.Image().Fill(CColor(g_appSettings.bkgndColor, true).Packed());
    std::vector<CRecipeStep> steps;
    for (const CDesignStepPtr& step : Doc().DesignSteps())
        steps.push_back(step->recipe);
    CRecipePlayer player;
    EXPECT_EQ(player.Begin(), CRecipePlayer::Result::kDone);
    EXPECT_EQ(player.Play(steps, picture), CRecipePlayer::Result::kDone);
    return PictureHash(picture.Image());
}
