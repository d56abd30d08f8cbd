#include "dialogs/PlanetDlg.h"

#include "dialogs/DialogPosition.h"
#include "dialogs/LightingDlg.h"
#include "dialogs/PlanetPreviewWnd.h"
#include "shell/WindowClosing.h"

CPlanetDlg::CPlanetDlg(QWidget* parent, const CElementDialogDesign& design)
    : CElementPropertyDlg(parent, design), m_pFrame(parent)
{
}

CPlanetDlg::~CPlanetDlg()
{
    // Here, while the lighting dialog's part of the going still runs.
    DestroyWindow();
    OnWindowGone();
}

CPlanetModel* CPlanetDlg::Model() const
{
    auto* planet = dynamic_cast<CPlanetElement*>(Element());
    return planet ? &planet->Model() : nullptr;
}

CLightingDlg* CPlanetDlg::LightingDlg() const
{
    return m_pLightingDlg.data();
}

void CPlanetDlg::OnInitDialog()
{
    CElementPropertyDlg::OnInitDialog();
    // Parented to the main window, as a dialog made without a parent is
    // owned by it: above it, and gone with it at the shutdown.
    m_pLightingDlg = new CLightingDlg(parentWidget());
    m_pLightingDlg->SetOwner(this);
    // Until it remembers a place of its own it stands below this dialog,
    // clear of the picture.
    const QRect frame = FrameOf(*this);
    m_pLightingDlg->move(frame.left(), frame.bottom() + 10);
    m_pLightingDlg->OnInitDialog();
    m_pLightingDlg->show();
    KeepLightingClear();
}

void CPlanetDlg::KeepLightingClear()
{
    CLightingDlg* lighting = m_pLightingDlg.data();
    if (!lighting)
        return;
    lighting->move(PlaceClearOf(FrameOf(*lighting), FrameOf(*this), ScreenAreaOf(*this)));
}

void CPlanetDlg::moveEvent(QMoveEvent* event)
{
    CElementPropertyDlg::moveEvent(event);
    KeepLightingClear();
}

void CPlanetDlg::resizeEvent(QResizeEvent* event)
{
    CElementPropertyDlg::resizeEvent(event);
    KeepLightingClear();
}

void CPlanetDlg::OnWindowGone()
{
    // Taken out at the first going, so a second leaves it alone.
    QPointer<CLightingDlg> lighting = std::exchange(m_pLightingDlg, nullptr);
    if (lighting && !IsWindowClosing(m_pFrame))
        delete lighting.data();
    CElementPropertyDlg::OnWindowGone();
}

CPreviewWnd* CPlanetDlg::NewPreviewPane(QSize size)
{
    return new CPlanetPreviewWnd(*this, size);
}

void CPlanetDlg::SetBuiltinDefaults()
{
    Model()->SetBuiltinDefaults();
}
