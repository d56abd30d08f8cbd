// What the editor's Save writes into, and what it says when it cannot: the
// type the name says, through Save As when it says none, atomically.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "EditorFixture.h"
#include "SaveInChild.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "image/ImageBuffer.h"
#include "shell/PictureFileWriter.h"
#include "shell/QtPictureFormat.h"
#include "shell/QtPictureWriter.h"
#include "shell/SaveAsDialog.h"

namespace {

// Everything written into the pipe until its writer closes it; five seconds
// without a byte end the wait, so that a save that never opens it fails.
QByteArray ReadPipe(const QString& path)
{
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    pollfd waiting = {fd, POLLIN, 0};
    char buffer[65536];
    while (::poll(&waiting, 1, 5000) > 0) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN))
            break;
        if (n > 0)
            bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

constexpr int kJpeg = kSaveFormatFirstQt, kTiff = kSaveFormatFirstQt + 1, kWebP = kSaveFormatFirstQt + 2;

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Smooth ramps of red and green: a picture in many colours that JPEG keeps
// close to, and that no writer stores by accident.
void DrawRamps(CImageBuffer& image)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            std::uint8_t* pixel = image.Row(y) + 3 * x;  // blue, green, red
            pixel[0] = 0x40;
            pixel[1] = std::uint8_t(y * 5);
            pixel[2] = std::uint8_t(x * 4);
        }
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The files a save leaves in folder besides its target: none once it ended.
QStringList Leftovers(const QString& folder)
{
    return QDir(folder).entryList({".vst*"}, QDir::Files | QDir::Hidden);
}

}  // namespace

TEST_F(EditorTest, SaveWritesTheTypeTheNameSaysAndAsksOnceBeforeJpeg)
{
    const struct {
        const char* name;
        const char* qtFormat;
        QByteArray magic;  // the file's first bytes
        bool asks;         // a lossy type: one question, and pixels near but not exact
    } cases[] = {
        {"photo.jpg", "jpeg", "\xFF\xD8\xFF", true},
        {"scan.TIFF", "tiff", "II*", false},
        {"web.webp", "webp", "RIFF", false},
    };
    for (const auto& c : cases) {
        const QString path = FilePath(c.name);
        QImage blank(64, 48, QImage::Format_RGB32);
        blank.fill(Qt::white);
        ASSERT_TRUE(blank.save(path, c.qtFormat)) << c.name;
        ASSERT_TRUE(Doc().OpenDocumentFile(path)) << c.name;
        DrawRamps(Doc().Image());
        m_answerer.messages.clear();
        m_answerer.proposedName.clear();
        for (int save = 0; save < 2; ++save) {  // asked the first time only
            Doc().SetModifiedFlag();
            ASSERT_TRUE(Doc().OnFileSave()) << c.name;
        }
        EXPECT_EQ(m_answerer.messages.size(), c.asks ? 1 : 0) << c.name;
        EXPECT_TRUE(m_answerer.proposedName.isEmpty()) << "no Save As for " << c.name;
        EXPECT_TRUE(ReadFile(path).startsWith(c.magic)) << c.name;
        EXPECT_EQ(QImageReader::imageFormat(path), c.qtFormat);
        EXPECT_EQ(Leftovers(FilePath("")), QStringList());

        const std::uint32_t drawn = Doc().Image().GetPixel(40, 30);
        ASSERT_TRUE(Doc().OpenDocumentFile(path));
        EXPECT_PRED3(Near, Doc().Image().GetPixel(40, 30), drawn, c.asks ? 6 : 0) << c.name;
    }
}

TEST_F(EditorTest, TheJpegQuestionOffersPngInsteadOrCancels)
{
    const QString jpeg = FilePath("photo.jpg");
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(jpeg, "jpeg"));
    const QByteArray before = ReadFile(jpeg);
    ASSERT_TRUE(Doc().OpenDocumentFile(jpeg));
    Doc().SetModifiedFlag();
    m_answerer.answers = {PromptAnswer::kCancel};
    EXPECT_FALSE(Doc().OnFileSave());
    EXPECT_TRUE(Doc().IsModified());

    m_answerer.answers = {PromptAnswer::kNo};  // "Save as PNG..."
    m_answerer.savePath = FilePath("photo.png");
    m_answerer.saveFormat = kSaveFormatPng;
    EXPECT_TRUE(Doc().OnFileSave());
    EXPECT_EQ(m_answerer.proposedName, FilePath("photo.png"));
    EXPECT_EQ(m_answerer.preselectedFormat, kSaveFormatPng);
    EXPECT_EQ(QImageReader::imageFormat(FilePath("photo.png")), "png");
    EXPECT_EQ(Doc().PathName(), FilePath("photo.png"));
    EXPECT_EQ(ReadFile(jpeg), before);
    EXPECT_EQ(m_answerer.messages.size(), 2);  // one question each time: Cancel and PNG
}

TEST_F(EditorTest, ANameOfNoTypeThatIsWrittenGoesThroughSaveAs)
{
    const QString odd = FilePath("picture.xyz");
    ASSERT_TRUE(Doc().Image().SaveBmp24(QFile::encodeName(odd).toStdString()));
    ASSERT_TRUE(Doc().OpenDocumentFile(odd));
    const QByteArray before = ReadFile(odd);
    DrawRamps(Doc().Image());
    Doc().SetModifiedFlag();
    EXPECT_FALSE(Doc().OnFileSave());  // the answerer cancels Save As
    EXPECT_EQ(m_answerer.proposedName, odd);
    EXPECT_EQ(ReadFile(odd), before);
    EXPECT_TRUE(Doc().IsModified());

    // Save As with a name's extension of another entry's type: the name wins.
    m_answerer.savePath = FilePath("picture.webp");
    m_answerer.saveFormat = 2;
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(QImageReader::imageFormat(FilePath("picture.webp")), "webp");
    EXPECT_EQ(Doc().SaveFormatIndex(), kWebP);
}

TEST_F(EditorTest, AQtTypeSaveThatFailsPartWayLeavesTheOldFileWhole)
{
    const QString path = FilePath("scan.tif");
    ASSERT_TRUE(QImage(64, 48, QImage::Format_RGB32).save(path, "tiff"));
    const QByteArray before = ReadFile(path);
    CImageBuffer large;
    ASSERT_TRUE(large.Create(600, 400));
    DrawRamps(large);
    std::string reason;
    EXPECT_FALSE(SaveUnderFileSizeLimit(
        [&] { return CPictureFileWriter::Write(large, path, kTiff, &reason); }, rlim_t(before.size()) + 1000));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Leftovers(FilePath("")), QStringList());
}

TEST(QtPictureWriterTest, AFormatWhosePlugInIsMissingIsRefusedNamingThePackage)
{
    QTemporaryDir folder;
    CImageBuffer image;
    ASSERT_TRUE(image.Create(4, 4));
    const CQtPictureFormat missing = {"nosuch", "NoSuch", "*.nosuch", -1, false};
    std::string reason;
    EXPECT_FALSE(CQtPictureWriter::Write(image, folder.filePath("a.nosuch"), missing, &reason));
    EXPECT_NE(reason.find("NoSuch image plug-in"), std::string::npos) << reason;
    EXPECT_NE(reason.find("qt6-image-formats-plugins"), std::string::npos) << reason;
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(SaveAsDialogTest, TheTypeBoxAndTheNamesExtensionKeepInStep)
{
    QTemporaryDir folder;
    CSaveAsDialog dialog(nullptr, folder.path(), "Untitled.BMP", kSaveFormat24Bit);
    EXPECT_EQ(dialog.directory().absolutePath(), folder.path());
    EXPECT_EQ(dialog.NameEdit()->text(), "Untitled.BMP");
    EXPECT_EQ(dialog.FormatIndex(), kSaveFormat24Bit);
    const QStringList entries = dialog.nameFilters();
    ASSERT_EQ(entries.size(), 7);  // the three bitmap entries, PNG, and Qt's JPEG, TIFF, WebP
    EXPECT_EQ(entries.mid(0, 4), (QStringList{"256 Color Bitmap (*.bmp)", "24-bit Bitmap (*.bmp)", "All Files (*)",
                                              "PNG Image (*.png)"}));
    EXPECT_EQ(entries.mid(4),
              (QStringList{"JPEG Image (*.jpg *.jpeg)", "TIFF Image (*.tif *.tiff)", "WebP Image (*.webp)"}));

    // The user picks a type: the name takes its extension, and a name typed
    // without one will get it.
    QComboBox* types = dialog.TypeBox();
    const auto choose = [types](int entry) {  // as a click on the entry does
        types->setCurrentIndex(entry - 1);
        emit types->activated(entry - 1);
        emit types->textActivated(types->currentText());
    };
    choose(kJpeg);
    EXPECT_EQ(dialog.NameEdit()->text(), "Untitled.jpg");
    EXPECT_EQ(dialog.defaultSuffix(), "jpg");
    choose(kSaveFormat256Color);
    EXPECT_EQ(dialog.NameEdit()->text(), "Untitled.bmp");
    EXPECT_EQ(CSaveAsDialog(nullptr, folder.path(), "sky.webp", kSaveFormat24Bit).FormatIndex(), kWebP);

    // The user types an extension: the type follows, the name stays as typed.
    dialog.NameEdit()->clear();
    QTest::keyClicks(dialog.NameEdit(), "moon.tiff");
    EXPECT_EQ(dialog.NameEdit()->text(), "moon.tiff");
    EXPECT_EQ(dialog.FormatIndex(), kTiff);
    EXPECT_EQ(dialog.defaultSuffix(), "tif");
    QTest::keyClicks(dialog.NameEdit(), ".bmp");  // a bitmap type keeps 256 colours only when chosen
    EXPECT_EQ(dialog.FormatIndex(), kSaveFormat24Bit);
}

TEST_F(EditorTest, SavingIntoAPipeWritesThePictureAndKeepsThePipe)
{
    // A bitmap by the core's writer, a TIFF file (which Qt's writer makes
    // by seeking back) through the same path.
    const QString reference = FilePath("reference.tif");
    ASSERT_TRUE(Doc().Image().SaveBmp24(QFile::encodeName(FilePath("reference.bmp")).toStdString()));
    ASSERT_TRUE(CPictureFileWriter::Write(Doc().Image(), reference, kTiff, nullptr));
    for (const char* name : {"pipe", "pipe.tif"}) {
        const QString pipe = FilePath(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        Doc().SetModifiedFlag();
        m_answerer.savePath = pipe;
        QByteArray piped;
        std::thread reader([&] { piped = ReadPipe(pipe); });
        EXPECT_TRUE(Doc().OnFileSaveAs()) << name;
        reader.join();
        EXPECT_EQ(piped, ReadFile(QFileInfo(pipe).suffix().isEmpty() ? FilePath("reference.bmp") : reference));
        struct stat st;
        EXPECT_TRUE(::stat(QFile::encodeName(pipe).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
        EXPECT_FALSE(Doc().IsModified());
    }
    EXPECT_TRUE(m_answerer.messages.isEmpty());
}

TEST_F(EditorTest, AFailedSaveSaysWhyOnASecondLine)
{
    const QString folder = FilePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    Doc().SetModifiedFlag();
    m_answerer.savePath = folder;
    EXPECT_FALSE(Doc().OnFileSaveAs());
    EXPECT_EQ(m_answerer.messages,
              QStringList{QDir::toNativeSeparators(folder) + " could not be saved.\n" + std::strerror(EISDIR)});
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Doc().PathName().isEmpty());
}
