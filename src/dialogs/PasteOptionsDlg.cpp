/*
 * Builds the transparent paste page from the base class's helpers: a colour group bound to
 * m_crTransColor and three spin fields for the channel tolerances. The constructor creates and
 * lays out the controls, then lists the tolerances in m_exchange, through which the base shows and
 * commits them. The colour is not listed there, since its button changes the field directly.
 */
#include "dialogs/PasteOptionsDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shared by the spin buttons and the commit check, so the arrows cannot reach a value that the
// commit refuses. It is also the most that one byte of the packed tolerance holds.
constexpr int kToleranceMax = 255;
}

CPasteOptionsDlg::CPasteOptionsDlg(QWidget* parent) : COptionsPage("Transparent Paste", parent)
{
    QGroupBox* colorBox = AddColorGroup(" Transparent Color ", IDC_TRANS_SAMPLE, IDC_TRANS_SELECT, "&Select...",
                                        m_crTransColor);

    auto* toleranceBox = new QGroupBox(" Tolerance ");
    auto* grid = new QGridLayout(toleranceBox);
    auto* explanation = new QLabel("Treat color as transparent if  Red,  Green,  and Blue components are within the "
                                   "following of 'Transparent Color':");
    explanation->setWordWrap(true);
    grid->addWidget(explanation, 0, 0, 1, 4);
    struct CChannel {
        const char* label;
        int editId, spinId;
    };
    const CChannel channels[] = {{"&Red:", IDC_RED, IDC_RED_SPIN},
                                 {"&Green:", IDC_GREEN, IDC_GREEN_SPIN},
                                 {"&Blue:", IDC_BLUE, IDC_BLUE_SPIN}};
    // Row 0 is taken by the explanation, which spans all four columns.
    int row = 1;
    for (const CChannel& channel : channels) {
        QLineEdit* edit = AddIntegerSpin(channel.editId, channel.spinId, 0, kToleranceMax, false);
        auto* label = new QLabel(channel.label);
        // The buddy makes the label's mnemonic, such as Alt+R for red, move the focus to the edit
        // field.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(Control(channel.spinId), row, 2);
        ++row;
    }
    grid->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(colorBox);
    page->addWidget(toleranceBox);
    page->addStretch();

    m_exchange.Int(IDC_BLUE, m_nBlue, 0, kToleranceMax)
        .Int(IDC_GREEN, m_nGreen, 0, kToleranceMax)
        .Int(IDC_RED, m_nRed, 0, kToleranceMax);
}
