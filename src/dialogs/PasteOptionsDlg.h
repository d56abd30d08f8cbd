#pragma once

#include <cstdint>

#include "dialogs/OptionsPage.h"

// The "Transparent Paste" page: the colour a transparent paste leaves out,
// shown in a sample, and the tolerance of each channel, 0 to 255, committed
// blue first.
class CPasteOptionsDlg : public COptionsPage {
    Q_OBJECT
public:
    enum : int {
        IDC_TRANS_SAMPLE = 1019,
        IDC_TRANS_SELECT = 1020,
        IDC_RED = 1021,
        IDC_RED_SPIN = 1022,
        IDC_GREEN = 1023,
        IDC_GREEN_SPIN = 1024,
        IDC_BLUE = 1025,
        IDC_BLUE_SPIN = 1026,
    };

    explicit CPasteOptionsDlg(QWidget* parent = nullptr);

    std::uint32_t m_crTransColor = 0;  // 0x00BBGGRR
    int m_nBlue = 0;
    int m_nGreen = 0;
    int m_nRed = 0;
};
