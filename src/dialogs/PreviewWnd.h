#pragma once

#include <QImage>
#include <QWidget>

#include "image/ImageBuffer.h"

// The preview pane of a properties dialog: a child window of the preview
// frame's size showing its picture at 1:1. Mouse presses pass through to the
// dialog, which renders on a click into the pane.
class CPreviewWnd : public QWidget {
    Q_OBJECT
public:
    // Takes the size of size, which it keeps for its lifetime.
    CPreviewWnd(QWidget* parent, QSize size);

    // A black picture of the pane's size.
    virtual void InitBuffer();
    // Shows the picture again; renderers of a pane draw into Buffer() first.
    virtual void UpdatePreview();

    const CImageBuffer& Buffer() const { return m_buffer; }

protected:
    void paintEvent(QPaintEvent* event) override;

    CImageBuffer m_buffer;

private:
    QImage m_scratch;
};
