// The edit commands, the clipboard in both directions and the paste
// placement, driven through the main window's actions and the view's mouse.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>

#include "EditorFixture.h"
#include "HostilePng.h"
#include "TestHosts.h"
#include "app/MainFrame.h"
#include "app/VastariaApp.h"
#include "document/VastariaDoc.h"
#include "image/BitmapInfoHeader.h"
#include "shell/AppSettings.h"
#include "shell/CommandIds.h"
#include "view/ClipboardPicture.h"
#include "view/VastariaView.h"

namespace {

// The clipboard belongs to the process, not to a test, so its content outlives the test that set
// it; EditTest::SetUp therefore clears it.
QClipboard& Clipboard()
{
    return *QGuiApplication::clipboard();
}

// Reads four bytes, lowest first, starting at the offset. Each char passes through uint8_t because
// a signed char such as 0xFF would otherwise extend its sign over the upper bytes. The caller must
// make sure that at + 3 lies inside the array.
std::uint32_t Le32(const QByteArray& bytes, int at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

// A row of packed colours as another program's picture.
QImage RowImage(std::initializer_list<std::uint32_t> packed)
{
    QImage image(int(packed.size()), 1, QImage::Format_RGB32);
    int x = 0;
    // The colours come as 0xRRGGBB, and the alpha byte is added here to make each pixel opaque.
    for (std::uint32_t p : packed)
        image.setPixel(x++, 0, 0xFF000000u | p);
    return image;
}

QImage FilledImage(int width, int height, std::uint32_t packed)
{
    QImage image(width, height, QImage::Format_RGB32);
    // QColor::fromRgb ignores the alpha byte and gives an opaque colour. Filling with a QColor
    // lets Qt convert it to the image's format, where the integer overload would write a raw pixel
    // value.
    image.fill(QColor::fromRgb(0xFF000000u | packed));
    return image;
}

// Another program's PNG picture as the X clipboard offers it: the file's
// bytes, and an image that Qt decodes from them when it is asked for.
class CPngOffer : public QMimeData {
public:
    // Takes the encoded bytes by value and keeps them, so the offer does not depend on the
    // caller's array.
    explicit CPngOffer(QByteArray png) : m_png(std::move(png)) {}
    QStringList formats() const override { return {"image/png", "application/x-qt-image"}; }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    // QMimeData calls this from both data() and imageData(). Only a request for the Qt image type
    // runs Qt's decoder; a request for image/png hands out the encoded bytes untouched, and any
    // other type gets an invalid QVariant.
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type == "application/x-qt-image")
            return QImage::fromData(m_png, "PNG");
        return type == "image/png" ? QVariant(m_png) : QVariant();
    }

private:
    QByteArray m_png;
};

}  // namespace

// Drives edits as a user would: Trigger starts a command, Drag makes a selection, and PlacePaste
// finishes a paste that a command left pending. Snapshot, Pixel and ChangedOutside then compare
// the document with its state before the edit. Rectangles count rows from the top and exclude
// their right and bottom edges, while CImageBuffer::GetPixel counts rows from the bottom, so the
// helpers convert between the two.
class EditTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // An empty clipboard is the starting state that the test of the Paste command's enabling
        // relies on.
        Clipboard().clear();
    }

    // Opens a patterned picture small enough for the view to show whole.
    void OpenSmallPicture(int width = 100, int height = 80)
    {
        // The picture goes through a file so that the document is loaded by its normal open path
        // and has a path name of its own. A failed ASSERT here leaves only this helper, not the
        // test that called it.
        CImageBuffer picture;
        MakePattern(picture, width, height);
        QString path = FilePath("small.bmp");
        ASSERT_TRUE(picture.SaveBmp24(path.toStdString()));
        ASSERT_TRUE(Doc().OnOpenDocument(path));
    }
    // A disabled QAction ignores trigger(), so a command that is wrongly disabled shows up as a
    // missing effect in the checks that follow.
    void Trigger(int command) { Frame().Action(command)->trigger(); }
    // Moves the paste outline's centre to at and clicks there.
    void PlacePaste(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        // Needs a pending paste: without one the helper returns before the click, which would
        // otherwise act as an ordinary click in the view.
        ASSERT_TRUE(View().IsPasting());
        QTest::mouseMove(Viewport(), at);
        QTest::mouseClick(Viewport(), Qt::LeftButton, modifiers, at);
        EXPECT_FALSE(View().IsPasting());
    }
    // The picture's pixels outside rect (image coordinates) against before's.
    int ChangedOutside(const CImageBuffer& before, const CPixelRect& rect) const
    {
        // Both pictures must have the same size, since the loop takes its bounds from the document
        // only. The row of before is flipped: with a height of 80, y = 20 from the top is row 59
        // from the bottom.
        int changed = 0;
        for (int y = 0; y < Doc().Height(); ++y)
            for (int x = 0; x < Doc().Width(); ++x)
                if (!(x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom) &&
                    Pixel(x, y) != before.GetPixel(x, before.Height() - 1 - y))
                    ++changed;
        return changed;
    }
    // The packed colour at image coordinates (y from the top).
    std::uint32_t Pixel(int x, int y) const { return Doc().Image().GetPixel(x, Doc().Height() - 1 - y); }
    void Snapshot(CImageBuffer& copy) const
    {
        CPixelRect all(0, 0, Doc().Width(), Doc().Height());
        // CopyRect yields a separate picture and Swap moves it into the caller's buffer, so later
        // edits to the document do not reach the snapshot.
        copy.Swap(*Doc().Image().CopyRect(all));
    }
};

TEST_F(EditTest, CopyOffersThePackedBlockAndAPictureAndDropsTheSelection)
{
    OpenSmallPicture();
    // The drag's end point is excluded, so this selects columns 10 to 12 and rows 20 and 21, a
    // block of 3 by 2 pixels.
    Drag({10, 20}, {13, 22});
    ASSERT_EQ(View().Selection(), CPixelRect(10, 20, 13, 22));
    Trigger(ID_EDIT_COPY);
    EXPECT_TRUE(View().Selection().IsEmpty());
    const QMimeData* data = Clipboard().mimeData();
    ASSERT_TRUE(data && data->hasFormat(CClipboardPicture::kMimeType));
    QByteArray block = data->data(CClipboardPicture::kMimeType);
    // Three pixels of three bytes make 9 bytes, padded to 12 for each row.
    ASSERT_EQ(block.size(), 68);  // 40 + 2 rows of 12 + 4
    EXPECT_EQ(Le32(block, 0), 40u);
    EXPECT_EQ(Le32(block, 4), 3u);
    EXPECT_EQ(Le32(block, 8), 2u);
    // Two 16-bit fields share this word: the planes in the low half and the bits per pixel in the
    // high half.
    EXPECT_EQ(Le32(block, 12), 1u | 24u << 16);  // planes, bits per pixel
    EXPECT_EQ(Le32(block, 20), 0u);              // image size
    QImage image = qvariant_cast<QImage>(data->imageData());
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y) & 0xFFFFFF, Pixel(10 + x, 20 + y)) << x << ',' << y;
    // The block's bottom row first, blue first.
    std::uint32_t bottomLeft = Pixel(10, 21);
    // The pixels start right after the 40-byte header, so byte 40 is the blue of the bottom left
    // pixel and byte 42 its red.
    EXPECT_EQ(std::uint8_t(block[40]), bottomLeft & 0xFF);
    EXPECT_EQ(std::uint8_t(block[42]), bottomLeft >> 16);

    Trigger(ID_EDIT_COPY);  // no selection: the whole picture
    EXPECT_EQ(qvariant_cast<QImage>(Clipboard().mimeData()->imageData()).size(), QSize(100, 80));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(EditTest, PasteIsEnabledOnlyWhileTheClipboardHoldsAPicture)
{
    EXPECT_FALSE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    Clipboard().setText("not a picture");
    // A turn of the event loop lets a queued clipboard notification reach the action before its
    // state is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    Clipboard().setImage(FilledImage(4, 4, 0x123456));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    // Clearing first makes sure that Paste is enabled by the editor's own copy and not by the
    // image set above.
    Clipboard().clear();
    Trigger(ID_EDIT_COPY);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().Action(ID_EDIT_PASTE)->isEnabled());
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR, ID_PASTE_FILE, ID_OPTIONS})
        EXPECT_TRUE(Frame().Action(id)->isEnabled()) << id;
}

TEST_F(EditTest, CopyPasteAndAClickInPlaceLeaveThePictureAsItWasButModified)
{
    OpenSmallPicture();
    CImageBuffer before;
    Snapshot(before);
    Trigger(ID_EDIT_COPY);
    Trigger(ID_EDIT_PASTE);
    ASSERT_TRUE(View().IsPasting());
    EXPECT_EQ(View().PasteRect(), CPixelRect(0, 0, 100, 80));
    EXPECT_EQ(Frame().StatusMessage(),
              "Hold down SHIFT when clicking left mouse button for a transparent paste.");
    // A default cursor carries no pixmap, so a different key shows that the view has put up a
    // bitmap cursor for the paste.
    EXPECT_NE(Viewport()->cursor().pixmap().cacheKey(), QCursor().pixmap().cacheKey());
    // The click is at the centre of the 100 by 80 picture, which puts the outline's corner at 50 -
    // 50 = 0 and 40 - 40 = 0, exactly where the pixels came from.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, {50, 40});
    EXPECT_FALSE(View().IsPasting());
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
    // A paste counts as an edit even when no pixel ends up different: the document is modified and
    // the step can be undone.
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Frame().Action(ID_EDIT_UNDO)->isEnabled());
    EXPECT_EQ(View().CurrentTool(), 0);
}

// Another program's picture, pasted with and without SHIFT: the pixels
// within the tolerance of "TransColor" in every channel are left out.
TEST_F(EditTest, ShiftPasteLeavesOutThePixelsNearTheTransparentColour)
{
    OpenSmallPicture();
    // Chosen around a tolerance of 10 per channel from black: 0x0A0A0A differs by exactly 10 and
    // is still left out, while 0x0B0000 differs by 11 in red alone and is pasted. With a tolerance
    // of 0 only black itself is left out.
    const std::uint32_t row[] = {0x000000, 0x0A0A0A, 0x0B0000, 0xC86432};
    const struct {
        Qt::KeyboardModifiers modifiers;
        std::uint32_t tolerance;
        bool pasted[4];
    } cases[] = {
        {{}, 0, {true, true, true, true}},
        {Qt::ShiftModifier, 0, {false, true, true, true}},
        {Qt::ShiftModifier, 0x0A0A0A, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tolerance);
        g_appSettings.transColor = 0;
        g_appSettings.tolerance = c.tolerance;
        Clipboard().setImage(RowImage({row[0], row[1], row[2], row[3]}));
        Trigger(ID_EDIT_PASTE);
        // Taken anew for each case, because the pastes of the earlier cases stay in the document.
        CImageBuffer before;
        Snapshot(before);
        QTest::mouseMove(Viewport(), {40, 30});
        CPixelRect at = View().PasteRect();
        // The outline is centred with whole-number halves: 40 - 4 / 2 = 38 across, and 30 - 1 / 2
        // = 30 down for the single row.
        ASSERT_EQ(at, CPixelRect(38, 30, 42, 31));
        PlacePaste({40, 30}, c.modifiers);
        for (int x = 0; x < 4; ++x) {
            std::uint32_t old = before.GetPixel(at.left + x, before.Height() - 1 - at.top);
            EXPECT_EQ(Pixel(at.left + x, at.top), c.pasted[x] ? row[x] : old) << x;
        }
        EXPECT_EQ(ChangedOutside(before, at), 0);
    }
}

TEST_F(EditTest, APasteOverTheEdgesPastesTheInsideAndUndoRestoresExactlyThat)
{
    OpenSmallPicture();
    CImageBuffer before;
    Snapshot(before);
    Clipboard().setImage(FilledImage(20, 20, 0x00FF00));
    Trigger(ID_EDIT_PASTE);
    // Centred here, the 20 by 20 picture would cover 85 to 105 across and 65 to 85 down. The
    // document ends at 100 by 80, so a 15 by 15 corner is pasted.
    PlacePaste({95, 75});
    EXPECT_EQ(Pixel(85, 65), 0x00FF00u);
    EXPECT_EQ(Pixel(99, 79), 0x00FF00u);
    EXPECT_EQ(ChangedOutside(before, CPixelRect(85, 65, 100, 80)), 0);
    CImageBuffer pasted;
    Snapshot(pasted);

    // Outside the picture: nothing is pasted, and Undo still takes back the
    // paste before.
    Trigger(ID_EDIT_PASTE);
    // The outline covers 290 to 310 both ways, clear of the picture. The click still has to end
    // the paste, which PlacePaste checks.
    PlacePaste({300, 300});
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(pasted));
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
}

TEST_F(EditTest, APictureLargerThanTheDocumentsIsRefused)
{
    OpenSmallPicture();
    const struct {
        // A picture of exactly the document's size is accepted, and one more pixel in either
        // direction is enough to refuse it.
        QSize size;
        bool accepted;
    } cases[] = {{{100, 80}, true}, {{101, 80}, false}, {{100, 81}, false}};
    for (const auto& c : cases) {
        // The answerer collects messages, so those of the previous case must go before the list is
        // compared as a whole.
        m_answerer.messages.clear();
        Clipboard().setImage(FilledImage(c.size.width(), c.size.height(), 0x808080));
        Trigger(ID_EDIT_PASTE);
        EXPECT_EQ(View().IsPasting(), c.accepted) << c.size.width() << 'x' << c.size.height();
        EXPECT_EQ(m_answerer.messages, c.accepted ? QStringList()
                                                  : QStringList{"The source image is larger than the current image."});
        // Finishes the accepted paste so that the next case does not start with one pending.
        if (View().IsPasting())
            PlacePaste({50, 40});
    }
}

TEST_F(EditTest, CutClearsToTheBackgroundAndUndoRestores)
{
    OpenSmallPicture();
    // COLORREF keeps red in its low byte, while Pixel returns red in the high one, so the cleared
    // pixels are expected as 0xFF0000.
    g_appSettings.bkgndColor = 0x0000FF;  // COLORREF red
    CImageBuffer before;
    Snapshot(before);
    Drag({10, 10}, {30, 20});
    // Read before the cut, since afterwards the document holds the background here and only the
    // clipboard has the old colour.
    std::uint32_t corner = Pixel(10, 10);
    Trigger(ID_EDIT_CUT);
    EXPECT_TRUE(View().Selection().IsEmpty());
    EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
    // The last pixel inside the selection, whose right and bottom edges of 30 and 20 are excluded.
    EXPECT_EQ(Pixel(29, 19), 0xFF0000u);
    EXPECT_EQ(ChangedOutside(before, CPixelRect(10, 10, 30, 20)), 0);
    QImage cut = qvariant_cast<QImage>(Clipboard().mimeData()->imageData());
    ASSERT_EQ(cut.size(), QSize(20, 10));
    EXPECT_EQ(cut.pixel(0, 0) & 0xFFFFFF, corner);
    EXPECT_TRUE(Doc().IsModified());
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(before));
}

TEST_F(EditTest, ClearKeepsTheSelectionAndUndoTakesBackOnlyTheSecondClear)
{
    OpenSmallPicture();
    g_appSettings.bkgndColor = 0x000000;
    Drag({10, 10}, {30, 20});
    Trigger(ID_EDIT_CLEAR);
    EXPECT_EQ(View().Selection(), CPixelRect(10, 10, 30, 20));
    CImageBuffer afterFirst;
    Snapshot(afterFirst);
    // This replaces the first selection, so the second clear touches a separate area and each
    // clear can be told apart.
    Drag({50, 50}, {60, 60});
    Trigger(ID_EDIT_CLEAR);
    EXPECT_EQ(Pixel(55, 55), 0u);
    Trigger(ID_EDIT_UNDO);
    EXPECT_EQ(PictureHash(Doc().Image()), PictureHash(afterFirst));
    // The first area is still black, so the single Undo did not reach back to the first clear.
    EXPECT_EQ(Pixel(15, 15), 0u);
}

TEST_F(EditTest, TheRightButtonMenuHoldsTheEditCommandsAndStaysAwayDuringAPaste)
{
    QStringList texts;
    for (QAction* action : Frame().ContextMenu()->actions())
        texts.append(action->isSeparator() ? QString("-") : action->text());
    // Only the first ten entries are compared; whatever follows them in the menu is left open.
    EXPECT_EQ(texts.mid(0, 10),
              (QStringList{"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "-", "C&lear", "-", "&Select"}));

    Clipboard().setImage(FilledImage(8, 8, 0xFFFFFF));
    Trigger(ID_EDIT_PASTE);
    // The press must neither open the menu nor end the paste. The same press after the paste is
    // placed does open it, which shows that the pending paste was what held it back.
    QTest::mousePress(Viewport(), Qt::RightButton, {}, {60, 60});
    EXPECT_FALSE(Frame().ContextMenu()->isVisible());
    EXPECT_TRUE(View().IsPasting());
    PlacePaste({60, 60});
    QTest::mousePress(Viewport(), Qt::RightButton, {}, {60, 60});
    EXPECT_TRUE(Frame().ContextMenu()->isVisible());
    // An open popup menu takes the application's mouse input, so it is closed before the test
    // ends.
    Frame().ContextMenu()->hide();
}

TEST_F(EditTest, PasteFileStartsInTheLibraryAndRemembersTheFolderOfTheFileChosen)
{
    // With no folder remembered, the dialog is expected to start in the library.
    g_appSettings.pasteFilePath.clear();
    QString library = View().LibraryFolder();
    ASSERT_TRUE(QFile::exists(library + "/Star.bmp")) << library.toStdString();
    m_answerer.openPath = library + "/Star.bmp";
    Trigger(ID_PASTE_FILE);
    EXPECT_EQ(m_answerer.openFolders, QStringList{library});
    ASSERT_TRUE(View().IsPasting());
    EXPECT_EQ(View().PasteRect().Width(), 48);
    PlacePaste({100, 100});

    // A file that cannot be read is ignored, but its folder is remembered.
    QDir(FilePath("")).mkdir("pics");
    // The folder exists but the file does not, so the read fails while the folder is still valid
    // to remember.
    m_answerer.openPath = FilePath("pics/missing.bmp");
    Trigger(ID_PASTE_FILE);
    EXPECT_FALSE(View().IsPasting());
    EXPECT_TRUE(m_answerer.messages.isEmpty());
    // The answerer now has no path to give, so this third request serves only to record the folder
    // in which the dialog starts.
    m_answerer.openPath.reset();
    Trigger(ID_PASTE_FILE);
    // Index 2 is the third request. value() returns an empty string when there are fewer entries,
    // so a missing request fails the comparison and does not read past the list.
    EXPECT_EQ(m_answerer.openFolders.value(2), FilePath("pics"));
    EXPECT_EQ(g_appSettings.pasteFilePath, FilePath("pics").toStdString());
}

TEST_F(EditTest, EveryPictureOfTheLibraryPastes)
{
    const QStringList files = QDir(View().LibraryFolder()).entryList({"*.bmp"});
    // Guards against an empty or wrong folder, with which the loop below would check nothing and
    // still pass.
    EXPECT_GE(files.size(), 3);
    for (const QString& name : files) {
        m_answerer.openPath = View().LibraryFolder() + '/' + name;
        Trigger(ID_PASTE_FILE);
        EXPECT_TRUE(View().IsPasting()) << name.toStdString();
        if (View().IsPasting())
            PlacePaste({200, 200});
    }
}

// Another program's PNG picture is read by the editor's own PNG reader, not
// Qt's: a header that claims more than its bytes can hold is refused at no cost.
TEST_F(EditTest, APastedPngIsReadWithinTheLimitsOfTheEditorsReader)
{
    OpenSmallPicture();
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && FilledImage(6, 4, 0x336699).save(&buffer, "PNG"));
    CPngOffer good(png);
    // The offer goes straight to the view, because QClipboard::setMimeData would take ownership of
    // it and it lives on the stack.
    ASSERT_TRUE(View().PasteMimeData(&good));
    EXPECT_EQ(View().PasteRect().Width(), 6);
    PlacePaste({50, 40});
    // Centred at (50, 40), the 6 by 4 picture covers 47 to 53 across and 38 to 42 down, so this
    // pixel lies inside it.
    EXPECT_EQ(Pixel(50, 40), 0x336699u);
    for (const HostilePng& hostile : HostilePng::All()) {
        SCOPED_TRACE(hostile.name);
        CPngOffer data(QByteArray(reinterpret_cast<const char*>(hostile.bytes.data()), qsizetype(hostile.bytes.size())));
        // Read after the offer has been built, so the copy of the encoded bytes is not counted in
        // the rise, which must stay below 32 << 20, or 33,554,432.
        const long before = HostilePng::PeakMemory();
        EXPECT_FALSE(View().PasteMimeData(&data));
        EXPECT_LT(HostilePng::PeakMemory() - before, 32L << 20);
        EXPECT_FALSE(View().IsPasting());
    }
}

TEST_F(EditTest, APictureDroppedWithoutAFilePastes)
{
    OpenSmallPicture();
    QMimeData data;
    data.setImageData(FilledImage(6, 4, 0x336699));
    // The handler is a protected member, and the using declaration in the local struct makes it
    // nameable here. The resulting pointer still belongs to the inherited class, so it can be
    // applied to the real frame without a cast, and no CDropTarget is ever created.
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
    // Qt delivers a drop only to the target of a drag the window system
    // began, so the handler is called directly.
    struct CDropTarget : CMainFrame {
        using CMainFrame::dropEvent;
    };
    (Frame().*&CDropTarget::dropEvent)(&drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(View().IsPasting());
    EXPECT_EQ(View().PasteRect().Width(), 6);
    PlacePaste({50, 40});
    EXPECT_EQ(Pixel(50, 40), 0x336699u);
    // The drop started a paste into the open document and did not replace it, so its path is still
    // that of the small picture.
    EXPECT_EQ(Doc().PathName(), QFileInfo(FilePath("small.bmp")).absoluteFilePath());
}
