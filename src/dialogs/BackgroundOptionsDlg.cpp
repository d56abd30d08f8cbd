/*
 * Lays out the page as one colour group made from m_crBkgndColor, with a stretch that keeps it at
 * the top.
 */
#include "dialogs/BackgroundOptionsDlg.h"

#include <QGroupBox>
#include <QVBoxLayout>

CBackgroundOptionsDlg::CBackgroundOptionsDlg(QWidget* parent) : COptionsPage("Background", parent)
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(AddColorGroup(" Color ", IDC_BKGND_SWATCH, IDC_BKGND_SELECT, "Select...", m_crBkgndColor));
    page->addStretch();
}
