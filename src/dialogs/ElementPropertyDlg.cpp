/*
 * Builds a dialog's controls from a field table and keeps four things in step: the controls, the
 * shown values in m_values, the dialog's own element and the preview. The constructor ties the
 * exchange to m_values and lays out the controls; OnInitDialog then fills them and renders.
 * Clicks, list choices and new colours only request a preview, and CElementPreviewWnd then pulls
 * the controls into the element through CopyFromDialog. m_values, m_spinFields and m_widgets share
 * the index of the field table, which is why the layout code passes indices around.
 */
#include "dialogs/ElementPropertyDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dialogs/ColorChooser.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/FieldExchange.h"
#include "dialogs/ElementPreviewWnd.h"
#include "dialogs/SpinButton.h"
#include "elements/DesignElement.h"

namespace {
constexpr int kPreviewFrameId = 1046;
constexpr int kDefaultPropertiesId = 1052;

// What the caption under the preview says about a look of scale, shown at
// size (pixels), and its tooltip.
std::pair<QString, QString> LookCaptionOf(CLookScale scale, QSize size)
{
    const QString pixels = QString("%1 \u00d7 %2").arg(size.width()).arg(size.height());
    switch (scale) {
    case CLookScale::kKeepsPixelSize:
        return {"Stars keep this size; a larger area holds more",
                "Each star keeps its size in pixels and the density counts stars per pixel: "
                "a larger rectangle holds more stars, not larger ones."};
    case CLookScale::kFixedToPicture:
        return {"Looks like this at " + pixels,
                "The pattern's detail lies on the picture's pixels: a placement of " + pixels +
                    " pixels shows detail of this size, a larger one holds more of it and a smaller one "
                    "less. The outline fits the rectangle; the pattern depends on where it lands."};
    case CLookScale::kFollowsRect:
        break;
    }
    return {"Same look at any size",
            "The whole look scales with the rectangle: a placement of any size looks like this preview, "
            "stretched to fit the rectangle."};
}

// The caption under a preview of size: in a smaller font, as wide as the
// preview and as high as the longest caption needs, so the dialog keeps its
// size whichever caption it shows.
QLabel* MakeLookCaption(QWidget* parent, QSize size)
{
    auto* caption = new QLabel(parent);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption->setFont(small);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    caption->setFixedWidth(size.width());
    int height = 0;
    // The height depends on the wrapping, so font, word wrap and width have to be set before the
    // captions are measured. Heights of 12, 24 and 36 would fix the label at 36.
    for (CLookScale scale : {CLookScale::kFollowsRect, CLookScale::kKeepsPixelSize, CLookScale::kFixedToPicture}) {
        caption->setText(LookCaptionOf(scale, size).first);
        height = std::max(height, caption->heightForWidth(size.width()));
    }
    caption->clear();
    caption->setFixedHeight(height);
    return caption;
}

// "Off, Linear, Periodic" as its items.
QStringList ChoiceItems(const char* choices)
{
    QStringList items = QString(choices).split(',');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}
}  // namespace

// Only a reference to design is kept, so it must outlive the dialog. m_values gets its full size
// before AddExchangeFields hands out references into it; resizing it later could leave the
// exchange with dangling ones. The exchange names controls by id, so it can be set up before
// BuildControls makes them.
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
    // The direct call below covers the case that DestroyWindow reports nothing; if it does report,
    // m_bGone turns the second call into a no-op.
    DestroyWindow();
    OnWindowGone();
}

void CElementPropertyDlg::OnWindowGone()
{
    if (m_bGone)
        return;
    // Set before the handler runs, so a handler that leads back here returns at once.
    m_bGone = true;
    if (m_onGone)
        m_onGone();
}

QPushButton* CElementPropertyDlg::AddDefaultsButton()
{
    auto* defaults = new QPushButton("Default properties", this);
    // Qt makes push buttons in a QDialog auto-default, which would let Enter in an edit field
    // press this one.
    defaults->setAutoDefault(false);
    AddControl(kDefaultPropertiesId, defaults);
    connect(defaults, &QPushButton::clicked, this, &CElementPropertyDlg::OnDefaultProperties);
    return defaults;
}

// A field with its own group sits in it. A check box without one heads the next field's group when
// its label equals that group's name: a check box labelled "Clouds" before a field of group
// "Clouds" returns "Clouds" with heads true. The last field has no successor to compare, hence the
// size test.
const char* CElementPropertyDlg::GroupOf(const std::vector<std::size_t>& order, std::size_t k, bool& heads) const
{
    const CElementField& field = m_design.fields[order[k]];
    heads = false;
    if (field.group || field.control != FieldControl::kCheck || k + 1 == order.size())
        return field.group;
    const char* next = m_design.fields[order[k + 1]].group;
    heads = next && std::strcmp(next, field.label) == 0;
    return heads ? next : nullptr;
}

void CElementPropertyDlg::BuildControls()
{
    auto* outer = new QGridLayout(this);
    m_pPreviewFrame = new QWidget(this);
    m_pPreviewFrame->setFixedSize(DialogUnits(m_design.previewWidth, m_design.previewHeight));
    AddControl(kPreviewFrameId, m_pPreviewFrame);
    outer->addWidget(m_pPreviewFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pLookCaption = MakeLookCaption(this, m_pPreviewFrame->minimumSize());
    outer->addWidget(m_pLookCaption, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // Controls are made in tab order.
    QPushButton* defaults = m_design.defaultsFirst ? AddDefaultsButton() : nullptr;

    // Indices are sorted and not fields, since m_values and m_widgets are addressed by table
    // index. Carried fields stay out, so GroupOf compares only neighbours that have controls.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_design.fields.size(); ++i)
        if (m_design.fields[i].control != FieldControl::kCarried)
            order.push_back(i);
    // Being stable, the sort leaves fields of equal row in table order: rows 2, 0, 0 for fields 0,
    // 1, 2 give the order 1, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return m_design.fields[a].row < m_design.fields[b].row; });
    auto* fields = new QGridLayout;
    const char* current = nullptr;  // the group being filled
    QGridLayout* boxGrid = nullptr;
    int row = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        bool heads = false;
        const char* group = GroupOf(order, k, heads);
        if (!group) {
            // An ungrouped field ends the current box, so groups A, A, none, A make two boxes.
            current = nullptr;
            AddField(*fields, row++, order[k]);
            continue;
        }
        if (!current || std::strcmp(current, group) != 0) {
            // A group headed by its check box has no caption of its own.
            auto* box = new QGroupBox(heads ? QString() : QString(group), this);
            boxGrid = new QGridLayout(box);
            fields->addWidget(box, row++, 0, 1, 3);
            current = group;
        }
        // rowCount grows with each field and with a note placed below it, so the next field lands
        // under both.
        AddField(*boxGrid, boxGrid->rowCount(), order[k]);
    }
    fields->setRowStretch(row, 1);
    outer->addLayout(fields, 0, 1, 3, 1);

    if (!defaults)
        defaults = AddDefaultsButton();
    outer->addWidget(defaults, 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    // The caption stays under the preview however tall the fields are.
    outer->setRowStretch(2, 1);
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void CElementPropertyDlg::AddField(QGridLayout& grid, int row, std::size_t index)
{
    const CElementField& field = m_design.fields[index];
    // The top-level grid has no parent widget while it is filled, because BuildControls adds it to
    // the outer layout only afterwards; its controls belong to the dialog. A group's grid reports
    // its box, which then owns them.
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    switch (field.control) {
    case FieldControl::kInteger:
        if (field.choices)
            AddList(grid, row, index);
        else
            AddEditField(grid, row, index);
        break;
    case FieldControl::kReal:
        AddEditField(grid, row, index);
        break;
    case FieldControl::kCheck: {
        auto* check = new QCheckBox(field.label, owner);
        grid.addWidget(check, row, 0, 1, 3);
        m_widgets[index] = {nullptr, check, nullptr};
        AddControl(field.controlId, check);
        // clicked fires for the user's action and not for setChecked, so filling the check box
        // from m_values requests no preview.
        connect(check, &QCheckBox::clicked, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
        break;
    }
    case FieldControl::kColor:
        AddColorButton(grid, row, index);
        break;
    case FieldControl::kCarried:
        break;
    }
    if (field.note)
        grid.addWidget(new QLabel(field.note, owner), row + 1, 0);
}

void CElementPropertyDlg::AddEditField(QGridLayout& grid, int row, std::size_t index)
{
    const CElementField& field = m_design.fields[index];
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    CFieldWidgets& widgets = m_widgets[index];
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
    // textChanged also fires for text set by code, so a step of the spin button, which writes the
    // integer here, asks for a preview too.
    if (field.control == FieldControl::kInteger)
        connect(edit, &QLineEdit::textChanged, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
}

void CElementPropertyDlg::AddList(QGridLayout& grid, int row, std::size_t index)
{
    const CElementField& field = m_design.fields[index];
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    auto* label = new QLabel(field.label, owner);
    auto* list = new QComboBox(owner);
    list->addItems(ChoiceItems(field.choices));
    label->setBuddy(list);
    grid.addWidget(label, row, 0);
    grid.addWidget(list, row, 1, 1, 2);
    m_widgets[index] = {label, list, nullptr};
    AddControl(field.controlId, list);
    connect(list, &QComboBox::activated, this, [this] { PostPreviewMessage(this, WM_PREVIEW_NOW); });
}

void CElementPropertyDlg::AddColorButton(QGridLayout& grid, int row, std::size_t index)
{
    const CElementField& field = m_design.fields[index];
    QWidget* owner = grid.parentWidget() ? grid.parentWidget() : this;
    auto* button = new QPushButton(field.label, owner);
    button->setAutoDefault(false);
    m_widgets[index] = {nullptr, button, nullptr};
    AddControl(field.controlId, button);
    connect(button, &QPushButton::clicked, this, [this, index] { OnColorButton(index); });
    if (!field.swatchId) {
        grid.addWidget(button, row, 0, 1, 3, Qt::AlignLeft);
        return;
    }
    auto* swatch = new CColorSwatch(owner);
    swatch->setFixedSize(DialogUnits(16, 12));
    grid.addWidget(button, row, 0, 1, 2);
    grid.addWidget(swatch, row, 2);
    m_widgets[index].swatch = swatch;
    AddControl(field.swatchId, swatch);
}

void CElementPropertyDlg::HideField(int controlId)
{
    for (std::size_t i = 0; i < m_design.fields.size(); ++i) {
        if (m_design.fields[i].controlId != controlId)
            continue;
        // The swatch is cast because the entries of this braced list must all have one type.
        for (QWidget* w : {m_widgets[i].label, m_widgets[i].control, m_widgets[i].spin,
                           static_cast<QWidget*>(m_widgets[i].swatch)})
            if (w)
                w->hide();
    }
}

const CShownValue& CElementPropertyDlg::ValueOf(int controlId) const
{
    for (std::size_t i = 0; i < m_design.fields.size(); ++i)
        if (m_design.fields[i].controlId == controlId)
            return m_values[i];
    throw std::out_of_range("no field has that control");
}

// A tool of another type is ignored, derived types included, because typeid compares the exact
// type; OnInitDialog then creates a new element.
void CElementPropertyDlg::StartFrom(const CDesignElement& tool)
{
    if (m_design.copyElement && typeid(tool) == m_design.elementType)
        m_pElement = m_design.copyElement(tool);
}

void CElementPropertyDlg::OnInitDialog()
{
    CPropertyDlg::OnInitDialog();
    SyncControls(true);
    // Already filled when StartFrom copied the tool. CElementPreviewWnd renders nothing without an
    // element, so it has to exist before the first preview.
    if (!m_pElement)
        m_pElement = m_design.createElement();
    if (m_pPreview)
        m_pPreview->UpdatePreview();
    ShowLookCaption();
}

void CElementPropertyDlg::ShowLookCaption()
{
    if (!m_pElement || !m_pPreview)
        return;
    const CImageBuffer& buffer = m_pPreview->Buffer();
    const auto [text, tip] = LookCaptionOf(m_pElement->LookScale(), QSize(buffer.Width(), buffer.Height()));
    m_pLookCaption->setText(text);
    m_pLookCaption->setToolTip(tip);
}

void CElementPropertyDlg::SyncControls(bool setRange)
{
    for (std::size_t i = 0; i < m_design.fields.size(); ++i) {
        const CElementField& field = m_design.fields[i];
        if (m_widgets[i].swatch)
            m_widgets[i].swatch->SetColor(m_values[i].color);
        if (!field.spinId)
            continue;
        if (field.control == FieldControl::kReal) {
            if (setRange) {
                // Real spins are set up from 0.0, while integer spins below start at the
                // parameter's minimum, cut to an int.
                m_spinFields[i].Init(field.controlId, field.spinId, 0.0, field.spinMaximum);
                m_spinFields[i].SetRangePos(*this, ShownReal(field, m_values[i]));
            } else {
                m_spinFields[i].SetPos(*this, ShownReal(field, m_values[i]));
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
    // setFixedSize set the frame's minimum size too, so this is the right size even before the
    // layout has run.
    InstallPreview(m_pPreviewFrame, NewPreviewPane(m_pPreviewFrame->minimumSize()));
}

CPreviewWnd* CElementPropertyDlg::NewPreviewPane(QSize size)
{
    return new CElementPreviewWnd(*this, size);
}

// Fills m_values only; the controls show them after UpdateData(false). The type must match,
// because the table reaches members of the derived type through pointers cast to CDesignElement,
// which are valid only for an element that has them.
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
    // On a refused commit the design decides: with keepsOnFailedCommit the element keeps every
    // parameter, otherwise it takes m_values as they stand. The caller gets false either way.
    if (committed || !m_design.keepsOnFailedCommit)
        TakeElementFields(m_design.fields, m_values, element);
    return committed;
}

void CElementPropertyDlg::OnDefaultProperties()
{
    if (!m_pElement)
        return;
    // The order matters: the element is reset first, then its defaults go to m_values and on to
    // the controls. Without UpdateData(false) the coming preview would read the old entries back
    // through CopyFromDialog and undo the reset. SyncControls then moves spins and swatches,
    // leaving the ranges alone.
    SetBuiltinDefaults();
    CopyToDialog(*m_pElement);
    UpdateData(false);
    PostPreviewMessage(this, WM_PREVIEW_NOW);
    SyncControls(false);
}

void CElementPropertyDlg::SetBuiltinDefaults()
{
    m_pElement->SetBuiltinDefaults();
}

void CElementPropertyDlg::OnColorButton(std::size_t index)
{
    // The dialog may be deleted while the chooser is open; the QPointer then turns null and no
    // member may be touched.
    QPointer<CElementPropertyDlg> alive(this);
    std::uint32_t colour = m_values[index].color;
    const bool confirmed = ChooseColor(this, colour);
    if (!alive)
        return;
    if (confirmed) {
        // Written straight to m_values, since colours take no part in the exchange; a later
        // CopyFromDialog carries it into the element.
        m_values[index].color = colour;
        if (m_widgets[index].swatch)
            m_widgets[index].swatch->SetColor(colour);
    }
    if (confirmed || m_design.previewsCancelledColor)
        PostPreviewMessage(this, WM_PREVIEW_NOW);
}
