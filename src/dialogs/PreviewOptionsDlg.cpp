/*
 * Builds the preview options page: the radio pair and the delay field with its spin are made
 * first, laid out in a group box, and last bound to the two members the data exchange works on.
 */
#include "dialogs/PreviewOptionsDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "shell/AppSettings.h"

namespace {
constexpr int kDelayMin = 1, kDelayMax = CAppSettings::kMaxPreviewDelay;
}

CPreviewOptionsDlg::CPreviewOptionsDlg(QWidget* parent) : COptionsPage("Preview", parent)
{
    auto* box = new QGroupBox("Update Method");
    auto* automatic = new QRadioButton("&Automatic");
    auto* manual = new QRadioButton("&Manual");
    // The order in this list must match kAutomatic = 0 and kManual = 1, because m_nUpdateMethod
    // holds the chosen button as an index.
    AddRadioGroup(IDC_AUTOMATIC, {automatic, manual});
    QLineEdit* delay = AddIntegerSpin(IDC_DELAY, IDC_DELAY_SPIN, kDelayMin, kDelayMax, true);

    auto* grid = new QGridLayout(box);
    grid->addWidget(automatic, 0, 0, 1, 4);
    grid->addWidget(new QLabel("Delay after change:"), 1, 1);
    grid->addWidget(delay, 1, 2);
    grid->addWidget(Control(IDC_DELAY_SPIN), 1, 3);
    grid->addWidget(manual, 2, 0, 1, 4);
    grid->addWidget(new QLabel("Click in the preview window to update"), 3, 1, 1, 3);
    grid->setColumnMinimumWidth(0, DialogUnits(10, 0).width());
    grid->setColumnStretch(4, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(box);
    page->addStretch();

    m_exchange.Unsigned(IDC_DELAY, m_nDelay, kDelayMin, kDelayMax).Radio(IDC_AUTOMATIC, m_nUpdateMethod);
}
