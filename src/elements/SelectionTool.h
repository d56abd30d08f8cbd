#pragma once

#include "elements/DesignElement.h"

// The Select tool: a dashed rectangle that becomes the selection; renders nothing.
class CSelectionTool : public CDesignElement {
public:
    CSelectionTool();
};
