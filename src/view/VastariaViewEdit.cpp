// The edit commands: copy, cut, clear, paste from the clipboard or a file,
// and the paste placement that follows the mouse until a click puts the
// picture down.
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include "dialogs/OptionsSheet.h"
#include "document/VastariaDoc.h"
#include "res/PasteCursor.h"
#include "shell/AppSettings.h"
#include "shell/EventLog.h"
#include "shell/PictureFileReader.h"
#include "shell/UserPrompts.h"
#include "view/ClipboardPicture.h"
#include "view/VastariaView.h"
#include "view/ViewOutlinePainter.h"

namespace {

std::string RectText(const CPixelRect& rect)
{
    return std::to_string(rect.left) + ',' + std::to_string(rect.top) + ',' + std::to_string(rect.right) + ',' +
           std::to_string(rect.bottom);
}

}  // namespace

void CVastariaView::OnEditCopy()
{
    CPixelRect rect = GetEditRect();
    // When no data can be made, Copy returns before the selection is dropped, so the user keeps
    // it.
    QMimeData* data = CClipboardPicture::MakeMimeData(m_doc.CopyRectToGlobal(rect));
    if (!data)
        return;
    // The clipboard takes ownership of data.
    QGuiApplication::clipboard()->setMimeData(data);
    CEventLog::Write("copy " + RectText(rect));
    SetSelection(CPixelRect());
}

void CVastariaView::OnEditCut()
{
    // Taken before OnEditCopy, which drops the selection: after that GetEditRect() would mean the
    // whole picture, and Cut would clear all of it.
    CPixelRect rect = GetEditRect();
    OnEditCopy();
    // The picture is cleared even when nothing reached the clipboard.
    m_selection = rect;
    // Finds its rectangle through GetEditRect(), which is why the selection was put back first.
    ClearEditRect(HistoryStepKind::kCut);
    SetSelection(CPixelRect());
}

void CVastariaView::OnEditClear()
{
    ClearEditRect(HistoryStepKind::kClear);
}

void CVastariaView::ClearEditRect(HistoryStepKind kind)
{
    CPixelRect rect = GetEditRect();
    m_doc.ClearRect(rect, kind);
    InvalidateImageRect(rect);
}

bool CVastariaView::CanPaste() const
{
    return CClipboardPicture::Offers(QGuiApplication::clipboard()->mimeData());
}

void CVastariaView::OnEditPaste()
{
    PasteMimeData(QGuiApplication::clipboard()->mimeData());
}

bool CVastariaView::PasteMimeData(const QMimeData* data)
{
    std::vector<std::uint8_t> block = CClipboardPicture::PackedBitmap(data, g_appSettings.bkgndColor);
    if (block.empty())
        return false;
    auto picture = std::make_unique<CImageBuffer>();
    if (!picture->SetFromDIB(block))
        return false;
    BeginPaste(std::move(picture));
    // Also true when BeginPaste refused the picture for its size: the data did hold one.
    return true;
}

void CVastariaView::OnPasteFile()
{
    // The setting itself is filled in, so the library folder stays in it even when the user
    // cancels.
    if (g_appSettings.pasteFilePath.empty())
        g_appSettings.pasteFilePath = m_strLibraryFolder.toStdString();
    std::optional<QString> path = ChooseOpenFile(window(), QString::fromStdString(g_appSettings.pasteFilePath));
    if (!path)
        return;
    // The folder is remembered even when its file cannot be read; a file
    // right under the root leaves the setting alone.
    qsizetype slash = path->lastIndexOf('/');
    // "/pics/a.bmp" has its last slash at 5 and gives "/pics"; "/a.bmp" has it at 0 and changes
    // nothing.
    if (slash > 0)
        g_appSettings.pasteFilePath = path->left(slash).toStdString();
    auto picture = std::make_unique<CImageBuffer>();
    // A file that cannot be read is passed over without a message.
    if (CPictureFileReader::Read(*path, g_appSettings.bkgndColor, *picture) != BmpReadResult::kOk)
        return;
    BeginPaste(std::move(picture));
}

void CVastariaView::OnOptions()
{
    ShowOptionsSheet(window());
}

void CVastariaView::BeginPaste(std::unique_ptr<CImageBuffer> picture)
{
    // A picture of exactly the document's size is accepted. A refusal leaves a paste already in
    // progress as it was.
    if (picture->Width() > m_doc.Width() || picture->Height() > m_doc.Height()) {
        ShowMessageBox(this, "The source image is larger than the current image.", PromptButtons::kOk,
                       PromptIcon::kExclamation);
        return;
    }
    // A new paste may replace one still being placed. Its outline is marked for repainting here,
    // because BeginPastePlacement empties the region.
    if (m_bPasteMode)
        viewport()->update(m_outlineRegion);
    m_pPasteImage = std::move(picture);
    BeginPastePlacement();
}

void CVastariaView::BeginPastePlacement()
{
    SetSelection(CPixelRect());
    // Comes before the paste cursor is set below, since a change of tool sets that tool's cursor.
    SelectTool(kToolSelect);
    emit StatusMessage("Hold down SHIFT when clicking left mouse button for a transparent paste.");
    // The outline starts at the top-left corner of the visible part, with
    // the pointer on its centre.
    CPixelPoint corner = ClientToImage(QPoint(0, 0));
    m_pasteRect = CPixelRect(corner.x, corner.y, corner.x + m_pPasteImage->Width(),
                             corner.y + m_pPasteImage->Height());
    QPoint centre = Mapping().ImageToClient(
        CPixelPoint{corner.x + m_pPasteImage->Width() / 2, corner.y + m_pPasteImage->Height() / 2});
    m_bPasteMode = true;
    m_outlineRegion = QRegion();
    m_lastMousePos = ClientToImage(centre);
    m_bMousePositionKnown = true;
    // Centres the rectangle on the point after its way to client pixels and back, which in a
    // reduced view can differ by rounding from the centre computed above.
    MovePasteOutline(m_lastMousePos);
    QCursor::setPos(viewport()->mapToGlobal(centre));
    // From here the viewport gets the mouse events even outside its own area, until CommitPaste
    // releases the mouse.
    viewport()->grabMouse();
    m_toolCursor = PasteCursor();
    viewport()->setCursor(*m_toolCursor);
    CEventLog::Write("paste begin " + RectText(m_pasteRect));
}

QRegion CVastariaView::PasteOutlineRegion() const
{
    // Without a painter nothing is drawn; the outline is only traced to learn which viewport area
    // it touches.
    CViewOutlinePainter recorder(nullptr, Mapping());
    recorder.Rectangle(m_pasteRect);
    return recorder.Touched();
}

void CVastariaView::MovePasteOutline(CPixelPoint image)
{
    // Moves by the distance from the present centre: a rectangle from 10 to 30 has its centre at
    // 20, so image.x 25 shifts it by 5, to 15 and 35.
    m_pasteRect.Offset(image.x - (m_pasteRect.left + m_pasteRect.right) / 2,
                       image.y - (m_pasteRect.top + m_pasteRect.bottom) / 2);
    QRegion now = PasteOutlineRegion();
    // The old area is included so that the outline disappears where it was.
    viewport()->update(m_outlineRegion.united(now));
    m_outlineRegion = now;
}

void CVastariaView::CommitPaste(bool transparent)
{
    viewport()->releaseMouse();
    CPixelRect inside;
    // A rectangle wholly outside the picture changes nothing and writes no log line, but the
    // placement still ends below.
    if (inside.Intersect(m_pasteRect, m_doc.ImageRect())) {
        m_doc.PasteImage(*m_pPasteImage, m_pasteRect, transparent, g_appSettings.transColor,
                         g_appSettings.tolerance);
        InvalidateImageRect(m_pasteRect);
        CEventLog::Write(std::string(transparent ? "paste transparent " : "paste ") + RectText(m_pasteRect));
    }
    viewport()->update(m_outlineRegion);
    m_outlineRegion = QRegion();
    m_bPasteMode = false;
    m_pPasteImage.reset();
    // Forced because Select is normally the current tool already; an unforced call would return at
    // once and leave the paste cursor showing.
    SelectTool(kToolSelect, true);
}
