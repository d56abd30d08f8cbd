#pragma once

#include "dialogs/OptionsPage.h"

// The "Preview" page: whether the property dialogs' previews follow each
// change after a delay of 1 to 10 seconds or render only on a click. The
// delay is committed and checked in either mode.
class CPreviewOptionsDlg : public COptionsPage {
    Q_OBJECT
public:
    enum : int {
        IDC_AUTOMATIC = 1031,
        IDC_MANUAL = 1032,
        IDC_DELAY = 1034,
        IDC_DELAY_SPIN = 1035,
    };
    enum : int { kAutomatic = 0, kManual = 1 };

    explicit CPreviewOptionsDlg(QWidget* parent = nullptr);

    unsigned m_nDelay = 0;       // seconds
    int m_nUpdateMethod = -1;    // kAutomatic or kManual; -1 none
};
