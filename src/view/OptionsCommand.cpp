#include "view/OptionsCommand.h"

// The sheet and its pages come with the Options dialogs; until then the
// command changes nothing.
void ShowOptionsSheet(QWidget*) {}
