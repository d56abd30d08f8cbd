#pragma once

#include <string>

// What a CSpinField may do to its dialog, by control id. The dialog window
// implements it on its edit fields and up-down controls; the tests record it.
class CSpinFieldHost {
public:
    virtual ~CSpinFieldHost() = default;

    // lower is the position at the down arrow's end, upper at the up arrow's;
    // the control keeps its position between them.
    virtual void SetSpinRange(int spinId, int lower, int upper) = 0;
    virtual void SetSpinPos(int spinId, int position) = 0;
    // Replaces the edit field's text. The field's text-change handler (the
    // spin field's OnChange) may run before this returns.
    virtual void SetFieldText(int editId, const std::string& text) = 0;
    // Starts the delayed preview.
    virtual void SchedulePreview() = 0;
};
