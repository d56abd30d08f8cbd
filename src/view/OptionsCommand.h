#pragma once

class QWidget;

// The Options command: shows the Options sheet over parent, modally, and on
// OK writes its values into g_appSettings, where the next clear, paste, new
// picture and preview take them from.
void ShowOptionsSheet(QWidget* parent);
