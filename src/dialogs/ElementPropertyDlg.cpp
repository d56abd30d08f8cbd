#include "dialogs/ElementPropertyDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <numeric>

#include "dialogs/ColorChooser.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/SpinButton.h"
#include "elements/DesignElement.h"

namespace {
constexpr int kPreviewFrameId = 1046;
constexpr int kDefaultPropertiesId = 1052;
constexpr int kPreviewWidth = 84;  // dialog units
}  // namespace

CElementPropertyDlg::CElementPropertyDlg(QWidget* parent, const CElementDialogDesign& design)
    : CPropertyDlg(parent),
      m_design(design),
      m_values(design.fields.size()),
      m_spinFields(design.fields.size()),
      m_widgets(design.fields.size())
{
    setWindowTitle(design.caption);
    AddExchangeFields(design.fields, m_values, m_exchange);
    BuildControls();
}

CElementPropertyDlg::~CElementPropertyDlg()
{
    DestroyWindow();
    OnWindowGone();
}

void CElementPropertyDlg::OnWindowGone()
{
    if (m_bGone)
        return;
    m_bGone = true;
    if (m_onGone)
        m_onGone();
}

void CElementPropertyDlg::BuildControls()
{
    auto* outer = new QGridLayout(this);
    m_pPreviewFrame = new QWidget(this);
    m_pPreviewFrame->setFixedSize(DialogUnits(kPreviewWidth, m_design.previewHeight));
    AddControl(kPreviewFrameId, m_pPreviewFrame);
    outer->addWidget(m_pPreviewFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    // Controls are made in table row order, which makes the tab order.
    std::vector<std::size_t> order(m_design.fields.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return m_design.fields[a].row < m_design.fields[b].row; });
    auto* fields = new QGridLayout;
    QGroupBox* box = nullptr;
    QGridLayout* boxGrid = nullptr;
    int row = 0;
    for (std::size_t index : order) {
        if (m_design.fields[index].control == FieldControl::kCarried)
            continue;
        const char* group = m_design.fields[index].group;
        if (!group) {
            box = nullptr;
            AddField(*fields, row++, index);
            continue;
        }
        if (!box || box->title() != QString(group)) {
            box = new QGroupBox(group, this);
            boxGrid = new QGridLayout(box);
            fields->addWidget(box, row++, 0, 1, 3);
        }
        AddField(*boxGrid, boxGrid->rowCount(), index);
    }
    fields->setRowStretch(row, 1);
    outer->addLayout(fields, 0, 1, 2, 1);

    auto* defaults = new QPushButton("Default properties", this);
    defaults->setAutoDefault(false);
    AddControl(kDefaultPropertiesId, defaults);
    connect(defaults, &QPushButton::clicked, this, &CElementPropertyDlg::OnDefaultProperties);
    outer->addWidget(defaults, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void CElementPropertyDlg::AddField(QGridLayout& grid, int row, std::size_t index)
{
    const CElementField& field = m_design.fields[index];
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    CFieldWidgets& widgets = m_widgets[index];
    switch (field.control) {
    case FieldControl::kReal:
    case FieldControl::kInteger: {
        auto* label = new QLabel(field.label, owner);
        auto* edit = new QLineEdit(owner);
        edit->setFixedWidth(DialogUnits(32, 0).width());
        label->setBuddy(edit);
        grid.addWidget(label, row, 0);
        grid.addWidget(edit, row, 1);
        widgets = {label, edit, nullptr};
        AddControl(field.controlId, edit);
        if (field.spinId) {
            auto* spin = new CSpinButton(owner);
            spin->setFixedHeight(edit->sizeHint().height());
            spin->TakeArrowKeysOf(edit);
            grid.addWidget(spin, row, 2);
            widgets.spin = spin;
            AddControl(field.spinId, spin);
            if (field.control == FieldControl::kReal)
                BindSpinField(m_spinFields[index], edit, spin);
        }
        if (field.control == FieldControl::kInteger)
            connect(edit, &QLineEdit::textChanged, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
        break;
    }
    case FieldControl::kCheck: {
        auto* check = new QCheckBox(field.label, owner);
        grid.addWidget(check, row, 0, 1, 3);
        widgets = {nullptr, check, nullptr};
        AddControl(field.controlId, check);
        connect(check, &QCheckBox::clicked, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
        break;
    }
    case FieldControl::kColor: {
        auto* button = new QPushButton(field.label, owner);
        button->setAutoDefault(false);
        grid.addWidget(button, row, 0, 1, 3, Qt::AlignLeft);
        widgets = {nullptr, button, nullptr};
        AddControl(field.controlId, button);
        connect(button, &QPushButton::clicked, this, [this, index] { OnColorButton(index); });
        break;
    }
    case FieldControl::kCarried:
        break;
    }
}

void CElementPropertyDlg::HideField(int controlId)
{
    for (std::size_t i = 0; i < m_design.fields.size(); ++i) {
        if (m_design.fields[i].controlId != controlId)
            continue;
        for (QWidget* w : {m_widgets[i].label, m_widgets[i].control, m_widgets[i].spin})
            if (w)
                w->hide();
    }
}

void CElementPropertyDlg::OnInitDialog()
{
    CPropertyDlg::OnInitDialog();
    SyncSpinPositions(true);
    m_pElement = m_design.createElement();
    if (m_pPreview)
        m_pPreview->UpdatePreview();
}

// setRange: once after the first transfer; afterwards only the positions.
void CElementPropertyDlg::SyncSpinPositions(bool setRange)
{
    for (std::size_t i = 0; i < m_design.fields.size(); ++i) {
        const CElementField& field = m_design.fields[i];
        if (!field.spinId)
            continue;
        if (field.control == FieldControl::kReal) {
            if (setRange) {
                m_spinFields[i].Init(field.controlId, field.spinId, 0.0, field.spinMaximum);
                m_spinFields[i].SetRangePos(*this, m_values[i].real);
            } else {
                m_spinFields[i].SetPos(*this, m_values[i].real);
            }
        } else if (auto* spin = qobject_cast<CSpinButton*>(Control(field.spinId))) {
            if (setRange) {
                spin->SetRange(int(field.parameter->minimum), int(field.spinMaximum));
                spin->SetBuddyInteger(qobject_cast<QLineEdit*>(Control(field.controlId)));
            }
            spin->SetPos(m_values[i].integer);
        }
    }
}

void CElementPropertyDlg::CreatePreview()
{
    InstallPreview(m_pPreviewFrame, new CElementPreviewWnd(*this, m_pPreviewFrame->minimumSize()));
}

bool CElementPropertyDlg::CopyToDialog(const CDesignElement& element)
{
    if (typeid(element) != m_design.elementType)
        return false;
    ShowElementFields(m_design.fields, element, m_values);
    return true;
}

bool CElementPropertyDlg::CopyFromDialog(CDesignElement& element)
{
    if (typeid(element) != m_design.elementType)
        return false;
    const bool committed = UpdateData(true);
    if (committed || !m_design.keepsOnFailedCommit)
        TakeElementFields(m_design.fields, m_values, element);
    return committed;
}

void CElementPropertyDlg::OnDefaultProperties()
{
    if (!m_pElement)
        return;
    m_pElement->SetBuiltinDefaults();
    CopyToDialog(*m_pElement);
    UpdateData(false);
    PostPreviewMessage(this, WM_PREVIEW_NOW);
    SyncSpinPositions(false);
}

void CElementPropertyDlg::OnColorButton(std::size_t index)
{
    QPointer<CElementPropertyDlg> alive(this);
    std::uint32_t colour = m_values[index].color;
    const bool confirmed = ChooseColor(this, colour);
    if (!alive)
        return;
    if (confirmed)
        m_values[index].color = colour;
    PostPreviewMessage(this, WM_PREVIEW_NOW);
}
