/*
 * Holds the one look pointer, null until set, never deleting it.
 */
#include "desktop/controls/look/ControlLook.h"

namespace {
IControlLook *g_look = nullptr;
}

IControlLook *controlLook()
{
    return g_look;
}

void setControlLook(IControlLook *look)
{
    g_look = look;
}
