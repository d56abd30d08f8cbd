// PNG files in the editor: Open, drag-and-drop and Paste File read them over
// the background colour; Save As "PNG Image" writes them, and so do later saves.
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <utility>

#include "EditorFixture.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "shell/AppSettings.h"
#include "view/VastariaView.h"

namespace {

// Half-transparent red at the top left, opaque blue elsewhere.
QString WriteAlphaPng(const QString& path, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 255, 255));
    image.setPixel(0, 0, qRgba(255, 0, 0, 128));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

constexpr std::uint32_t kRedOverGreen = 0x807F00;  // (255·128 + 127) / 255, (255·127 + 127) / 255

TEST_F(EditorTest, PngFilesOpenOverTheBackgroundColour)
{
    const std::uint32_t saved = std::exchange(g_appSettings.bkgndColor, 0x00FF00);  // COLORREF green
    const QString opened = WriteAlphaPng(FilePath("alpha.png"), 30, 20);
    ASSERT_TRUE(Doc().OpenDocumentFile(opened)) << m_answerer.messages.join("|").toStdString();
    EXPECT_EQ(Doc().Width(), 30);
    EXPECT_EQ(Doc().Image().GetPixel(0, 19), kRedOverGreen);  // buffer rows are bottom-up
    EXPECT_EQ(Doc().Image().GetPixel(1, 19), 0x0000FFu);
    EXPECT_EQ(Doc().PathName(), opened);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(WriteAlphaPng(FilePath("dropped.png"), 31, 20))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Frame(), &drop);
    EXPECT_EQ(Doc().Width(), 31);

    m_answerer.openPath = WriteAlphaPng(FilePath("paste.png"), 4, 4);
    View().OnPasteFile();
    EXPECT_TRUE(View().IsPasting());
    g_appSettings.bkgndColor = saved;
}

TEST_F(EditorTest, ACorruptPngIsRefusedAndThePictureStays)
{
    const QString path = WriteAlphaPng(FilePath("short.png"), 30, 20);
    QFile file(path);
    ASSERT_TRUE(file.resize(file.size() - 20));
    Doc().Image().Fill(0x010203);
    EXPECT_FALSE(Doc().OpenDocumentFile(path));
    EXPECT_EQ(Doc().Image().GetPixel(0, 0), 0x010203u);
    EXPECT_EQ(m_answerer.messages.value(0), "short.png is not a bitmap or PNG file that Vastaria can read.");
}

TEST_F(EditorTest, SaveAsPngImageWritesPngAndLaterSavesOfTheNameKeepIt)
{
    Doc().Image().Fill(0x336699);
    Doc().SetModifiedFlag();
    m_answerer.savePath = FilePath("picture");  // the entry decides, not the name
    m_answerer.saveFormat = kSaveFormatPng;
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_EQ(Doc().SaveFormatIndex(), kSaveFormatPng);
    EXPECT_EQ(QImage(FilePath("picture"), "PNG").pixel(5, 5), qRgb(0x33, 0x66, 0x99));

    // The name says no type: a plain Save asks again, with the entry kept.
    Doc().Image().Fill(0x112233);
    Doc().SetModifiedFlag();
    m_answerer.proposedName.clear();
    ASSERT_TRUE(Doc().OnFileSave());
    EXPECT_EQ(m_answerer.proposedName, FilePath("picture"));
    EXPECT_EQ(m_answerer.preselectedFormat, kSaveFormatPng);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(QImage(FilePath("picture"), "PNG").pixel(5, 5), qRgb(0x11, 0x22, 0x33));

    // A bitmap entry with a .png name still gives a PNG, never a mislabelled bitmap.
    m_answerer.savePath = FilePath("named.PNG");
    m_answerer.saveFormat = 2;
    ASSERT_TRUE(Doc().OnFileSaveAs());
    EXPECT_TRUE(QFile(FilePath("named.PNG")).open(QIODevice::ReadOnly));
    EXPECT_FALSE(QImage(FilePath("named.PNG"), "PNG").isNull());
}

}  // namespace
