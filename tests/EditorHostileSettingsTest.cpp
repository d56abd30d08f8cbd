// A hand-edited settings file with hostile values for every parameter of
// every tool: each dialog opens on a screen, renders its preview, and a
// placement finishes, whatever the file says; a settings file that cannot be
// written at exit is reported, and costs nothing else.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <random>
#include <string>

#include "FakePreviewClock.h"
#include "FifoGuard.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "host/RenderHost.h"
#include "settings/QtSettingsStore.h"
#include "history/EditHistory.h"
#include "shell/AppSettings.h"
#include "tools/ToolSet.h"
#include "view/ToolDialogs.h"
#include "view/VastariaView.h"

namespace {

// Every value name the elements, the planets, the light and the dialogs'
// positions store, written into every section that might read it.
const char* const kKeys[] = {"Density",     "Brightness",    "LargeStars",   "Rotation",   "Color",
                             "Itensity",    "Dropoff",       "Frequency",    "ColorHigh",  "ColorLow",
                             "Radius",      "TransparentInterior", "AddNoise", "InnerRadius", "SwirlFreq",
                             "FlareInten",  "RedOn",         "GreenOn",      "BlueOn",     "PrimaryStreaks",
                             "PrimaryInten", "Secondary",    "RingOn",       "RingColor",  "SeaLevel",
                             "Clouds",      "IceCaps",       "CloudCoverage", "Fractal",   "CloudFractal",
                             "Climate",     "CloudColor",    "SurfaceColor", "Coriolis",   "Maria",
                             "MariaColor",  "HighlandColor", "Craters",      "BumpMap",    "x",
                             "y",           "LightOrient",   "LightElevation", "LightInten", "FOV",
                             "PreviewDelay", "BkgndColor", "HistoryMemory"};
const char* const kSections[] = {"StarField", "Cluster", "Nebula", "Star", "Gas", "Vortex", "Lens Flare", "Venus",
                                 "Moon", "Earth", "Options", "Lighting", "Starfield Properties",
                                 "Globular Cluster Properties", "Nebula Properties", "Star Properties",
                                 "Gas Properties", "Vortex Properties", "Lens Flare Properties",
                                 "Venus Properties", "Moon Properties", "Earth Properties"};

bool OnSomeScreen(const QWidget* window)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(window->frameGeometry()))
            return true;
    return false;
}

// Written as a value, then swapped for raw bytes that QSettings would have
// escaped: NULs, invalid UTF-8, a lone carriage return.
const char kGarbageMark[] = "GARBAGE-MARK";
const QByteArray kGarbage("\x00\xff\xfe\xc3\x28\x00\r\x80\x01=[\x00", 13);

// A custom colour no hostile value touches: it must survive them.
constexpr int kKeptColour = 0x123456;

class HostileSettingsTest : public FakePreviewClockTest {
protected:
    // Restarts the editor on a settings file with text for every value.
    void RestartWith(const std::string& text)
    {
        Stop();
        {
            CQtSettingsStore store(SettingsPath());
            store.WriteProfileInt("Colors", "Custom3", kKeptColour);
            for (const char* section : kSections)
                for (const char* key : kKeys)
                    store.WriteProfileString(section, key, text == "garbage" ? kGarbageMark : text);
            ASSERT_TRUE(store.Flush());
        }
        if (text == "garbage") {
            QFile file(SettingsPath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll().replace(kGarbageMark, kGarbage);
            ASSERT_TRUE(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
        }
        Start();
    }
    // Restarts the editor with a folder where its settings file should be.
    void RestartOnAFolder()
    {
        Stop();
        QFile::remove(SettingsPath());
        ASSERT_TRUE(QDir().mkpath(SettingsPath()));
        Start();
    }
    void PlaceEveryElement();
    // Places a star, so that the session has settings to save.
    void PlaceAStar()
    {
        SelectTool(kToolStar);
        Drag(QPoint(20, 20), QPoint(120, 100));
        QCoreApplication::processEvents();
        SelectTool(kToolSelect);
    }
};

void HostileSettingsTest::PlaceEveryElement()
{
    for (int tool = kToolStarField; tool < kToolCount; ++tool) {
        SCOPED_TRACE(std::string(ToolName(tool)));
        m_answerer.messages.clear();
        SelectTool(tool);
        QCoreApplication::processEvents();
        ASSERT_TRUE(g_pToolDialog);
        EXPECT_TRUE(OnSomeScreen(g_pToolDialog->window()));
        // A refused field shows one message a render; each render here
        // is the first preview, the placement's commit and its own.
        EXPECT_LE(m_answerer.messages.size(), 3);
        if (tool == kToolStarField)
            Click(QPoint(50, 50));
        else
            Drag(QPoint(20, 20), QPoint(120, 100));
        QCoreApplication::processEvents();
        EXPECT_FALSE(g_bCancelRender);
    }
    SelectTool(kToolSelect);
}

}  // namespace

TEST_F(HostileSettingsTest, EveryDialogOpensRendersAndPlaces)
{
    const std::string longText(10 * 1024, '9'), longWord(10 * 1024, 'x');
    for (const std::string& text : {std::string("nan"), std::string("inf"), std::string("-inf"),
                                    std::string("1e308"), std::string("-1e308"), std::string("2147483647"),
                                    std::string("-2147483648"), longText, longWord, std::string("garbage"),
                                    std::string("folder")}) {
        SCOPED_TRACE(text.substr(0, 12));
        if (text == "folder")
            RestartOnAFolder();
        else
            RestartWith(text);
        if (text != "folder")
            EXPECT_EQ(g_appSettings.customColors[3], std::uint32_t(kKeptColour));
        PlaceEveryElement();
    }
    m_answerer.messages.clear();
    Stop();
    EXPECT_EQ(m_answerer.messages.size(), 1);
}

// The window is gone when the settings are written, so the saved picture is
// safe; the user learns that the settings were not kept.
TEST_F(HostileSettingsTest, SettingsThatCannotBeWrittenAtExitAreReportedAndNothingElseIsLost)
{
    RestartOnAFolder();
    PlaceAStar();
    const QString picture = FilePath("kept.bmp");
    ASSERT_TRUE(Doc().OnSaveDocument(picture));
    const QByteArray saved = [&] {
        QFile file(picture);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    m_answerer.messages.clear();
    Stop();
    ASSERT_EQ(m_answerer.messages.size(), 1);
    EXPECT_TRUE(m_answerer.messages[0].startsWith("The settings could not be saved to"))
        << m_answerer.messages[0].toStdString();
    EXPECT_TRUE(m_answerer.messages[0].contains("a folder is in its place"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    EXPECT_GT(saved.size(), 0);
    EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}

// A FIFO in place of the settings file would have the editor wait for a
// writer forever; it starts on the built-in values, says why at once, and
// neither writes into the FIFO nor replaces it at exit.
TEST_F(HostileSettingsTest, ASettingsFileThatIsAFifoIsNeitherReadNorWritten)
{
    Stop();
    QFile::remove(SettingsPath());
    CFifoGuard fifo(SettingsPath().toStdString(), std::chrono::seconds(20));
    ASSERT_TRUE(fifo.Made());
    g_appSettings.previewDelay = 7;
    m_answerer.messages.clear();
    Start();
    ASSERT_EQ(m_answerer.messages.size(), 1);
    EXPECT_TRUE(m_answerer.messages[0].contains("is not a regular file")) << m_answerer.messages[0].toStdString();
    EXPECT_TRUE(m_answerer.messages[0].contains("built-in settings"));
    EXPECT_EQ(g_appSettings.previewDelay, 1);
    PlaceAStar();
    m_answerer.messages.clear();
    Stop();
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join('|').toStdString();
    EXPECT_FALSE(fifo.Tripped());
    EXPECT_TRUE(fifo.StillAFifo());
}

// Bytes that QSettings cannot read as INI are no settings file: it would
// replace them with the few values it made of them. They stay as they are,
// and the message says so rather than blame the disk.
TEST_F(HostileSettingsTest, ASettingsFileOfRandomBytesIsLeftAsItWasAndTheMessageSaysWhy)
{
    Stop();
    QByteArray noise(3 * 1024 * 1024, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = char(random());
    {
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(noise) == noise.size());
    }
    Start();
    PlaceAStar();
    m_answerer.messages.clear();
    Stop();
    ASSERT_EQ(m_answerer.messages.size(), 1);
    EXPECT_TRUE(m_answerer.messages[0].contains("it is not a settings file, so it was left as it was"))
        << m_answerer.messages[0].toStdString();
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == noise);
}

// Values out of the ranges the Options sheet keeps come into them as they
// are read: a preview delay of 2^31 - 1 seconds overflowed the dialogs'
// timers, and a star field rotation outside 0 to 360 failed every preview
// and placement on a field the user cannot see.
TEST_F(HostileSettingsTest, OptionsAndAStarFieldRotationOutOfRangeComeIntoRangeAsTheyAreRead)
{
    // The history's memory: out of range it is held to the range, and what
    // is no positive number of MiB gives the default.
    const int history = int(CEditHistory::DefaultBudgetMiB());
    const struct {
        const char* delay;
        int previewDelay;
        const char* memory;
        int historyMemory;
    } delays[] = {{"2147483647", CAppSettings::kMaxPreviewDelay, "2147483647", int(CEditHistory::MaxBudgetMiB())},
                  {"-3", 0, "-3", history},
                  {"5", 5, "1", int(CEditHistory::kMinBudgetMiB)},
                  {"1", 1, "lots", history}};
    for (const auto& c : delays) {
        SCOPED_TRACE(c.delay);
        Stop();
        {
            CQtSettingsStore store(SettingsPath());
            store.WriteProfileString("Options", "PreviewDelay", c.delay);
            store.WriteProfileString("Options", "HistoryMemory", c.memory);
            store.WriteProfileString("Options", "BkgndColor", "-1");
            store.WriteProfileString("Paste", "TransColor", "16777216");
            store.WriteProfileString("Paste", "Tolerance", "-2147483648");
            store.WriteProfileString("Colors", "Custom0", "-16777216");
            store.WriteProfileString("StarField", "Rotation", "-3600.5");
            ASSERT_TRUE(store.Flush());
        }
        Start();
        EXPECT_EQ(g_appSettings.previewDelay, c.previewDelay);
        EXPECT_EQ(g_appSettings.historyMemory, c.historyMemory);
        EXPECT_EQ(g_appSettings.bkgndColor, 0xFFFFFFu);
        EXPECT_EQ(g_appSettings.transColor, 0u);
        EXPECT_EQ(g_appSettings.tolerance, 0u);
        EXPECT_EQ(g_appSettings.customColors[0], 0u);
        m_answerer.messages.clear();
        SelectTool(kToolStarField);
        QCoreApplication::processEvents();
        Click(QPoint(50, 50));
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join('|').toStdString();
        SelectTool(kToolSelect);
    }
}
