// The property dialogs' controls by id: what the data exchange and the spin
// fields read and write, the commit's refusals, and the focus kept across a
// preview render.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/DialogUnits.h"
#include "dialogs/PropertyDlg.h"
#include "dialogs/SpinButton.h"
#include "dialogs/SpinField.h"
#include "shell/UserPrompts.h"

void CPropertyDlg::AddControl(int id, QWidget* control)
{
    // The map does not own the control, and adding an id again replaces its entry.
    m_controls.insert(id, control);
}

std::string CPropertyDlg::GetFieldText(int id)
{
    // qobject_cast passes null through, so an unknown id and a control of another type both read
    // as empty text.
    auto* edit = qobject_cast<QLineEdit*>(Control(id));
    return edit ? edit->text().toStdString() : std::string();
}

void CPropertyDlg::SetFieldText(int id, const std::string& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Control(id)))
        edit->setText(QString::fromStdString(text));
}

int CPropertyDlg::GetCheck(int id)
{
    auto* box = qobject_cast<QCheckBox*>(Control(id));
    if (!box)
        return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CPropertyDlg::SetCheck(int id, int state)
{
    if (auto* box = qobject_cast<QCheckBox*>(Control(id))) {
        // State 0 or 1 makes the box two-state again, so that clicks cannot bring it to the
        // partial state.
        box->setTristate(state == 2);
        box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

int CPropertyDlg::GetChoice(int id)
{
    auto* list = qobject_cast<QComboBox*>(Control(id));
    return list ? list->currentIndex() : -1;
}

void CPropertyDlg::SetChoice(int id, int index)
{
    // An index outside the list clears the selection: 5 in a list of three becomes -1, which
    // GetChoice then reports.
    if (auto* list = qobject_cast<QComboBox*>(Control(id)))
        list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void CPropertyDlg::SetSpinRange(int spinId, int lower, int upper)
{
    if (auto* spin = qobject_cast<CSpinButton*>(Control(spinId)))
        spin->SetRange(lower, upper);
}

void CPropertyDlg::SetSpinPos(int spinId, int position)
{
    // SetPos clamps to the range in force, so the range has to be set first: 500 against the
    // spin's initial 0 to 100 would end as 100.
    if (auto* spin = qobject_cast<CSpinButton*>(Control(spinId)))
        spin->SetPos(position);
}

void CPropertyDlg::BindSpinField(CSpinField& field, QLineEdit* edit, CSpinButton* spin)
{
    // textChanged fires for setText as well as for typing, so field also hears of text written by
    // SetFieldText or by the spin. The lambdas hold field by reference; it must outlive these
    // connections.
    connect(edit, &QLineEdit::textChanged, this,
            [this, &field](const QString& text) { field.OnChange(*this, text.toStdString()); });
    connect(spin, &CSpinButton::DeltaPos, this,
            [this, &field](int position, int delta) { field.OnDeltaPos(*this, position, delta); });
}

QSize CPropertyDlg::DialogUnits(int x, int y) const
{
    return DialogUnitsToPixels(font(), x, y);
}

bool CPropertyDlg::UpdateData(bool save)
{
    if (!save) {
        m_exchange.Display(*this);
        return true;
    }
    std::optional<CExchangeFailure> failure = m_exchange.Commit(*this);
    if (!failure)
        return true;
    ShowMessageBox(this, QString::fromStdString(failure->message), PromptButtons::kOk, PromptIcon::kExclamation);
    if (auto* edit = qobject_cast<QLineEdit*>(Control(failure->controlId))) {
        if (isEnabled()) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        } else {
            // Disabled for a preview: the focus goes there once input is back.
            m_pRefocus = edit;
            // Start 0 with the full length makes SetInputEnabled(true) select the whole text, as
            // selectAll does above.
            m_nRefocusStart = 0;
            m_nRefocusLength = int(edit->text().size());
            m_nRefocusCursor = m_nRefocusLength;
        }
    }
    return false;
}

void CPropertyDlg::SetInputEnabled(bool enabled)
{
    if (!enabled) {
        // Focus and selection are recorded before the dialog is disabled, because disabling takes
        // the focus away from the field.
        m_pRefocus = focusWidget();
        m_nRefocusStart = -1;
        if (auto* edit = qobject_cast<QLineEdit*>(m_pRefocus.data())) {
            m_nRefocusStart = edit->selectionStart();
            m_nRefocusLength = int(edit->selectedText().size());
            m_nRefocusCursor = edit->cursorPosition();
        }
        setEnabled(false);
        return;
    }
    // Enabling comes before setFocus, since a disabled widget cannot take the focus.
    setEnabled(true);
    // Null when nothing had the focus, or when the field was deleted during the render.
    if (!m_pRefocus)
        return;
    m_pRefocus->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(m_pRefocus.data())) {
        if (m_nRefocusStart >= 0 && m_nRefocusLength > 0)
            edit->setSelection(m_nRefocusStart, m_nRefocusLength);
        else
            edit->setCursorPosition(m_nRefocusCursor);
    }
    // Forgotten once used, so that another enabling call does not pull the focus back here.
    m_pRefocus = nullptr;
}
