#pragma once

#include <QDialog>
#include <optional>

#include "image/PixelRect.h"

class QDialogButtonBox;
class QSpinBox;

// The rectangle of a step that has no dialog of its own (a paste, a cut, a
// clear): Left, Top, Right and Bottom in image coordinates. A paste keeps
// its picture's size, so its Right and Bottom follow Left and Top. OK waits
// for a rectangle that is not empty.
class CStepRectDlg : public QDialog {
    Q_OBJECT
public:
    CStepRectDlg(const QString& title, const CPixelRect& rect, bool keepsSize, QWidget* parent = nullptr);

    CPixelRect Rect() const;
    QSpinBox* Edge(int edge) const { return m_edges[edge]; }  // 0 Left, 1 Top, 2 Right, 3 Bottom

    // The dialog, modal; the rectangle on OK when it differs from rect.
    static std::optional<CPixelRect> Run(const QString& title, const CPixelRect& rect, bool keepsSize,
                                         QWidget* parent);

private:
    void OnEdgeChanged(int edge);

    QSpinBox* m_edges[4] = {};
    QDialogButtonBox* m_pButtons = nullptr;
    QSize m_size;  // kept when m_bKeepsSize
    bool m_bKeepsSize = false;
};
