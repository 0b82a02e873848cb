#pragma once
// A skin: the look of a panel's panes and tabs. Here only as the desktop
// core needs it: a named object of its kind under the Skin Manager. Its
// look records and stored record come with the skins and images subsystem;
// until then Serialize writes the base record alone.

#include "desktop/objects/ZRO_BaseObject.h"

class CZRO_Skin : public CZRO_BaseObject
{
public:
    explicit CZRO_Skin(CZRO_BaseObject *parent = nullptr);
    QString GetKindName() const override;
};
