#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "elements/DesignElement.h"
#include "history/HistoryStep.h"
#include "tools/ToolSet.h"
#include "image/PixelRect.h"
#include "view/ReducedPicture.h"
#include "view/ViewMapping.h"

class CImageBuffer;
class CVastariaDoc;
class QMenu;
class QMimeData;

// The view of the picture, zoomed from 1/16 to 16 (1:1 at first), in a
// scrolling area. It owns one prototype
// element per design tool, knows the current tool, keeps the selection, draws
// the outline that follows a drag in inverted colours, and at the end of a
// drag places the element into the document's picture.
//
// Coordinates: client points are viewport pixels; image coordinates are
// picture pixels (x from the left, y from the top of the picture). Mapping()
// turns one into the other; every point and rectangle the view keeps is in
// image coordinates, whatever the zoom.
class CVastariaView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVastariaView(CVastariaDoc& doc, QWidget* parent = nullptr);
    ~CVastariaView() override;

    // Makes the prototypes in tool order and loads their defaults, then the
    // planets' sun. False, after a message, when the sun cannot be made.
    bool OnCreate();
    // Saves every prototype's defaults (at exit).
    void SaveToolDefaults();

    void SelectTool(int tool, bool force = false);
    void CloseToolDialog();
    void ResetToSelectTool();
    int CurrentTool() const { return m_nCurrentTool; }
    // The prototype of a tool, or null for a tool this build lacks.
    CDesignElement* Tool(int tool) const;

    // The selection if there is one, else the whole picture.
    CPixelRect GetEditRect() const;
    const CPixelRect& Selection() const { return m_selection; }
    void SetSelection(const CPixelRect& rect);
    CPixelPoint GetMousePosition() const { return m_lastMousePos; }
    // False until the mouse moves over the view, at start and after each new
    // picture: the last position belongs to the picture before.
    bool HasMousePosition() const { return m_bMousePositionKnown; }
    CPixelRect GetDragRect() const { return m_dragRect; }
    bool IsDragging() const { return m_bDragging; }
    QPoint ScrollPosition() const;

    CPixelPoint ClientToImage(QPoint client) const;
    // The zoom and scroll position in force now.
    CViewMapping Mapping() const;
    // The picture changed inside rect: the reduced copy follows, and the
    // client area showing rect is repainted.
    void InvalidateImageRect(const CPixelRect& rect);

    // Client pixels per picture pixel.
    double Zoom() const { return m_dZoom; }
    // Sets the zoom (clamped to the limits), keeping the picture point under
    // the client point anchor where it is.
    void SetZoom(double zoom, QPoint anchor);
    // The View menu's zoom commands, about the viewport's centre.
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    // The largest zoom at which the whole picture fits the client area.
    void ZoomToFit();
    // The document replaced its picture: new scroll sizes, a repaint, and the
    // main window fitted to the picture where that is sensible.
    void OnUpdate();
    // The right-button menu; owned by the caller.
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    // Undo the document's last change, or Redo the last undone one, and
    // repaint what changed.
    // The properties dialog of the design's placement id in change mode,
    // and on OK the change; false when it was not changed (no such
    // placement, cancelled, refused).
    bool ChangePlacement(std::uint64_t id);
    void OnEditUndo();
    void OnEditRedo();

    // The edit commands act on GetEditRect(). Copy and Cut end with no
    // selection; Clear keeps it.
    void OnEditCopy();
    void OnEditCut();
    void OnEditClear();
    // Paste takes the clipboard's picture into the paste placement.
    void OnEditPaste();
    bool CanPaste() const;
    // Asks for a picture file, starting in "PasteFilePath" (the Library
    // folder when that is empty), and places it like a paste.
    void OnPasteFile();
    void OnOptions();
    // Places a picture of mime data (the clipboard's, or one dropped on the
    // window) like Paste; false when data holds no picture.
    bool PasteMimeData(const QMimeData* data);
    // Places picture like a paste, or refuses it with a message when it is
    // larger than the document's picture.
    void BeginPaste(std::unique_ptr<CImageBuffer> picture);
    bool IsPasting() const { return m_bPasteMode; }
    // Where the pasted picture would land, image coordinates.
    const CPixelRect& PasteRect() const { return m_pasteRect; }
    // Where Paste File starts when "PasteFilePath" is empty.
    void SetLibraryFolder(const QString& folder) { m_strLibraryFolder = folder; }
    const QString& LibraryFolder() const { return m_strLibraryFolder; }

signals:
    // The mouse position or the drag rectangle changed.
    void StatusChanged();
    // The current tool changed.
    void ToolChanged(int tool);
    // The main window should be resized so that the client area shows size.
    void FitRequested(QSize size);
    // A text for the status bar's message pane.
    void StatusMessage(const QString& text);
    // The zoom changed (also back to 1:1 for a new picture).
    void ZoomChanged(double zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // With the Select tool, a placement's properties dialog in change mode.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void RepaintChange(const CPixelRect& changed);
    void ClearEditRect(HistoryStepKind kind);
    void OnLButtonDown(QPoint client);
    void OnMouseMove(QPoint client);
    void OnLButtonUp(QPoint client);
    void StarFieldClick();
    // The dialog of the placement at image, and its change.
    void ChangePlacementAt(CPixelPoint image);
    void PlaceElement(const CPixelRect& rect);
    void AutoScroll(QPoint client, CPixelPoint image);
    void BeginPastePlacement();
    // Centres the paste rectangle on image and repaints where the outline
    // was and where it is now.
    void MovePasteOutline(CPixelPoint image);
    void CommitPaste(bool transparent);
    QRegion PasteOutlineRegion() const;
    // Moves the drag's end to the last mouse position and repaints where the
    // outline was and where it is now; returns the normalised rectangle.
    CPixelRect MoveRubberBand();
    QRegion OutlineRegion(const CPixelRect& rect) const;
    // Where the outline of the drag or the paste lies on screen now.
    void RecordOutlineRegion();
    // Repaints the client area showing rect (image coordinates) without
    // the picture having changed.
    void RepaintImageRect(const CPixelRect& rect);
    void DrawPicture(QPainter& painter, const QRect& client);
    void DrawZoomedPicture(QPainter& painter, const QRect& client);
    void DrawSelectionFrame(QPainter& painter);
    QSize ContentSize() const;
    QSize PageSize() const;
    void UpdateScrollBars();

    CVastariaDoc& m_doc;
    bool m_bDragging = false;
    std::vector<CPixelPoint> m_dragPoints;
    CPixelRect m_selection;
    std::optional<QCursor> m_toolCursor;
    int m_nCurrentTool = kToolSelect;
    std::array<std::unique_ptr<CDesignElement>, kToolCount> m_tools;
    CPixelPoint m_lastMousePos;
    bool m_bMousePositionKnown = false;
    CPixelRect m_dragRect;
    QRegion m_outlineRegion;  // viewport area of the outline on screen
    QImage m_scratch;         // the rows of one paint, top-down
    double m_dZoom = 1;
    CReducedPicture m_reduced;  // for zooms of 1/2 and below
    QImage m_zoomScratch;       // the client pixels of one zoomed paint
    int m_nWheelDelta = 0;      // Ctrl+wheel turns not yet a whole step
    QMenu* m_pContextMenu = nullptr;
    bool m_bPasteMode = false;
    std::unique_ptr<CImageBuffer> m_pPasteImage;
    CPixelRect m_pasteRect;
    QString m_strLibraryFolder;
};
