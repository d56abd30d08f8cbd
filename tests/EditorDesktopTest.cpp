// The editor on the desktop: the version it shows, where it finds its shared
// files, and the picture formats Qt's image plug-ins add to Open.
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <sys/resource.h>
#include <utility>

#include "EditorFixture.h"
#include "app/DataFolders.h"
#include "app/HelpPages.h"
#include "app/LibraryFolder.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "dialogs/AboutDlg.h"
#include "document/VastariaDoc.h"
#include "image/AlphaComposite.h"
#include "res/AppIcon.h"
#include "shell/AppSettings.h"
#include "view/VastariaView.h"

namespace {

// Qt builds this list at run time from the image plug-ins it finds, so the answer can differ
// between machines. The comparison is exact and Qt lists the names in lower case: ask for "webp",
// not "WebP".
bool Supported(const char* format)
{
    return QImageReader::supportedImageFormats().contains(format);
}

// The channel values of a COLORREF-ordered pixel as GetPixel gives it (0x00RRGGBB).
int Channel(std::uint32_t packed, int shift)
{
    // The result is a signed int so that Near can subtract two channels without wrapping round.
    // For example, 0xF07810 with shift 8 gives 0x78, which is 120.
    return int((packed >> shift) & 0xFF);
}

// Compares the three colour bytes one by one and ignores the top byte. The limit is inclusive:
// with tolerance 8, a channel of 248 passes against 240 and 249 fails, while tolerance 0 asks for
// equal bytes. Comparing the packed words would not do, since one step in the highest channel
// changes the word by 65536.
bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return false;
    return true;
}

// Left half opaque orange, right half blue at alpha 100 (JPEG keeps no
// alpha: the right half is then opaque).
QImage TwoHalves(int width, int height)
{
    // ARGB32 is not premultiplied, so the half-transparent blue is stored with the exact values
    // given here, and the expected colours in the tests can be worked out from them.
    QImage image(width, height, QImage::Format_ARGB32);
    // Columns below width / 2 are orange. In a picture 40 wide these are 0 to 19, so the tests
    // sample at x = 5 and x = 35, well away from the edge that JPEG smears.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgba(240, 120, 16, 255) : qRgba(20, 40, 220, 100));
    return image;
}

}  // namespace

TEST_F(EditorTest, TheAboutBoxAndTheRenderersVersionAgree)
{
    QProcess render;
    render.start(VASTARIA_RENDER, {"--version"});
    // False both when the program could not start and when it runs longer than 30 seconds; either
    // ends the test before the exit code is read.
    ASSERT_TRUE(render.waitForFinished(30000));
    ASSERT_EQ(render.exitCode(), 0);
    // The first line carries the program's name and number, the second the build text. The size
    // check below must come before either line is indexed.
    const QStringList lines = QString::fromLocal8Bit(render.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 2);
    ASSERT_TRUE(lines[0].startsWith("vastaria-render ")) << lines[0].toStdString();
    const QString number = lines[0].mid(QString("vastaria-render ").size());

    CAboutDlg about(&Frame());
    // simplified() turns each run of white space into one blank, so the label's spacing and line
    // breaks do not matter here. The build label is compared to the letter.
    EXPECT_EQ(about.Label(CAboutDlg::IDC_VERSION)->text().simplified(), "Version " + number);
    EXPECT_EQ(about.Label(CAboutDlg::IDC_BUILD)->text(), lines[1]);
}

TEST(AppIconTest, TheBuildDrawsEverySizeOpaqueInsideAndClearOutside)
{
    const QIcon icon = CAppIcon::Load(VASTARIA_BUILD_DIR);
    QList<QSize> sizes = icon.availableSizes();
    // The test does not rely on the order in which QIcon lists its sizes. Each is expected to be
    // square, so sorting by width is enough.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    for (const QSize& size : sizes) {
        // The conversion gives a known format with an alpha channel, whatever format the pixmap
        // had. The size is then asserted because a pixmap may come back smaller than asked, and
        // the pixel positions below depend on it.
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), size);
        const int side = size.width();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side;  // the corners lie outside the disc
        EXPECT_EQ(qAlpha(image.pixel(side - 1, side - 1)), 0) << side;
        const QRgb centre = image.pixel(side / 2, side / 2);
        EXPECT_EQ(qAlpha(centre), 255) << side;
        EXPECT_GT(qGray(centre), 200) << side;  // the star
    }
    // An installed program finds the icons under its prefix's share/.
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("bin")));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath("share/icons/hicolor/32x32/apps")));
    // Only the 32 x 32 file is copied. An icon with exactly that one size must therefore come from
    // the prefix and not from the build folder, which has six.
    ASSERT_TRUE(QFile::copy(VASTARIA_BUILD_DIR "/icons/hicolor/32x32/apps/vastaria.png",
                            prefix.filePath("share/icons/hicolor/32x32/apps/vastaria.png")));
    EXPECT_EQ(CAppIcon::Load(prefix.filePath("bin")).availableSizes(), QList<QSize>{QSize(32, 32)});
}

// Help and the picture library are looked up by two different functions, and each row expects both
// to settle on the same shared folder.
TEST(DataFoldersTest, TheBuildTreeThenTheInstalledPlaceThenTheDesktopsDataFoldersAreSearched)
{
    struct Case {
        const char* program;  // under the scratch root
        bool withSource;      // the source tree src/ is known
        std::vector<const char*> folders;  // the shared folders that exist, each holding help and Library
        const char* expected;              // the one found, or "" for none
    };
    // The first and third rows have two shared folders at once and so test the order of the
    // search: a program in src/build gets src, while one in prefix/bin gets the installed folder
    // although the source tree is known and present.
    const Case cases[] = {
        {"src/build", true, {"src", "prefix/share/vastaria"}, "src"},    // a build at the top of the tree
        {"out/bin", true, {"src"}, "src"},                               // a build anywhere else
        {"prefix/bin", true, {"src", "prefix/share/vastaria"}, "prefix/share/vastaria"},  // installed
        {"prefix/bin", false, {"data/vastaria"}, "data/vastaria"},       // placed by the data folders
        {"prefix/bin", false, {}, ""},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // Only the shared folders are made. The program's own folder does not exist in any row,
        // because the search needs just its path. The help page is an empty file, as nothing here
        // reads it.
        for (const char* folder : c.folders) {
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder) + "/Library"));
            ASSERT_TRUE(QDir().mkpath(root.filePath(folder) + "/help"));
            QFile(root.filePath(folder) + "/help/vastariahelp.htm").open(QIODevice::WriteOnly);
        }
        const QString program = root.filePath(c.program);
        const QString source = c.withSource ? root.filePath("src") : QString();
        const QStringList data = {root.filePath("data")};
        // The opener refuses each page, so nothing is shown. "found" still names the first page
        // that exists, which is the part of the outcome this test needs.
        const QString found =
            CHelpPages::Open(CHelpPages::Folders(program, source, data), [](const QString&) { return false; }).found;
        const QString library = FindLibraryFolder(program, source, data);
        if (*c.expected) {
            EXPECT_EQ(found, root.filePath(c.expected) + "/help/vastariahelp.htm") << c.program;
            EXPECT_EQ(library, root.filePath(c.expected) + "/Library") << c.program;
        } else {
            EXPECT_EQ(found, QString());
            EXPECT_EQ(library, program + "/Library");  // named all the same
        }
    }
    // The empty source adds no candidate. The program's folder, its parent and the parent's
    // share/vastaria come first, then the data folders. "/p/share" would give
    // /p/share/vastaria/help again, so it appears once, at its earlier place.
    EXPECT_EQ(CDataFolders::Candidates("/p/bin", "", "help", {"/usr/share", "/p/share"}),
              (QStringList{"/p/bin/help", "/p/help", "/p/share/vastaria/help", "/usr/share/vastaria/help"}));
}

TEST_F(EditorTest, JpegTiffAndWebPFilesOpenOverTheBackgroundColour)
{
    struct Case {
        const char* format;
        const char* name;
        int quality;
        int tolerance;  // JPEG is lossy
        bool alpha;
    };
    const Case cases[] = {
        {"jpeg", "picture.jpg", 95, 8, false},
        {"tiff", "picture.tif", -1, 0, true},
        {"webp", "picture.webp", 100, 0, true},
    };
    ASSERT_TRUE(Supported("jpeg"));  // Qt's own JPEG plug-in
    // The old colour is kept for the last line of the test, since g_appSettings is global. Green
    // has its byte in the middle, so this number means the same colour in either byte order.
    const std::uint32_t saved = std::exchange(g_appSettings.bkgndColor, 0x00FF00);  // COLORREF green
    const unsigned alpha = 100;
    // The same blend function as the program's gives the same rounding, which is what allows a
    // tolerance of 0. The channels come to about 8, 171 and 86: for the middle one, 40 * 100 / 255
    // plus 255 * 155 / 255.
    const std::uint32_t blueOverGreen = CAlphaComposite::Over(20, alpha, 0) << 16 |
                                        CAlphaComposite::Over(40, alpha, 255) << 8 |
                                        CAlphaComposite::Over(220, alpha, 0);
    for (const Case& c : cases) {
        // A missing plug-in fails the test but the loop goes on, so the remaining formats are
        // still checked.
        if (!Supported(c.format)) {
            ADD_FAILURE() << c.format << " is missing: scripts/setup.sh installs qt6-image-formats-plugins";
            continue;
        }
        const QString path = FilePath(c.name);
        QImageWriter writer(path, c.format);
        // -1 is the writer's own default. At 100, Qt's WebP writer works without loss, and the
        // exact comparison for that format relies on it.
        writer.setQuality(c.quality);
        ASSERT_TRUE(writer.write(TwoHalves(40, 30))) << writer.errorString().toStdString();
        ASSERT_TRUE(Doc().OpenDocumentFile(path)) << c.format << m_answerer.messages.join("|").toStdString();
        EXPECT_EQ(Doc().Width(), 40);
        EXPECT_EQ(Doc().Height(), 30);
        EXPECT_EQ(Doc().PathName(), path);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_PRED3(Near, Doc().Image().GetPixel(5, 5), 0xF07810u, c.tolerance) << c.format;
        // The JPEG row expects the plain blue 0x1428DC because its alpha was dropped on writing;
        // the other rows expect the blue blended over the green background.
        EXPECT_PRED3(Near, Doc().Image().GetPixel(35, 25), c.alpha ? blueOverGreen : 0x1428DCu, c.tolerance)
            << c.format;
    }
    g_appSettings.bkgndColor = saved;
}

TEST_F(EditorTest, JpegAndTiffFilesPasteAndDropLikeOpen)
{
    const struct {
        const char* format;
        const char* name;
        int tolerance;  // JPEG is lossy
        bool alpha;
    } cases[] = {
        {"jpeg", "paste.jpg", 8, false},
        {"tiff", "paste.tif", 0, true},
    };
    const std::uint32_t saved = std::exchange(g_appSettings.bkgndColor, 0x00FF00);  // COLORREF green
    const std::uint32_t blueOverGreen = CAlphaComposite::Over(20, 100, 0) << 16 |
                                        CAlphaComposite::Over(40, 100, 255) << 8 | CAlphaComposite::Over(220, 100, 0);
    for (const auto& c : cases) {
        ASSERT_TRUE(Supported(c.format)) << "scripts/setup.sh installs qt6-image-formats-plugins";
        const QString path = FilePath(c.name);
        QImageWriter writer(path, c.format);
        writer.setQuality(95);
        ASSERT_TRUE(writer.write(TwoHalves(20, 10))) << writer.errorString().toStdString();

        // A colour that is in neither half of the pasted picture, so the pixel just outside the
        // paste can be shown to be untouched.
        Doc().Image().Fill(0x010203);
        m_answerer.openPath = path;
        View().OnPasteFile();
        ASSERT_TRUE(View().IsPasting()) << c.format;
        const QPoint at(100, 100);  // the view shows the picture at 1:1 from its corner
        QTest::mouseMove(Viewport(), at);
        const CPixelRect rect = View().PasteRect();
        // The 20 x 10 picture is centred on the mouse: 100 - 10 = 90 and 100 - 5 = 95. Right and
        // bottom lie one past the last pixel.
        EXPECT_EQ(rect, CPixelRect(90, 95, 110, 105)) << c.format;
        Click(at);
        EXPECT_FALSE(View().IsPasting());
        // In a picture 480 high this is 479, so the first sample, two rows below the top edge at
        // 95, is buffer row 479 - 95 - 2 = 382.
        const int bottom = Doc().Height() - 1;  // buffer rows are bottom-up
        EXPECT_PRED3(Near, Doc().Image().GetPixel(rect.left + 2, bottom - rect.top - 2), 0xF07810u, c.tolerance);
        EXPECT_PRED3(Near, Doc().Image().GetPixel(rect.right - 3, bottom - rect.bottom + 3),
                     c.alpha ? blueOverGreen : 0x1428DCu, c.tolerance)
            << c.format;
        EXPECT_EQ(Doc().Image().GetPixel(rect.left - 1, bottom - rect.top), 0x010203u);
    }
    // A file dropped on the window opens.
    Doc().SetModifiedFlag(false);
    // The files written by the first loop are used again. The modified flag was cleared above so
    // that opening another picture asks nothing, which the check for no messages after the loop
    // confirms.
    for (const auto& c : cases) {
        const QString path = FilePath(c.name);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // Qt sends a drag-enter before a drop, and the test keeps that order when it sends the
        // events by hand.
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &enter);
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&Frame(), &drop);
        EXPECT_EQ(Doc().PathName(), path);
        EXPECT_EQ(Doc().Width(), 20);
        EXPECT_PRED3(Near, Doc().Image().GetPixel(2, 2), 0xF07810u, c.tolerance);
    }
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("|").toStdString();
    g_appSettings.bkgndColor = saved;
}

TEST_F(EditorTest, ACorruptJpegOrTiffIsNotPasted)
{
    ASSERT_TRUE(TwoHalves(20, 10).save(FilePath("good.jpg"), "JPEG"));
    ASSERT_TRUE(TwoHalves(20, 10).save(FilePath("good.tif"), "TIFF"));
    const struct {
        const char* from;
        const char* name;
        qsizetype keep;  // bytes kept from the start
    } cases[] = {
        {"good.jpg", "cut.jpg", 300},
        {"good.tif", "cut.tif", 16},  // the header, then nothing
    };
    for (const auto& c : cases) {
        QFile good(FilePath(c.from)), bad(FilePath(c.name));
        ASSERT_TRUE(good.open(QIODevice::ReadOnly) && bad.open(QIODevice::WriteOnly));
        bad.write(good.readAll().left(c.keep));
        // Closing flushes the buffered bytes. Without it the paste could read a file that is still
        // empty and fail for the wrong reason.
        bad.close();
        Doc().Image().Fill(0x010203);
        Doc().SetModifiedFlag(false);
        m_answerer.openPath = bad.fileName();
        View().OnPasteFile();
        EXPECT_FALSE(View().IsPasting()) << c.name;
        EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0x010203u);
        EXPECT_FALSE(Doc().IsModified());
        // Passed over without a message; its folder is still remembered.
        EXPECT_TRUE(m_answerer.messages.isEmpty());
        EXPECT_EQ(g_appSettings.pasteFilePath, QFileInfo(bad).absolutePath().toStdString());
    }
}

TEST_F(EditorTest, ABrokenOrOversizedQtPictureIsRefusedAndThePictureStays)
{
    QByteArray jpeg;
    {
        QFile file(FilePath("good.jpg"));
        ASSERT_TRUE(TwoHalves(40, 30).save(FilePath("good.jpg"), "JPEG"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        jpeg = file.readAll();
    }
    // The start-of-frame header's height and width: 20000 x 20000 is over
    // the largest picture, and must be refused before any decoding.
    QByteArray huge = jpeg;
    // Finds the baseline start-of-frame marker. After its two bytes come a two-byte length and one
    // byte of precision, so the height is at offset 5 and the width at 7, each with the high byte
    // first.
    const qsizetype frame = huge.indexOf("\xFF\xC0");
    ASSERT_GT(frame, 0);
    for (int at : {5, 7}) {
        // 20000 is 0x4E20, written as 0x4E and then 0x20.
        huge[frame + at] = char(20000 >> 8);
        huge[frame + at + 1] = char(20000 & 0xFF);
    }
    // The markers after the file's signature overwritten.
    QByteArray garbled = jpeg;
    // The two signature bytes stay, so the file is still taken for a JPEG. The 208 bytes in the
    // expected message are these 200 and 8 more before the next marker.
    garbled.replace(2, 200, QByteArray(200, '\x01'));
    QByteArray tiff;
    // Without the TIFF plug-in the array stays empty, and the table below then expects the message
    // for a file of no known format.
    if (Supported("tiff")) {
        ASSERT_TRUE(TwoHalves(40, 30).save(FilePath("good.tif"), "TIFF"));
        QFile file(FilePath("good.tif"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        tiff = file.readAll().left(16);  // the header, then nothing
    }
    // Data that ends early, which the JPEG decoder would fill with grey: in
    // a picture of 64 x 64, and in one whose header claims 16384 x 16384.
    QImage noise(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, qRgb(x * y * 7 % 256, (x + 3 * y) * 13 % 256, (x ^ y) * 5 % 256));
    QByteArray full;
    {
        QBuffer buffer(&full);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && noise.save(&buffer, "JPEG"));
    }
    // Above 2048 bytes, half the file is longer than the 1024 bytes kept for the other cut. The
    // noise above compresses badly, which gives the file this length.
    ASSERT_GT(full.size(), 2048);
    QByteArray claimsMore = full.left(1024);
    const qsizetype noiseFrame = claimsMore.indexOf("\xFF\xC0");
    ASSERT_GT(noiseFrame, 0);
    for (int at : {5, 7}) {
        claimsMore[noiseFrame + at] = char(0x40);  // 16384, big-endian
        claimsMore[noiseFrame + at + 1] = 0;
    }
    const QString cut = "bad.jpg is not a JPEG file that Vastaria can read.\n"
                        "Corrupt JPEG data: premature end of data segment";  // the decoder's words
    // Each case is written to bad.jpg. The TIFF row shows that the format named in a refusal comes
    // from the file's content and not from its extension.
    const std::pair<QByteArray, QString> cases[] = {
        {huge, "Out of memory."},
        {garbled, "bad.jpg is not a JPEG file that Vastaria can read.\n"
                  "Corrupt JPEG data: 208 extraneous bytes before marker 0xc4"},
        {tiff, tiff.isEmpty() ? "bad.jpg is not a bitmap or PNG file that Vastaria can read."
                              : "bad.jpg is not a TIFF file that Vastaria can read."},
        {full.left(full.size() / 2), cut},
        {claimsMore, cut},
    };
    const QString opened = Doc().PathName();
    for (const auto& [bytes, message] : cases) {
        QFile file(FilePath("bad.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        Doc().Image().Fill(0x010203);
        m_answerer.messages.clear();
        EXPECT_FALSE(Doc().OpenDocumentFile(FilePath("bad.jpg")));
        EXPECT_EQ(Doc().Width(), 640);
        EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0x010203u);
        EXPECT_EQ(Doc().PathName(), opened);
        EXPECT_EQ(m_answerer.messages, QStringList{message}) << m_answerer.messages.join("|").toStdString();
    }
    // Stray bytes before a marker, which the decoder reports while it decodes
    // every pixel, leave a picture that opens.
    QByteArray stray = full;
    // The last FF D9 is the end-of-image marker, so the five stray bytes come after the pixel
    // data.
    stray.insert(stray.lastIndexOf("\xFF\xD9"), QByteArray(5, '\x11'));
    {
        QFile file(FilePath("stray.jpg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(stray) == stray.size());
    }
    m_answerer.messages.clear();
    EXPECT_TRUE(Doc().OpenDocumentFile(FilePath("stray.jpg")));
    EXPECT_EQ(Doc().Width(), 64);
    EXPECT_TRUE(m_answerer.messages.isEmpty()) << m_answerer.messages.join("|").toStdString();
    // The picture of 16384 x 16384 was refused before its 1 GiB was made.
    rusage usage;
    // Linux gives ru_maxrss in kB, so 768 << 10 is 768 MiB, less than the 16384 * 16384 * 4 bytes
    // of the claimed picture. It is the peak over the whole process, so anything large made
    // earlier in the same run counts too.
    ASSERT_EQ(getrusage(RUSAGE_SELF, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 768L << 10) << "kB at most";
}

TEST_F(EditorTest, OpenListsTheQtFormatsAndTheCommandLinesFirstFileOpens)
{
    const QString filter = OpenFileFilter();
    EXPECT_TRUE(filter.startsWith("Picture Files (*.bmp *.png *.jpg *.jpeg")) << filter.toStdString();
    EXPECT_TRUE(filter.contains(";;Bitmap and PNG Files (*.bmp *.png);;"));
    EXPECT_TRUE(filter.endsWith(";;All Files (*)"));
    // The WebP pattern must be listed exactly when Qt can read the format, so the check holds with
    // and without the plug-in.
    EXPECT_EQ(filter.contains("*.webp"), Supported("webp"));

    // As a file manager starts the editor from its desktop entry.
    Stop();
    ASSERT_TRUE(TwoHalves(24, 16).save(FilePath("first.jpg"), "JPEG"));
    ASSERT_TRUE(TwoHalves(12, 8).save(FilePath("second.jpg"), "JPEG"));
    // The widths 24 and 12 tell the two files apart, so the width below shows which one was
    // opened.
    Start({FilePath("first.jpg"), FilePath("second.jpg")});
    EXPECT_EQ(Doc().PathName(), FilePath("first.jpg"));
    EXPECT_EQ(Doc().Width(), 24);
}
