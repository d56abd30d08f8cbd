#pragma once

#include <cstdint>

#include "dialogs/PreviewWnd.h"

class CElementPropertyDlg;

// The preview of an element dialog: renders the dialog's own element with
// the dialog's values over the background colour, and fixes the seed that
// the next placement starts from.
class CElementPreviewWnd : public CPreviewWnd {
    Q_OBJECT
public:
    CElementPreviewWnd(CElementPropertyDlg& dialog, QSize size);

    void UpdatePreview() override;

    // The millisecond clock that seeds previews; null gives back the
    // system's (milliseconds since boot, 32 bits, wrapping).
    using TickSource = std::uint32_t (*)();
    static void SetTickSource(TickSource source);
    static std::uint32_t TickCount();

private:
    CElementPropertyDlg& m_dialog;
};
