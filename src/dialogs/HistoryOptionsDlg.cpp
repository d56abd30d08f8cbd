/*
 * Builds the options page for the undo memory budget: a number field with its spin control, a note
 * giving the default, and the exchange with m_nMemory.
 */
#include "dialogs/HistoryOptionsDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "history/EditHistory.h"

CHistoryOptionsDlg::CHistoryOptionsDlg(QWidget* parent) : COptionsPage("History", parent)
{
    // The same two limits serve the spin control and the exchange at the end, so both accept the
    // same numbers.
    const int least = int(CEditHistory::kMinBudgetMiB), most = int(CEditHistory::MaxBudgetMiB());
    auto* box = new QGroupBox("Undo and Redo");
    // Must come before Control() below, which fetches the spin control made here.
    QLineEdit* memory = AddIntegerSpin(IDC_HISTORY_MEMORY, IDC_HISTORY_MEMORY_SPIN, least, most, false);
    auto* label = new QLabel("&Memory for the history (MiB):");
    label->setBuddy(memory);
    auto* grid = new QGridLayout(box);
    grid->addWidget(label, 0, 0);
    grid->addWidget(memory, 0, 1);
    grid->addWidget(Control(IDC_HISTORY_MEMORY_SPIN), 0, 2);
    auto* note = new QLabel(QString("Past this the oldest steps are let go. The default is a quarter of this "
                                    "machine's memory, at most 4096 MiB: %1 MiB.")
                                .arg(CEditHistory::DefaultBudgetMiB()));
    note->setWordWrap(true);
    grid->addWidget(note, 1, 0, 1, 4);
    // Spare width goes to the empty fourth column, not to the field.
    grid->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(box);
    page->addStretch();

    m_exchange.Unsigned(IDC_HISTORY_MEMORY, m_nMemory, least, most);
}
