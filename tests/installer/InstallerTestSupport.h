#pragma once
// What the installer's tests share: a volume of the drive list the tests put
// in place of the system's.

#include "platform/fs/Volumes.h"

inline pf::fs::Volume testVolume(const QString &root, pf::fs::Volume::Type type)
{
    pf::fs::Volume v;
    v.root = root;
    v.type = type;
    return v;
}
