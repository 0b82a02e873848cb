#pragma once
// The Template Manager: the templates new objects are made from. Here as the
// desktop core needs it (attaching, clearing); the built-in templates and the
// stored record come with the content subsystem, so Serialize stores nothing
// yet.
//
// Threading: the main thread only.

#include "desktop/objects/ZRO_BaseObject.h"

class CProgressSink;

class CZRO_TemplateManager : public CZRO_BaseObject
{
public:
    CZRO_TemplateManager();
    ~CZRO_TemplateManager() override;

    // Nothing of the record is known to the desktop core yet.
    void Serialize(pf::Archive &ar) override;

    bool Attach(CZRO_BaseObject *parent, CZRO_BaseObject *desktopManager);
    void Clear(CProgressSink *progress);
};
