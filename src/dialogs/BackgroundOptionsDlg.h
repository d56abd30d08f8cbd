#pragma once

#include <cstdint>

#include "dialogs/OptionsPage.h"

// The "Background" page: the colour of new pictures, cleared areas and
// previews, shown in a swatch.
class CBackgroundOptionsDlg : public COptionsPage {
    Q_OBJECT
public:
    enum : int {
        IDC_BKGND_SELECT = 1017,
        IDC_BKGND_SWATCH = 1049,
    };

    explicit CBackgroundOptionsDlg(QWidget* parent = nullptr);

    std::uint32_t m_crBkgndColor = 0;  // 0x00BBGGRR
};
