/*
 * Keeps a page's member fields and its widgets in step. A derived page's constructor registers its
 * controls by id and lists its fields in m_exchange; the first OnSetActive then fills the widgets,
 * and Commit reads them back with the checks. Colours stay outside the exchange: their buttons
 * work directly on the page's own fields, so there is nothing to commit for them.
 */
#include "dialogs/OptionsPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/ColorChooser.h"
#include "dialogs/ColorSwatch.h"
#include "dialogs/DialogUnits.h"
#include "dialogs/SpinButton.h"
#include "shell/UserPrompts.h"

COptionsPage::COptionsPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title) {}

void COptionsPage::OnSetActive()
{
    // A repeated activation does nothing, so text typed since the first showing is not overwritten
    // from the fields.
    if (m_bInitialized)
        return;
    m_bInitialized = true;
    OnInitDialog();
}

void COptionsPage::OnInitDialog()
{
    m_exchange.Display(*this);
    for (auto [swatch, color] : m_swatches)
        swatch->SetColor(*color);
}

bool COptionsPage::OnKillActive()
{
    std::optional<CExchangeFailure> failure = Commit();
    if (failure)
        ShowRefusal(*failure);
    return !failure;
}

std::optional<CExchangeFailure> COptionsPage::Commit()
{
    // The controls of a page never shown were not filled from its fields, so reading them back
    // would lose the values the page was given.
    if (!m_bInitialized)
        return std::nullopt;
    return m_exchange.Commit(*this);
}

void COptionsPage::ShowRefusal(const CExchangeFailure& failure)
{
    ShowMessageBox(this, QString::fromStdString(failure.message), PromptButtons::kOk, PromptIcon::kExclamation);
    // The cast gives null for an unknown id or a control that is not an edit field; the message
    // then appears without moving the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(Control(failure.controlId))) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
}

void COptionsPage::AddControl(int id, QWidget* control)
{
    m_controls.insert(id, control);
}

void COptionsPage::AddRadioGroup(int firstId, const QList<QRadioButton*>& buttons)
{
    // Button ids run on from firstId: three buttons starting at 10 take 10, 11 and 12, so those
    // ids must be free for them.
    m_radioGroups.insert(firstId, buttons);
    for (int i = 0; i < buttons.size(); ++i)
        AddControl(firstId + i, buttons[i]);
}

// Returns just the edit field; the caller fetches the spin button with Control(spinId) and must
// lay out both, as neither has a parent yet.
QLineEdit* COptionsPage::AddIntegerSpin(int editId, int spinId, int lower, int upper, bool wrap)
{
    auto* edit = new QLineEdit;
    edit->setFixedWidth(DialogUnits(32, 0).width());
    auto* spin = new CSpinButton;
    spin->SetRange(lower, upper);
    spin->SetWrap(wrap);
    spin->SetBuddyInteger(edit);
    spin->TakeArrowKeysOf(edit);
    AddControl(editId, edit);
    AddControl(spinId, spin);
    return edit;
}

QGroupBox* COptionsPage::AddColorGroup(const QString& title, int swatchId, int buttonId, const QString& buttonText,
                                       std::uint32_t& color)
{
    auto* box = new QGroupBox(title);
    auto* swatch = new CColorSwatch;
    // The swatch list and the button's handler below keep the field's address, so color must live
    // as long as the page; a local variable would not do.
    m_swatches.append({swatch, &color});
    swatch->setFixedSize(DialogUnits(40, 14));
    auto* select = new QPushButton(buttonText);
    connect(select, &QPushButton::clicked, this, [this, swatch, &color] {
        if (ChooseColor(this, color)) {
            swatch->SetColor(color);
            update();
        }
    });
    AddControl(swatchId, swatch);
    AddControl(buttonId, select);
    auto* row = new QHBoxLayout(box);
    row->addWidget(swatch);
    row->addWidget(select);
    row->addStretch();
    return box;
}

QSize COptionsPage::DialogUnits(int x, int y) const
{
    return DialogUnitsToPixels(font(), x, y);
}

std::string COptionsPage::GetFieldText(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    return edit ? edit->text().toStdString() : std::string();
}

void COptionsPage::SetFieldText(int id, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        edit->setText(QString::fromStdString(text));
}

int COptionsPage::GetRadio(int firstId)
{
    // An unknown group yields an empty list, so the result is -1, the same as for a group with
    // nothing checked.
    const QList<QRadioButton*> buttons = m_radioGroups.value(firstId);
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    return -1;
}

void COptionsPage::SetRadio(int firstId, int index)
{
    // Auto-exclusive buttons refuse to leave the group with none checked.
    for (QRadioButton* button : m_radioGroups.value(firstId)) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    const QList<QRadioButton*> buttons = m_radioGroups.value(firstId);
    // An index outside the group, such as -1, leaves every button unchecked, which GetRadio
    // reports as -1 again.
    if (index >= 0 && index < buttons.size())
        buttons[index]->setChecked(true);
}
