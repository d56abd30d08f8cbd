#pragma once

#include "dialogs/OptionsPage.h"

// The "History" page: how much memory the steps of Undo and Redo may hold
// before the oldest are let go, in MiB, from 16 to the machine's memory.
class CHistoryOptionsDlg : public COptionsPage {
    Q_OBJECT
public:
    enum : int {
        IDC_HISTORY_MEMORY = 1060,
        IDC_HISTORY_MEMORY_SPIN = 1061,
    };

    explicit CHistoryOptionsDlg(QWidget* parent = nullptr);

    unsigned m_nMemory = 0;  // MiB
};
