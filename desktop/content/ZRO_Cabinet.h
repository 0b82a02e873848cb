#pragma once
// A cabinet: the top level of the user's content (drawers and sections
// below it). Here only as the desktop core needs it: an object of its kind
// under the Duzeved Oruzoza, stored in a stream of its own. Its drawers,
// pages and stored record come with the content subsystem; until then
// Serialize writes the base record alone.

#include "desktop/objects/ZRO_BaseObject.h"

class CZRO_Cabinet : public CZRO_BaseObject
{
public:
    explicit CZRO_Cabinet(CZRO_BaseObject *parent = nullptr);
    QString GetKindName() const override;
};
