/*
 * Copies the rows a change is about to overwrite and blits them back to the same rectangle on
 * undo, so SaveUndo must run before the change.
 */
#include "image/UndoableImage.h"

void CUndoableImage::SaveUndo(const CPixelRect& rect, bool forBackdrop)
{
    m_pUndoImage.reset();
    CPixelRect rows = rect;
    m_image.FlipRect(rows);
    if (m_bKeepsUndo || forBackdrop)
        m_pUndoImage = m_image.CopyRect(rows);
    else
        m_image.ClipRect(rows);  // as CopyRect leaves it
    m_undoRect = rows;
}

void CUndoableImage::Undo()
{
    if (!m_pUndoImage)
        return;
    m_image.Blit(*m_pUndoImage, m_undoRect, false, 0, 0);
    m_pUndoImage.reset();
}
