/*
 * Edits the global light settings through three sliders while the rest of the program stays
 * usable. The constructor builds the controls, and OnInitDialog() then loads the settings and
 * connects the sliders. From there each move goes through OnSlider(), which writes the setting and
 * posts a delayed preview request to the owner. Closing by key ends in done(), which saves the
 * position and schedules the deletion, so the dialog must be created with new.
 */
#include "dialogs/LightingDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>

#include "dialogs/DialogPosition.h"
#include "dialogs/PolarView.h"
#include "dialogs/PropertyDlg.h"
#include "dialogs/TickSlider.h"
#include "planets/LightSettings.h"

namespace {

QSlider* MakeSlider(Qt::Orientation orientation, int maximum, int tickInterval, QWidget* parent)
{
    auto* slider = new CTickSlider(orientation, parent);
    slider->setRange(0, maximum);
    slider->setTickInterval(tickInterval);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

QLabel* Label(const char* text, QWidget* parent, Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(alignment);
    return label;
}

}  // namespace

CLightingDlg::CLightingDlg(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setModal(false);
    setWindowTitle("Lighting");
    setFont(QFont("Arial", 8));
    auto* outer = new QVBoxLayout(this);
    auto* orientation = new QGroupBox(" Orientation ", this);
    auto* grid = new QGridLayout(orientation);
    grid->addWidget(Label("Polar View", orientation), 0, 0);
    m_pPolarView = new CPolarView(orientation);
    m_pPolarView->setFixedSize(96, 80);
    grid->addWidget(m_pPolarView, 1, 0);
    grid->addWidget(Label("z", orientation), 1, 1);
    grid->addWidget(Label("x", orientation), 2, 0);
    // One full turn in whole degrees; 359 is the last step because 360 would repeat 0.
    m_pOrientation = MakeSlider(Qt::Horizontal, 359, 36, orientation);
    grid->addWidget(m_pOrientation, 3, 0, 1, 2);
    // Position 0 at the top: the light is highest there.
    m_pElevation = MakeSlider(Qt::Vertical, 100, 10, orientation);
    m_pElevation->setInvertedAppearance(true);
    // Keys and wheel are reversed along with the appearance, so that Up still moves the handle up.
    m_pElevation->setInvertedControls(true);
    m_pElevation->setTickPosition(QSlider::TicksRight);
    grid->addWidget(m_pElevation, 0, 2, 3, 1);
    auto* marks = new QVBoxLayout;
    marks->addWidget(Label("+", orientation, Qt::AlignLeft | Qt::AlignTop));
    marks->addWidget(Label("0", orientation, Qt::AlignLeft | Qt::AlignVCenter));
    marks->addWidget(Label("-", orientation, Qt::AlignLeft | Qt::AlignBottom));
    grid->addLayout(marks, 0, 3, 3, 1);
    grid->addWidget(Label("y", orientation), 3, 2);
    outer->addWidget(orientation);
    auto* intensity = new QGroupBox(" Intensity ", this);
    m_pIntensity = MakeSlider(Qt::Horizontal, 100, 10, intensity);
    (new QVBoxLayout(intensity))->addWidget(m_pIntensity);
    outer->addWidget(intensity);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Saves the position when the dialog is destroyed without done(), for example together with its
// parent.
CLightingDlg::~CLightingDlg()
{
    DestroyWindow();
}

// Gives null for an id that is not a slider's, kPolarViewId included.
QSlider* CLightingDlg::Slider(int id) const
{
    switch (id) {
    case kElevationId:
        return m_pElevation;
    case kOrientationId:
        return m_pOrientation;
    case kIntensityId:
        return m_pIntensity;
    default:
        return nullptr;
    }
}

// To be called once, after construction: a second call would connect the sliders again.
void CLightingDlg::OnInitDialog()
{
    adjustSize();
    RestoreDialogPosition(*this);
    // Set before the connections, so that loading neither writes the settings back nor asks for a
    // preview. The polar view therefore needs its own SetAngle() below.
    m_pIntensity->setValue(g_lightSettings.m_nLightInten);
    m_pOrientation->setValue(g_lightSettings.m_nLightOrient);
    m_pElevation->setValue(g_lightSettings.m_nLightElevation);
    for (int id : {kIntensityId, kOrientationId, kElevationId})
        connect(Slider(id), &QSlider::valueChanged, this, [this, id](int position) { OnSlider(id, position); });
    m_pPolarView->Layout(m_pPolarView->width(), m_pPolarView->height());
    m_pPolarView->SetAngle(g_lightSettings.m_nLightOrient);
}

void CLightingDlg::OnSlider(int id, int position)
{
    switch (id) {
    case kOrientationId:
        m_pPolarView->SetAngle(position);
        g_lightSettings.m_nLightOrient = position;
        break;
    case kIntensityId:
        g_lightSettings.m_nLightInten = position;
        break;
    case kElevationId:
        g_lightSettings.m_nLightElevation = position;
        break;
    }
    // The QPointer turns null when the owner is destroyed; the setting is changed even then.
    if (m_pOwner)
        PostPreviewMessage(m_pOwner, WM_PREVIEW_LATER);
}

// The layout settles the size only now; the remembered place was pulled
// onto the screens with the size the dialog had then.
void CLightingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    KeepOnScreens(*this);
}

// The dialog has no buttons, so Enter is handled here. Escape closes it too but does not bring
// back the earlier settings, which were changed as the sliders moved.
void CLightingDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Reached from done() and again from the destructor; the flag lets the position be saved once.
void CLightingDlg::DestroyWindow()
{
    if (m_bWindowDestroyed)
        return;
    m_bWindowDestroyed = true;
    SaveDialogPosition(*this);
}

void CLightingDlg::done(int result)
{
    if (m_bWindowDestroyed)
        return;
    // Saved first, while the dialog has not yet been hidden by QDialog::done().
    DestroyWindow();
    QDialog::done(result);
    // Deferred to the event loop, because the key handler that led here is still running on this
    // object.
    deleteLater();
}
