/*
 * Gives the Select tool its cursor and a dashed outline.
 */
#include "elements/SelectionTool.h"

#include "elements/OutlinePainter.h"

CSelectionTool::CSelectionTool()
{
    m_nCursorId = 135;
    m_nOutlinePenStyle = COutlinePainter::kDashed;
}
