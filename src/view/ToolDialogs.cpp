#include "view/ToolDialogs.h"

QWidget* g_pToolDialog = nullptr;

QWidget* OpenPropertiesDialog(int, CDesignElement&, QWidget*)
{
    return nullptr;
}

void CopyFromDialog(QWidget*, CDesignElement&) {}
