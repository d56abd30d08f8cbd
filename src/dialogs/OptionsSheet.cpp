/*
 * Edits the application settings through copies held in the pages' fields. LoadFrom fills the
 * fields before the sheet is shown, showEvent activates the first page, and a tab change commits
 * the page being left before the new one is activated. By the time OK is pressed the pages visited
 * earlier are committed, so accept needs to commit just the current one. StoreIn then runs after
 * an accepted sheet, which is why Cancel leaves the settings untouched.
 */
#include "dialogs/OptionsSheet.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/BackgroundOptionsDlg.h"
#include "dialogs/HistoryOptionsDlg.h"
#include "dialogs/PasteOptionsDlg.h"
#include "dialogs/PreviewOptionsDlg.h"
#include "shell/AppSettings.h"

COptionsSheet::COptionsSheet(QWidget* parent)
    : QDialog(parent),
      m_pPaste(new CPasteOptionsDlg),
      m_pPreview(new CPreviewOptionsDlg),
      m_pBackground(new CBackgroundOptionsDlg),
      m_pHistory(new CHistoryOptionsDlg),
      m_pTabs(new QTabWidget),
      m_pButtons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply))
{
    setWindowTitle("Options");
    for (COptionsPage* page : {static_cast<COptionsPage*>(m_pPaste), static_cast<COptionsPage*>(m_pPreview),
                               static_cast<COptionsPage*>(m_pBackground), static_cast<COptionsPage*>(m_pHistory)})
        m_pTabs->addTab(page, page->Title());
    m_pTabs->setUsesScrollButtons(false);  // the sheet is as wide as its tabs: all of them show
    m_pTabs->setCurrentIndex(0);
    m_pButtons->button(QDialogButtonBox::Apply)->setEnabled(false);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &COptionsSheet::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &COptionsSheet::reject);
    // Connected after the tabs are added: adding the first tab emits currentChanged, which would
    // activate that page before LoadFrom has set its fields and leave stale values in its
    // controls.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &COptionsSheet::OnCurrentChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pButtons);
}

COptionsPage* COptionsSheet::Page(int index) const
{
    // The cast holds because the constructor adds nothing but COptionsPage objects as tabs.
    return static_cast<COptionsPage*>(m_pTabs->widget(index));
}

void COptionsSheet::LoadFrom(const CAppSettings& settings)
{
    m_pPaste->m_crTransColor = settings.transColor;
    // The tolerance packs a byte per channel with red lowest: 0x102030 gives red 48, green 32 and
    // blue 16.
    m_pPaste->m_nRed = int(settings.tolerance & 0xFF);
    m_pPaste->m_nGreen = int((settings.tolerance >> 8) & 0xFF);
    m_pPaste->m_nBlue = int((settings.tolerance >> 16) & 0xFF);
    const bool manual = settings.previewDelay <= 0;
    m_pPreview->m_nUpdateMethod = manual ? CPreviewOptionsDlg::kManual : CPreviewOptionsDlg::kAutomatic;
    m_pPreview->m_nDelay = manual ? 1 : unsigned(settings.previewDelay);
    m_pBackground->m_crBkgndColor = settings.bkgndColor;
    m_pHistory->m_nMemory = unsigned(settings.historyMemory);
}

void COptionsSheet::StoreIn(CAppSettings& settings) const
{
    settings.transColor = m_pPaste->m_crTransColor;
    settings.tolerance = (std::uint32_t(m_pPaste->m_nRed) & 0xFF) | (std::uint32_t(m_pPaste->m_nGreen) & 0xFF) << 8 |
                         (std::uint32_t(m_pPaste->m_nBlue) & 0xFF) << 16;
    // Choosing Manual drops the delay on the page, so the next LoadFrom shows 1 rather than the
    // earlier number.
    settings.previewDelay =
        m_pPreview->m_nUpdateMethod == CPreviewOptionsDlg::kManual ? 0 : int(m_pPreview->m_nDelay);
    settings.bkgndColor = m_pBackground->m_crBkgndColor;
    settings.historyMemory = int(m_pHistory->m_nMemory);
}

void COptionsSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The initial page gets no currentChanged after the connection, so it is activated here; later
    // show events find it initialised.
    Page(m_pTabs->currentIndex())->OnSetActive();
}

void COptionsSheet::OnCurrentChanged(int index)
{
    // Setting the tab back emits currentChanged again from inside this method. Without this check
    // the refused page would be committed and its refusal shown a second time.
    if (m_bReturning)
        return;
    const int left = m_nCurrent;
    if (std::optional<CExchangeFailure> failure = Page(left)->Commit()) {
        // The tab bar has moved already: it goes back to the page that
        // refused, where the refused field then takes the focus.
        m_bReturning = true;
        m_pTabs->setCurrentIndex(left);
        m_bReturning = false;
        Page(left)->ShowRefusal(*failure);
        return;
    }
    // Moves on only after a successful commit, so m_nCurrent still names the refusing page when a
    // change is undone.
    m_nCurrent = index;
    Page(index)->OnSetActive();
}

void COptionsSheet::accept()
{
    if (Page(m_nCurrent)->OnKillActive())
        QDialog::accept();
}

void ShowOptionsSheet(QWidget* parent)
{
    COptionsSheet sheet(parent);
    sheet.LoadFrom(g_appSettings);
    if (sheet.exec() == QDialog::Accepted)
        sheet.StoreIn(g_appSettings);
}
