#pragma once

// Command ids of the menus, the toolbar, the accelerators and the view's
// right-button menu. The ids are the program's own numbering, kept stable so
// that every place that sends a command names it the same way.
enum CommandId {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_SAVE_AS = 57604,
    ID_FILE_EXPORT_RECIPE = 32801,
    ID_FILE_SAVE_PROJECT = 32802,
    ID_FILE_SAVE_PROJECT_AS = 32803,
    ID_FILE_EXPORT_AT_SIZE = 32804,
    ID_FILE_MRU_FILE1 = 57616,
    ID_APP_EXIT = 57665,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_PASTE_FILE = 32785,
    ID_OPTIONS = 32787,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_VIEW_ZOOM_IN = 32810,
    ID_VIEW_ZOOM_OUT = 32811,
    ID_VIEW_ZOOM_ACTUAL = 32812,
    ID_VIEW_ZOOM_FIT = 32813,
    ID_VIEW_HISTORY = 32814,
    ID_HELP_CONTENTS = 32798,
    ID_APP_ABOUT = 57664,
    ID_TOOL_SELECT = 32777,
    ID_TOOL_STARFIELD = 32772,
    ID_TOOL_CLUSTER = 32773,
    ID_TOOL_NEBULA = 32774,
    ID_TOOL_STAR = 32781,
    ID_TOOL_GAS = 32786,
    ID_TOOL_VORTEX = 32788,
    ID_TOOL_LENSFLARE = 32791,
    ID_TOOL_VENUS = 32792,
    ID_TOOL_MOON = 32793,
    ID_TOOL_EARTH = 32794,
};

// Status-bar pane indicators.
enum IndicatorId {
    ID_INDICATOR_SIZE = 34000,
    ID_INDICATOR_POSITION = 34001,
    ID_INDICATOR_DRAG = 34002,
    ID_INDICATOR_ZOOM = 34003,
};
