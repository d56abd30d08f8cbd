#pragma once

#include <string>

// The controls of a dialog as its data exchange sees them, by control id: the
// texts of edit fields and the states of check boxes, lists and radio groups. A dialog window hands
// its own controls to CDataExchange through this; the tests hand it a table.
class CDialogControls {
public:
    virtual ~CDialogControls() = default;

    // The field's whole text, UTF-8.
    virtual std::string GetFieldText(int id) = 0;
    virtual void SetFieldText(int id, const std::string& text) = 0;
    // 0 clear, 1 checked, 2 indeterminate.
    virtual int GetCheck(int id) = 0;
    virtual void SetCheck(int id, int state) = 0;
    // The index of a drop-down list's selected item, -1 when none; an index
    // beyond the items selects none. Controls without lists have none.
    virtual int GetChoice(int /*id*/) { return -1; }
    virtual void SetChoice(int /*id*/, int /*index*/) {}
    // A radio group, named by its first button: the index of the checked
    // button, -1 when none; an index outside the group checks none. Controls
    // without radio buttons have none.
    virtual int GetRadio(int /*firstId*/) { return -1; }
    virtual void SetRadio(int /*firstId*/, int /*index*/) {}
};
