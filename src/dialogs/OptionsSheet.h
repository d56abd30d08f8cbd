#pragma once

#include <QDialog>

struct CAppSettings;
class CBackgroundOptionsDlg;
class CHistoryOptionsDlg;
class COptionsPage;
class CPasteOptionsDlg;
class CPreviewOptionsDlg;
class QDialogButtonBox;
class QTabWidget;

// The modal "Options" sheet: the pages "Transparent Paste", "Preview",
// "Background" and "History", the first shown first. Leaving a page or pressing OK
// commits the current page; a refusal keeps the sheet open on that page.
// No page marks itself modified, so Apply stays disabled.
class COptionsSheet : public QDialog {
    Q_OBJECT
public:
    explicit COptionsSheet(QWidget* parent);

    // The pages' fields from the settings: a delay of 0 or less shows as
    // Manual with a delay of 1.
    void LoadFrom(const CAppSettings& settings);
    // The pages' fields into the settings: each tolerance taken modulo 256,
    // Manual stored as a delay of 0.
    void StoreIn(CAppSettings& settings) const;

    QTabWidget* Tabs() const { return m_pTabs; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }
    CPasteOptionsDlg* PastePage() const { return m_pPaste; }
    CPreviewOptionsDlg* PreviewPage() const { return m_pPreview; }
    CBackgroundOptionsDlg* BackgroundPage() const { return m_pBackground; }
    CHistoryOptionsDlg* HistoryPage() const { return m_pHistory; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    COptionsPage* Page(int index) const;
    void OnCurrentChanged(int index);

    CPasteOptionsDlg* m_pPaste;
    CPreviewOptionsDlg* m_pPreview;
    CBackgroundOptionsDlg* m_pBackground;
    CHistoryOptionsDlg* m_pHistory;
    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
    int m_nCurrent = 0;           // the page that commits when left
    bool m_bReturning = false;    // going back to a page that refused to be left
};

// The Options command: the sheet on the application settings, which take its
// values when the user presses OK and stay as they were on Cancel.
void ShowOptionsSheet(QWidget* parent);
