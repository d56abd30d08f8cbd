#pragma once

#include <memory>

#include "image/ImageBuffer.h"

// A picture with one level of undo: the saved copy of the region that the last
// change overwrote. The editor's document and the headless renderer both keep
// their picture in one; the editor keeps the copy only while a placement
// renders over it, then its history takes the region compressed.
class CUndoableImage {
public:
    CImageBuffer& Image() { return m_image; }
    const CImageBuffer& Image() const { return m_image; }

    // Replaces the undo copy by the region of rect (image coordinates, y from
    // the top), clipped to the picture. The copy is null when nothing of rect
    // lies inside, and while no undo copies are kept, unless a render is to
    // read it as its backdrop.
    void SaveUndo(const CPixelRect& rect, bool forBackdrop = false);
    // For a caller that never undoes (the headless renderer): from now on
    // SaveUndo copies only a backdrop, so a change over the whole picture
    // costs no second picture.
    void KeepNoUndo() { m_bKeepsUndo = false; }
    // Puts the undo copy back and discards it; nothing when there is none.
    void Undo();
    bool CanUndo() const { return m_pUndoImage != nullptr; }
    // Drops the undo copy, for a caller that will not undo and wants its
    // memory back (a large picture's copy may be as large as the picture).
    void DiscardUndo() { m_pUndoImage.reset(); }
    // Hands the undo copy over (null when there is none); the picture keeps none.
    std::unique_ptr<CImageBuffer> TakeUndo() { return std::move(m_pUndoImage); }
    // The saved region, or null; renderers take it as their backdrop.
    const CImageBuffer* UndoImage() const { return m_pUndoImage.get(); }
    // Where the undo copy goes back, in buffer rows, already clipped.
    const CPixelRect& UndoRect() const { return m_undoRect; }

private:
    CImageBuffer m_image;
    std::unique_ptr<CImageBuffer> m_pUndoImage;
    CPixelRect m_undoRect;
    bool m_bKeepsUndo = true;
};
