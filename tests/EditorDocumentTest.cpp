// The document and the application: New and the size dialog, Save As,
// failed saves, settings at start and exit, help.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "EditorFixture.h"
#include "TestHosts.h"
#include "app/HelpPages.h"
#include "app/HelpWindow.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/ImageSizeDlg.h"
#include "document/VastariaDoc.h"
#include "elements/StarField.h"
#include "planets/LightSource.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "shell/WindowClosing.h"
#include "tools/ToolSet.h"
#include "view/VastariaView.h"

namespace {

// Runs answer on the size dialog once File New shows it; a timer that
// found no dialog goes with context.
void AnswerSizeDialog(QObject* context, std::function<void(CImageSizeDlg&)> answer)
{
    // Call this before the action that opens the dialog: the action blocks in the dialog's own
    // event loop, and the timer fires there. The lambda holds its own copy of answer because it
    // runs after this function has returned, but variables that answer captured by reference must
    // still exist then. Each call answers one dialog.
    QTimer::singleShot(0, context, [answer] {
        if (auto* dialog = qobject_cast<CImageSizeDlg*>(QApplication::activeModalWidget()))
            answer(*dialog);
    });
}

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// the size or the content.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Parsing is lenient and does not judge the range. A missing width counts as 0, a missing height
// is a failure, text after a number is skipped, and a number too large stops at INT_MAX. So
// "-5x+7" parses here, and a size that makes no picture is refused later, by File New.
TEST(ImageSizeDlgTest, SizeTexts)
{
    const struct {
        const char* text;
        std::optional<std::pair<int, int>> size;
    } cases[] = {
        {"800x600", std::pair{800, 600}}, {"800X600", std::pair{800, 600}}, {" 48x48", std::pair{48, 48}},
        {"x100", std::pair{0, 100}},      {"100x", std::nullopt},           {"100", std::nullopt},
        {"-5x+7", std::pair{-5, 7}},      {"12abcx3y", std::pair{12, 3}},   {"99999999999x1", std::pair{INT_MAX, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CImageSizeDlg::ParseSize(c.text), c.size) << c.text;
}

TEST(ImageSizeDlgTest, ARefusedTextKeepsTheDialogOpen)
{
    CImageSizeDlg dialog;
    EXPECT_EQ(dialog.SizeEdit()->text(), "320x240");
    dialog.show();
    dialog.SizeEdit()->setText("100x");
    // "100x" has no height, so accept() must neither close the dialog nor set the result. The same
    // dialog then takes a valid text, which shows that a refusal leaves it usable.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.SizeEdit()->setText("800X600");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Width(), 800);
    EXPECT_EQ(dialog.Height(), 600);
}

// The classic sizes lead the list in their order; today's screen, square
// and print sizes follow, labelled, and choosing one puts the plain size in
// the edit field. Nothing in the list needs scrolling sideways.
TEST(ImageSizeDlgTest, TheListOffersTodaysSizesAndAChoiceFillsThePlainSize)
{
    CImageSizeDlg dialog;
    dialog.show();
    // Lets the list be laid out first. The item rectangles used for the clicks and the scroll
    // bar's range are only meaningful after that.
    QCoreApplication::processEvents();
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_TRUE(list);
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    const QStringList classic = {"320x200", "320x240", "512x384", "640x480", "800x600", "1024x768", "1152x884"};
    EXPECT_EQ(entries.mid(0, classic.size()), classic);
    const QStringList today = {"1920x1080", "2560x1440", "3840x2160", "7680x4320", "4096x4096", "8192x8192",
                               "2480x3508", "3508x2480", "3508x4961", "4961x3508", "2400x3000", "3000x2400"};
    for (const QString& size : today) {
        SCOPED_TRACE(size.toStdString());
        // The search text includes the blank and the bracket, so it matches only a labelled entry
        // with exactly this size. One match must be certain before found[0] is used.
        const QList<QListWidgetItem*> found = list->findItems(size + " (", Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
        EXPECT_EQ(dialog.SizeEdit()->text(), size);
    }
    EXPECT_EQ(entries.filter("(4K UHD)"), QStringList{"3840x2160 (4K UHD)"});
    // A maximum of 0 means that the widest label fits the list.
    EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);

    // Here the row is chosen without a click, so the edit field must follow the current row and
    // not only the mouse.
    list->setCurrentRow(entries.indexOf("3508x2480 (A4 landscape, 300 dpi)"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Width(), 3508);
    EXPECT_EQ(dialog.Height(), 2480);
}

TEST_F(EditorTest, TheFirstNewAsksNothingAndTheSecondAsksForASize)
{
    // The fixture has already started the editor, and that used up the first New, the one without
    // a question. The New triggered below is therefore the second.
    EXPECT_EQ(Doc().Width(), 640);
    EXPECT_EQ(Doc().Height(), 480);
    EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0u);
    QString proposed;
    AnswerSizeDialog(&Frame(), [&](CImageSizeDlg& dialog) {
        proposed = dialog.SizeEdit()->text();
        dialog.SizeEdit()->setText("320x240");
        dialog.accept();
    });
    Frame().Action(ID_FILE_NEW)->trigger();
    EXPECT_EQ(proposed, "320x240");
    EXPECT_EQ(Doc().Width(), 320);
    EXPECT_EQ(Frame().Pane(3)->text(), "320x240");

    // Cancel: a blank picture of the same size, not modified.
    Doc().Image().Fill(0x123456);
    Doc().SetModifiedFlag();
    // The prompt about unsaved changes comes before the size dialog. It has to be answered with
    // No, or New would not get as far as the dialog that the timer rejects.
    m_answerer.answers = {PromptAnswer::kNo};  // do not save the changes
    AnswerSizeDialog(&Frame(), [](CImageSizeDlg& dialog) { dialog.reject(); });
    Frame().Action(ID_FILE_NEW)->trigger();
    EXPECT_EQ(m_answerer.messages.value(0), "Save changes to Untitled?");
    EXPECT_EQ(Doc().Width(), 320);
    // The fill colour is gone although the dialog was cancelled: Cancel gives up the choice of a
    // size, not the new picture.
    EXPECT_EQ(Doc().Image().GetPixel(5, 5), 0u);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(EditorTest, ThePositionPaneIsBlankUntilTheMouseMovesOverEachNewPicture)
{
    CImageBuffer small;
    MakePattern(small, 200, 150);
    ASSERT_TRUE(small.SaveBmp24(FilePath("small.bmp").toStdString()));
    m_answerer.openPath = FilePath("small.bmp");
    const struct {
        const char* name;
        std::function<void()> make;
    } pictures[] = {
        {"New", [this] {
             // The answer is queued before the action is triggered, because the trigger does not
             // return while the size dialog is open.
             AnswerSizeDialog(&Frame(), [](CImageSizeDlg& dialog) {
                 dialog.SizeEdit()->setText("320x240");
                 dialog.accept();
             });
             Frame().Action(ID_FILE_NEW)->trigger();
         }},
        {"Open", [this] { Frame().Action(ID_FILE_OPEN)->trigger(); }},
    };
    QLabel* position = Frame().Pane(1);
    EXPECT_EQ(position->text(), "");  // as it starts
    for (const auto& c : pictures) {
        // The pane is first given a text, so that finding it blank after the picture is made shows
        // that it was cleared.
        QTest::mouseMove(Viewport(), {30, 40});
        EXPECT_EQ(position->text(), "30, 40") << c.name;
        c.make();
        EXPECT_EQ(position->text(), "") << c.name;
        QTest::mouseMove(Viewport(), {31, 40});
        EXPECT_EQ(position->text(), "31, 40") << c.name;
    }
    EXPECT_EQ(Doc().Width(), 200);  // both pictures came
}

TEST(ImageSizeDlgTest, TheLargestSizeShowsInFull)
{
    CImageSizeDlg dialog;
    dialog.show();
    dialog.SizeEdit()->setText("16384x16384");
    // The room for text is the contents rectangle less the margins and 4 more pixels. It must hold
    // the longest size the editor can make, at whatever font the desktop uses.
    const QLineEdit& edit = *dialog.SizeEdit();
    const QMargins margins = edit.textMargins();
    // A line edit keeps a couple of pixels each side of its text.
    EXPECT_GE(edit.contentsRect().width() - margins.left() - margins.right() - 4,
              edit.fontMetrics().horizontalAdvance("16384x16384"));
    dialog.accept();
    EXPECT_EQ(dialog.Width(), 16384);
    EXPECT_EQ(dialog.Height(), 16384);
}

// The largest picture there is: New makes it, a placement's step holds only
// its own region, and Undo puts that back.
TEST_F(EditorTest, ANewPictureOfTheLargestSizeTakesAPlacementAndUndoesIt)
{
    // The picture alone takes 16384 * 16384 * 4 bytes, which is 1 GiB. On a machine with little
    // free memory the test is skipped and does not count as a failure.
    if (MemAvailableMiB() < 6 * 1024)
        GTEST_SKIP() << "needs 6 GiB of available memory, has " << int(MemAvailableMiB()) << " MiB";
    AnswerSizeDialog(&Frame(), [](CImageSizeDlg& dialog) {
        dialog.SizeEdit()->setText("16384x16384");
        dialog.accept();
    });
    Frame().Action(ID_FILE_NEW)->trigger();
    ASSERT_EQ(Doc().Width(), 16384);
    ASSERT_EQ(Doc().Image().Height(), 16384);
    EXPECT_EQ(Frame().Pane(3)->text(), "16384x16384");
    // Buffer rows run from the bottom up, so row 150 of the view is buffer row 16384 - 1 - 150 =
    // 16233. The point is the middle of the star dragged below.
    const std::uint32_t before = Doc().Image().GetPixel(150, 16384 - 1 - 150);
    SelectTool(kToolStar);
    Drag({100, 100}, {200, 200});
    ASSERT_TRUE(Doc().CanUndo());
    EXPECT_EQ(Doc().Picture().UndoImage(), nullptr);  // the step holds it compressed
    // The drag spans 100 pixels each way. A limit of 200 leaves room around it and is still far
    // below the picture's 16384, so a step that held the whole picture would fail.
    EXPECT_LE(Doc().History().NextUndo()->Region().Width(), 200);
    EXPECT_LE(Doc().History().NextUndo()->Region().Height(), 200);
    EXPECT_NE(Doc().Image().GetPixel(150, 16384 - 1 - 150), before);
    Frame().Action(ID_EDIT_UNDO)->trigger();
    EXPECT_EQ(Doc().Image().GetPixel(150, 16384 - 1 - 150), before);
    // One Undo empties the history, so the placement was a single step and the new picture itself
    // left none.
    EXPECT_FALSE(Doc().CanUndo());
}

TEST_F(EditorTest, ASizeThatCannotBeMadeKeepsThePicture)
{
    // All three texts parse, so the dialog accepts them and the refusal comes from FileNew: a
    // width of 0, a negative width, and a size beyond the largest picture.
    for (const char* size : {"x100", "-5x10", "100000x100000"}) {
        Doc().Image().Fill(0x654321);
        m_answerer.messages.clear();
        AnswerSizeDialog(&Frame(), [size](CImageSizeDlg& dialog) {
            dialog.SizeEdit()->setText(size);
            dialog.accept();
        });
        EXPECT_FALSE(Doc().FileNew()) << size;
        EXPECT_EQ(m_answerer.messages.size(), 1) << size;
        // The document's width and the buffer's width are checked separately, since a failure
        // half-way could change one and not the other.
        EXPECT_EQ(Doc().Width(), 640);
        EXPECT_EQ(Doc().Image().Width(), 640);
        EXPECT_EQ(Doc().Image().GetPixel(1, 1), 0x654321u);
    }
}

TEST_F(EditorTest, SaveAsProposesUntitledAndRemembersTheFormat)
{
    Doc().SetModifiedFlag();
    m_answerer.savePath = FilePath("picture.bmp");
    // Format 2 is written with 24 bits a pixel and format 1, used further down, with 8.
    m_answerer.saveFormat = 2;
    EXPECT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(m_answerer.proposedName, "Untitled.BMP");
    EXPECT_EQ(m_answerer.preselectedFormat, 2);
    QByteArray file = ReadFile(FilePath("picture.bmp"));
    // The headers take 14 + 40 = 54 bytes. A row is 640 * 3 = 1920 bytes, a multiple of 4, so the
    // rows need no padding.
    ASSERT_EQ(file.size(), 54 + 640 * 480 * 3);
    // Offset 28 is the low byte of the bits per pixel: 14 bytes of file header and 14 into the
    // info header.
    EXPECT_EQ(file[28], 24);
    EXPECT_FALSE(Doc().IsModified());
    // "[*]" is Qt's placeholder for the mark of a modified window. windowTitle() returns it as it
    // stands, whether or not the mark is shown.
    EXPECT_EQ(Frame().windowTitle(), "picture.bmp[*] - Vastaria");
    EXPECT_EQ(m_pApp->RecentFiles().Files().value(0), FilePath("picture.bmp"));

    // "256 Color Bitmap" stays the format of later plain saves.
    m_answerer.saveFormat = 1;
    m_answerer.savePath = FilePath("palette.bmp");
    EXPECT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(Doc().SaveFormatIndex(), 1);
    Doc().SetModifiedFlag();
    // With the file gone, the bytes read below can only come from the plain save and not from the
    // Save As before it.
    ASSERT_TRUE(QFile::remove(FilePath("palette.bmp")));
    EXPECT_TRUE(Doc().OnFileSave());
    EXPECT_EQ(ReadFile(FilePath("palette.bmp"))[28], 8);
}

TEST_F(EditorTest, AFailedSaveLeavesTheExistingFileAndTheModifiedFlag)
{
    QString path = FilePath("old.bmp");
    QByteArray old(100, 'k');
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    Doc().SetModifiedFlag();
    m_answerer.savePath = path;
    // Files may grow to 4 KiB only, so the 900 KB picture fails part-way.
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // The default action of SIGXFSZ would end the test process. With the signal ignored, the write
    // that goes past the limit fails with an error that the save can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered, since a process without privileges could not raise a lowered
    // hard limit again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    bool saved = Doc().OnFileSaveAs();
    // The limit and the handler apply to the whole process, so both are put back before the
    // checks, which may themselves write to files.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    // The old bytes must be complete, so a save may not touch the existing file before the new
    // content has been written in full.
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().PathName().isEmpty());
    EXPECT_EQ(m_answerer.messages.size(), 1);
}

TEST_F(EditorTest, SettingsAreWrittenAtExitAndReadAtStart)
{
    ASSERT_EQ(g_lightList.size(), 1u);
    EXPECT_EQ(g_lightList.front()->m_strName, "Sun");
    // The byte order changes on the way: the settings file holds 255 for this red, and GetPixel
    // returns the same colour as 0xFF0000 after the restart.
    g_appSettings.bkgndColor = 0x0000FF;  // red as a COLORREF
    g_appSettings.previewDelay = 3;
    auto* stars = static_cast<CStarField*>(View().Tool(kToolStarField));
    stars->m_dDensity = 0.125;
    m_answerer.savePath = FilePath("recent.bmp");
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_FALSE(QFile::exists(SettingsPath()));  // nothing before exit
    // Stopping the editor is what writes the settings, so the file can be read only from here on.
    Stop();

    QSettings written(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(written.value("Options/BkgndColor").toInt(), 255);
    // Written with six decimals. 0.125 is exact both in that form and in binary, so the comparison
    // after the restart can use plain equality.
    EXPECT_EQ(written.value("StarField/Density").toString(), "0.125000");
    EXPECT_EQ(written.value("Colors/Custom15").toInt(), 0xFFFFFF);
    EXPECT_FALSE(written.contains("Options/FOV"));
    for (const char* light : {"Options/LightOrient", "Options/LightInten", "Options/LightElevation"})
        EXPECT_TRUE(written.contains(light)) << light;
    EXPECT_TRUE(g_lightList.empty());  // the view took its sun along
    EXPECT_EQ(written.value("Recent File List/File1").toString(), FilePath("recent.bmp"));
    for (QString section : {"Options", "Paste", "Colors", "StarField", "Cluster", "Nebula", "Star", "Gas", "Vortex",
                            "Lens Flare", "Venus", "Moon", "Earth"})
        EXPECT_TRUE(written.childGroups().contains(section)) << section.toStdString();

    // The globals outlive the editor. Without this reset the values checked below could be left
    // over from the first run and not read from the file.
    g_appSettings = CAppSettings();
    Start();
    EXPECT_EQ(g_appSettings.previewDelay, 3);
    EXPECT_EQ(Doc().Image().GetPixel(10, 10), 0xFF0000u);  // the new picture in the background colour
    EXPECT_EQ(static_cast<CStarField*>(View().Tool(kToolStarField))->m_dDensity, 0.125);
    EXPECT_EQ(m_pApp->RecentFiles().Files(), QStringList{FilePath("recent.bmp")});
}

TEST_F(EditorTest, ClosingAModifiedPictureAsksAndCancelKeepsTheWindow)
{
    Doc().SetModifiedFlag();
    m_answerer.answers = {PromptAnswer::kCancel};
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(IsWindowClosing(&Frame()));
    EXPECT_EQ(m_answerer.messages, QStringList{"Save changes to Untitled?"});
    // Only the answer changes between the two attempts: No drops the changes and lets the same
    // window close.
    m_answerer.answers = {PromptAnswer::kNo};
    EXPECT_TRUE(Frame().close());
}

TEST_F(EditorTest, OpeningAFileThatIsNoBitmapKeepsThePicture)
{
    QString path = FilePath("notes.bmp");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    Doc().Image().Fill(0x010203);
    // The name ends in .bmp but the content is plain text, so the refusal must come from reading
    // the file.
    EXPECT_FALSE(Doc().OpenDocumentFile(path));
    EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0x010203u);
    EXPECT_EQ(Doc().Width(), 640);
    EXPECT_TRUE(Doc().PathName().isEmpty());
    EXPECT_EQ(m_answerer.messages.size(), 1);
    EXPECT_FALSE(Doc().OpenDocumentFile(FilePath("missing.bmp")));
    // This is the second message, after the one for notes.bmp. value(1) gives an empty text if it
    // is absent, so the check fails without stopping the program.
    EXPECT_EQ(m_answerer.messages.value(1), "Failed to open document.\n" +
                                                QDir::toNativeSeparators(FilePath("missing.bmp")) + ": " +
                                                std::strerror(ENOENT));
}

TEST_F(EditorTest, OpenThroughASymbolicLinkNamesTheLink)
{
    // The first link leads to a device that never ends, and it must be refused as a picture and
    // not read. The second has a target that does not exist, so the system's error is reported. In
    // both messages the user sees the name of the link, not of its target.
    const struct {
        const char* target;
        const char* link;
        QString message;  // after the link's path or name
    } cases[] = {
        {"/dev/zero", "photo.jpg", " is not a bitmap or PNG file that Vastaria can read."},
        {"zero", "dangling.bmp", QString(": ") + std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        const QString link = FilePath(c.link);
        ASSERT_TRUE(QFile::link(c.target, link));
        m_answerer.messages.clear();
        m_answerer.openPath = link;
        EXPECT_FALSE(Doc().FileOpen());
        // A message starting with a colon follows the heading and the full path; the other kind
        // follows the bare file name.
        const QString named = c.message.startsWith(':') ? "Failed to open document.\n" + QDir::toNativeSeparators(link)
                                                        : QString(c.link);
        EXPECT_EQ(m_answerer.messages, QStringList{named + c.message});
    }
}

TEST_F(EditorTest, OpenAndSaveAsStartBesideThePictureElseInTheLastFolderElseInPictures)
{
    const QByteArray home = qgetenv("HOME");
    const QString fakeHome = FilePath("home");
    ASSERT_TRUE(QDir().mkpath(fakeHome + "/Pictures"));
    // The home folder comes from the environment, so the test can put its own in place. This
    // changes the whole process, which is why the old values are set again at the end.
    qputenv("HOME", QFile::encodeName(fakeHome));
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");  // no user-dirs file: Pictures under the home folder
    g_appSettings.fileFolder.clear();
    EXPECT_EQ(Doc().StartFolder(), fakeHome + "/Pictures");
    ASSERT_TRUE(QDir(fakeHome).rmdir("Pictures"));
    EXPECT_EQ(Doc().StartFolder(), fakeHome);  // never the working folder

    // A picture saved elsewhere: its folder, and in the next run, with an
    // untitled picture, the last folder, which the settings remember.
    const QString folder = FilePath("work");
    ASSERT_TRUE(QDir().mkdir(folder));
    Doc().SetModifiedFlag();
    m_answerer.savePath = folder + "/sky.bmp";
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(m_answerer.saveFolder, fakeHome);
    // Only the folder that Open proposes is of interest, so the result is not used.
    Doc().FileOpen();
    EXPECT_EQ(m_answerer.openFolders.value(0), folder);
    Stop();
    // Clears the value kept in memory, so the folder proposed after the restart must have been
    // read from the settings file.
    g_appSettings.fileFolder.clear();
    Start();
    // With no path to give, the answerer acts as a user who cancels, and the proposed folder is
    // still recorded.
    m_answerer.savePath.reset();
    Doc().OnFileSaveAs();
    EXPECT_EQ(m_answerer.saveFolder, folder);
    qputenv("HOME", home);
    // qgetenv gives a null array for a variable that was not set, as opposed to an empty one. An
    // unset variable is left unset.
    if (!config.isNull())
        qputenv("XDG_CONFIG_HOME", config);
}

namespace {

// Opens the writing end of a FIFO whenever a reader waits in open() for
// one, so that a reader that should never have opened it goes on, and the
// test sees that it did instead of hanging.
class CFifoWatch {
public:
    explicit CFifoWatch(const QString& path) : m_path(QFile::encodeName(path).toStdString()) {}
    // The flag has to be set before join(), or the loop in Run would never end. The join itself is
    // needed because destroying a std::thread that is still joinable ends the program.
    ~CFifoWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    bool ReaderWaited() const { return m_waited; }

private:
    // Tries about every 5 ms. A blocked reader is therefore released within one round, and the
    // descriptor is closed at once, so the reader finds the end of the file and no data.
    void Run()
    {
        while (!m_stop) {
            // Without a reader this fails at once (ENXIO).
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            // A non-blocking open for writing succeeds only while something has the FIFO open for
            // reading, so success alone proves that there was a reader.
            if (fd >= 0) {
                m_waited = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{false}, m_waited{false};
    // Declared last on purpose. Members are initialized in the order of their declaration, and the
    // thread starts at once and reads the path and both flags, which must exist by then.
    std::thread m_thread{[this] { Run(); }};
};

}  // namespace

TEST_F(EditorTest, AFifoIsRefusedUnopenedFromFileOpenAndTheCommandLine)
{
    const QString fifo = FilePath("pipe.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString refusal = "pipe.bmp is not a bitmap or PNG file that Vastaria can read.";
    {
        // The watch has to run before the file is opened. Otherwise an editor that did open the
        // FIFO would block, and the test with it.
        CFifoWatch watch(fifo);
        Doc().Image().Fill(0x010203);
        m_answerer.openPath = fifo;
        EXPECT_FALSE(Doc().FileOpen());
        EXPECT_FALSE(watch.ReaderWaited());
        EXPECT_EQ(m_answerer.messages, QStringList{refusal});
        EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0x010203u);
        EXPECT_TRUE(Doc().PathName().isEmpty());
    }
    Stop();
    m_answerer.messages.clear();
    {
        // The second half starts the whole editor with the FIFO as its argument, under a new watch
        // that has seen nothing yet.
        CFifoWatch watch(fifo);
        Start({fifo});
        EXPECT_FALSE(watch.ReaderWaited());
    }
    EXPECT_EQ(m_answerer.messages, QStringList{refusal});
    EXPECT_EQ(Doc().Width(), 640);  // a new picture instead
    EXPECT_TRUE(Doc().PathName().isEmpty());
}

// A program in root/build/bin, whose source tree is root/src.
TEST(HelpPagesTest, TheNearestFolderWithAPageThatOpensWins)
{
    // "found" is the first page that exists, even if the viewer refuses it, and "opened" the first
    // one it accepts. In the fourth row the HTML page is refused, so readme.rtf of the same folder
    // opens while found and html still name the HTML page. In the fifth a near readme.rtf beats an
    // HTML page further away, and html stays empty because no HTML page came up on the way.
    const struct {
        std::vector<const char*> files;  // under root
        const char* refused;             // a page the viewer cannot show
        const char* opened;              // empty: none
        const char* found;
        const char* html;  // the first HTML page on the way to the one opened
    } cases[] = {
        {{"build/bin/help/vastariahelp.htm", "build/help/vastariahelp.htm", "src/help/vastariahelp.htm"},
         "", "build/bin/help/vastariahelp.htm", "build/bin/help/vastariahelp.htm", "build/bin/help/vastariahelp.htm"},
        {{"build/help/vastariahelp.htm", "src/help/vastariahelp.htm"}, "", "build/help/vastariahelp.htm",
         "build/help/vastariahelp.htm", "build/help/vastariahelp.htm"},
        {{"src/help/vastariahelp.htm"}, "", "src/help/vastariahelp.htm", "src/help/vastariahelp.htm",
         "src/help/vastariahelp.htm"},
        {{"build/bin/help/vastariahelp.htm", "build/bin/help/readme.rtf"}, "build/bin/help/vastariahelp.htm",
         "build/bin/help/readme.rtf", "build/bin/help/vastariahelp.htm", "build/bin/help/vastariahelp.htm"},
        {{"build/bin/help/readme.rtf", "src/help/vastariahelp.htm"}, "", "build/bin/help/readme.rtf",
         "build/bin/help/readme.rtf", ""},
        {{"build/bin/help/readme.rtf", "src/help/vastariahelp.htm"}, "build/bin/help/readme.rtf",
         "src/help/vastariahelp.htm", "build/bin/help/readme.rtf", "src/help/vastariahelp.htm"},
        {{"src/help/vastariahelp.htm"}, "src/help/vastariahelp.htm", "", "src/help/vastariahelp.htm",
         "src/help/vastariahelp.htm"},
        {{"build/bin/help"}, "", "", "", ""},  // a file where a help folder would be
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const char* file : c.files) {
            QString path = root.filePath(file);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            // Opening for writing creates an empty file. That is enough, since the viewer below
            // decides by path alone.
            QFile(path).open(QIODevice::WriteOnly);
        }
        QStringList tried;
        // Stands in for the viewer: it notes each page offered and refuses just one. An empty
        // "refused" gives no page's path, so such a row accepts everything.
        auto open = [&](const QString& path) {
            tried.append(path);
            return path != root.filePath(c.refused);
        };
        QStringList folders = CHelpPages::Folders(root.filePath("build/bin"), root.filePath("src"));
        // Three folders come from the program's place and one from the source tree. In the last
        // check of this test the program's parent is the source tree, so that folder is listed
        // once and three remain.
        EXPECT_EQ(folders.size(), 4);
        CHelpPages::Outcome outcome = CHelpPages::Open(folders, open);
        auto under = [&](const char* name) { return *name ? root.filePath(name) : QString(); };
        EXPECT_EQ(outcome.opened, under(c.opened)) << c.files.front();
        EXPECT_EQ(outcome.found, under(c.found)) << c.files.front();
        EXPECT_EQ(outcome.html, under(c.html)) << c.files.front();
        // Open must check that a page is a regular file before it offers it to the viewer, so no
        // missing path may turn up here.
        for (const QString& path : tried)
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    // A build folder at the top of the source tree: its ../help is the tree's.
    EXPECT_EQ(CHelpPages::Folders("/s/build", "/s"),
              (QStringList{"/s/build/help", "/s/help", "/s/share/vastaria/help"}));
}

TEST_F(EditorTest, HelpContentsShowsThePageInItsOwnWindowWithoutABrowserOrSaysWhereItLooked)
{
    // The tests run from a build folder that holds no help of its own.
    Frame().Action(ID_HELP_CONTENTS)->trigger();
    // The desktop is asked first, and its answerer records the page. The editor's own window is
    // the fallback.
    ASSERT_EQ(m_answerer.opened.size(), 1);
    QString page = m_answerer.opened[0];
    EXPECT_TRUE(page.endsWith("/help/vastariahelp.htm"));
    EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
    // This answerer's desktop shows nothing, and the tree has no readme.rtf:
    // the editor shows the page itself.
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    CHelpWindow* help = Frame().HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(help->toPlainText().contains("Placing elements"));
    Frame().Action(ID_HELP_CONTENTS)->trigger();
    EXPECT_EQ(Frame().HelpWindow(), help);  // the same window again
    // Closed here so that the check after the next step can tell whether a page that this window
    // cannot show brings it back.
    help->close();

    // A page this window cannot show, and none at all.
    ASSERT_TRUE(QDir().mkpath(FilePath("rtf/help")));
    QFile(FilePath("rtf/help/readme.rtf")).open(QIODevice::WriteOnly);
    // Replaces the folders to be searched, so the real help page can no longer be found and the
    // empty readme.rtf is the only candidate.
    Frame().SetHelpFolders({FilePath("rtf/help")});
    Frame().Action(ID_HELP_CONTENTS)->trigger();
    EXPECT_EQ(m_answerer.messages,
              QStringList{QString("The help page %1 could not be opened.").arg(FilePath("rtf/help/readme.rtf"))});
    EXPECT_FALSE(help->isVisible());

    m_answerer.messages.clear();
    Frame().SetHelpFolders({FilePath("nowhere/help"), FilePath("elsewhere/help")});
    Frame().Action(ID_HELP_CONTENTS)->trigger();
    ASSERT_EQ(m_answerer.messages.size(), 1);
    // The folders are named in the order in which they were searched, one to a line.
    EXPECT_EQ(m_answerer.messages[0], "No help was found. Vastaria looked for vastariahelp.htm and readme.rtf in:\n" +
                                          FilePath("nowhere/help") + "\n" + FilePath("elsewhere/help"));
}

TEST_F(EditorTest, AFileOnTheCommandLineIsOpenedInsteadOfANewPicture)
{
    Stop();
    QString path = FilePath("start.bmp");
    CImageBuffer picture;
    MakePicture(picture, 120, 90, 0x00FF00);
    ASSERT_TRUE(picture.SaveBmp24(QFile::encodeName(path).toStdString()));
    // The scratch folder outlives Stop(), so the picture saved there can be handed to the next
    // start.
    Start({path});
    EXPECT_EQ(Doc().Width(), 120);
    EXPECT_EQ(Doc().PathName(), path);
    EXPECT_EQ(Doc().Image().GetPixel(3, 3), 0x00FF00u);
    bool asked = false;
    // Should New ask after all, this sets the flag and rejects the dialog, so the test fails at
    // the check below and does not hang in an open dialog.
    AnswerSizeDialog(&Frame(), [&](CImageSizeDlg& dialog) {
        asked = true;
        dialog.reject();
    });
    EXPECT_TRUE(Doc().FileNew());
    EXPECT_FALSE(asked);  // the first New of the run asks nothing
    EXPECT_EQ(Doc().Width(), 640);
}

TEST_F(EditorTest, APictureWiderThan400PixelsResizesTheWindowToFit)
{
    // ASSERT_TRUE in a lambda leaves only the lambda, so the checks after a failed call still run.
    // The events are processed so that the new window size has taken effect before it is measured.
    auto newPicture = [this](QSize size) {
        AnswerSizeDialog(&Frame(), [size](CImageSizeDlg& dialog) {
            dialog.SizeEdit()->setText(QString("%1x%2").arg(size.width()).arg(size.height()));
            dialog.accept();
        });
        ASSERT_TRUE(Doc().FileNew());
        QCoreApplication::processEvents();
    };
    // Starts smaller than the picture, so the exact fit below must come from the resize.
    Frame().resize(300, 250);
    newPicture({401, 300});
    EXPECT_EQ(View().viewport()->size(), QSize(401, 300));
    QSize fitted = Frame().size();
    // The limit itself does not count: 401 pixels resized the window, and 400 leave it as it was.
    newPicture({400, 300});
    EXPECT_EQ(Frame().size(), fitted);

    // Just smaller than the screen: the window with its bars would not fit.
    QRect available = Frame().screen()->availableGeometry();
    QSize picture = Frame().screen()->size() - QSize(10, 10);
    // Placed away from the corner, a window of nearly the screen's size would run off the edge. It
    // has to be moved as well as made smaller to pass the next check.
    Frame().move(available.topLeft() + QPoint(200, 150));
    newPicture(picture);
    EXPECT_TRUE(available.contains(Frame().frameGeometry())) << Frame().frameGeometry().x() << ","
                                                             << Frame().frameGeometry().y();
    QRect status(Frame().statusBar()->mapToGlobal(QPoint(0, 0)), Frame().statusBar()->size());
    EXPECT_TRUE(Frame().statusBar()->isVisible());
    EXPECT_TRUE(available.contains(status));
    QSize page = View().viewport()->size();
    // The scroll range plus the visible page equals the picture in each direction, so every pixel
    // can be reached and there is no empty space beyond it.
    EXPECT_EQ(View().horizontalScrollBar()->maximum() + page.width(), picture.width());
    EXPECT_EQ(View().verticalScrollBar()->maximum() + page.height(), picture.height());
    EXPECT_GT(View().verticalScrollBar()->maximum(), 0);
}

TEST_F(EditorTest, RecentFilesAndDroppedFilesOpen)
{
    // Uses EXPECT_TRUE because the lambda returns a value, and a failing ASSERT_TRUE needs a
    // function that returns nothing. The widths 101 and 102 later show which file is open.
    auto writePicture = [this](const QString& name, int width) {
        CImageBuffer picture;
        MakePicture(picture, width, 50, 0x0000FF);
        EXPECT_TRUE(picture.SaveBmp24(QFile::encodeName(FilePath(name)).toStdString()));
        return FilePath(name);
    };
    QString first = writePicture("first.bmp", 101), second = writePicture("second.bmp", 102);
    ASSERT_TRUE(Doc().OpenDocumentFile(first));
    // This New is not the first of the run, so it asks. The dialog is accepted with the size it
    // proposes.
    AnswerSizeDialog(&Frame(), [](CImageSizeDlg& dialog) { dialog.accept(); });  // 320x240
    ASSERT_TRUE(Doc().FileNew());
    ASSERT_EQ(Doc().Width(), 320);

    Frame().RecentFileAction(0)->trigger();
    EXPECT_EQ(Doc().Width(), 101);
    EXPECT_EQ(Doc().PathName(), first);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(second)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    // Qt delivers a drop only to a window that accepted the drag, so this check matters as much as
    // the drop that follows.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    EXPECT_EQ(Doc().Width(), 102) << m_answerer.messages.join("|").toStdString();
    // The newest file comes first. The first file was opened twice, once through the recent list
    // itself, and must still be listed only once.
    EXPECT_EQ(m_pApp->RecentFiles().Files(), (QStringList{second, first}));
}
