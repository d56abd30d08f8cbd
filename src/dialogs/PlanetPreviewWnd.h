#pragma once

#include "dialogs/PreviewWnd.h"
#include "planets/SphereRenderer.h"

class CPlanetDlg;

// The preview of a planet dialog: the dialog's own model drawn by the sphere
// renderer into the pane's picture, on black, with a field of view of 45
// degrees. The pane's OpenGL context is made once, by InitBuffer, and kept
// for the pane's life, so a preview costs the render alone. Without a
// context the pane stays black.
class CPlanetPreviewWnd : public CPreviewWnd {
    Q_OBJECT
public:
    static constexpr int kFieldOfView = 45;

    CPlanetPreviewWnd(CPlanetDlg& dialog, QSize size);

    void InitBuffer() override;
    // Commits the dialog into its model, seeds the generator from the clock
    // (the seed the next placement starts from), prepares the model and
    // renders it. While a placement renders (g_bSphereBusy) the seed is
    // still taken but the picture stays as it was. The context that was
    // current before is current again afterwards.
    void UpdatePreview() override;

    bool HasContext() const { return m_bHasContext; }

private:
    CPlanetDlg& m_dialog;
    CSphereRenderer m_renderer;
    bool m_bHasContext = false;
};
