#include "dialogs/PlanetDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/ColorChooser.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/DialogPosition.h"
#include "dialogs/LightingDlg.h"
#include "dialogs/PlanetPreviewWnd.h"
#include "dialogs/SpinButton.h"
#include "dialogs/SpinField.h"

namespace {
constexpr int kPreviewFrameId = 1046;
constexpr int kDefaultPropertiesId = 1052;
constexpr int kPreviewWidth = 66;  // dialog units
}  // namespace

CPlanetDlg::CPlanetDlg(QWidget* parent, const char* caption, int previewHeight) : CPropertyDlg(parent)
{
    setWindowTitle(caption);
    auto* outer = new QGridLayout(this);
    m_pPreviewFrame = new QWidget(this);
    m_pPreviewFrame->setFixedSize(DialogUnits(kPreviewWidth, previewHeight));
    AddControl(kPreviewFrameId, m_pPreviewFrame);
    outer->addWidget(m_pPreviewFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pFields = new QGridLayout;
    outer->addLayout(m_pFields, 0, 1, 2, 1);
    auto* defaults = new QPushButton("Default properties", this);
    defaults->setAutoDefault(false);
    AddControl(kDefaultPropertiesId, defaults);
    connect(defaults, &QPushButton::clicked, this, &CPlanetDlg::OnDefaultProperties);
    outer->addWidget(defaults, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

CPlanetDlg::~CPlanetDlg()
{
    DestroyWindow();
    OnWindowGone();
}

CLightingDlg* CPlanetDlg::LightingDlg() const
{
    return m_pLightingDlg.data();
}

void CPlanetDlg::OnInitDialog()
{
    CPropertyDlg::OnInitDialog();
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
    CPropertyDlg::moveEvent(event);
    KeepLightingClear();
}

void CPlanetDlg::resizeEvent(QResizeEvent* event)
{
    CPropertyDlg::resizeEvent(event);
    KeepLightingClear();
}

void CPlanetDlg::OnWindowGone()
{
    if (m_bGone)
        return;
    m_bGone = true;
    if (m_pLightingDlg && !(m_frameClosing && m_frameClosing()))
        delete m_pLightingDlg.data();
    if (m_onGone)
        m_onGone();
}

void CPlanetDlg::CreatePreview()
{
    auto* pane = new CPlanetPreviewWnd(*this, m_pPreviewFrame->minimumSize());
    InstallPreview(m_pPreviewFrame, pane);
    // The first preview, committing the controls into the model first, so
    // it shows the values the dialog opened with.
    pane->UpdatePreview();
}

void CPlanetDlg::OnDefaultProperties()
{
    if (!m_pModel)
        return;
    m_pModel->SetBuiltinDefaults();
    CopyToDialog(*m_pModel);
    UpdateData(false);
    PostPreviewMessage(this, WM_PREVIEW_NOW);
    SyncControls();
}

void CPlanetDlg::AddSpinField(QGridLayout& grid, int row, const char* label, int editId, int spinId,
                              CSpinField& field)
{
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    auto* text = new QLabel(label, owner);
    auto* edit = new QLineEdit(owner);
    edit->setFixedWidth(DialogUnits(32, 0).width());
    text->setBuddy(edit);
    auto* spin = new CSpinButton(owner);
    spin->setFixedHeight(edit->sizeHint().height());
    spin->TakeArrowKeysOf(edit);
    grid.addWidget(text, row, 0);
    grid.addWidget(edit, row, 1);
    grid.addWidget(spin, row, 2);
    AddControl(editId, edit);
    AddControl(spinId, spin);
    BindSpinField(field, edit, spin);
}

QCheckBox* CPlanetDlg::AddCheck(QGridLayout& grid, int row, const char* label, int boxId)
{
    auto* box = new QCheckBox(label, grid.parentWidget() ? grid.parentWidget() : this);
    grid.addWidget(box, row, 0, 1, 3);
    AddControl(boxId, box);
    connect(box, &QCheckBox::clicked, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
    return box;
}

CColorSwatch* CPlanetDlg::AddColorButton(QGridLayout& grid, int row, const char* label, int buttonId, int swatchId,
                                         std::uint32_t& colour)
{
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    auto* button = new QPushButton(label, owner);
    button->setAutoDefault(false);
    auto* swatch = new CColorSwatch(owner);
    swatch->setFixedSize(DialogUnits(16, 12));
    grid.addWidget(button, row, 0, 1, 2);
    grid.addWidget(swatch, row, 2);
    AddControl(buttonId, button);
    AddControl(swatchId, swatch);
    connect(button, &QPushButton::clicked, this, [this, &colour, swatch] { ChooseInto(colour, swatch); });
    return swatch;
}

void CPlanetDlg::ChooseInto(std::uint32_t& colour, CColorSwatch* swatch)
{
    QPointer<CPlanetDlg> alive(this);
    std::uint32_t chosen = colour;
    const bool confirmed = ChooseColor(this, chosen);
    if (!alive || !confirmed)
        return;
    colour = chosen;
    swatch->SetColor(colour);
    PostPreviewMessage(this, WM_PREVIEW_NOW);
}
