#pragma once
// What cabinets and drawers share as holders of content that may also be a
// template: a template shows no children, is named by its kind and cannot
// be renamed; detaching reaches every child, the last first.
//
// Threading: the main thread only.

#include "desktop/content/ContentServices.h"
#include "desktop/objects/ZRO_BaseObject.h"

class CContentContainer : public CZRO_BaseObject, public ContentServicesMemory
{
public:
    bool isTemplate() const { return m_template; }

    bool HasChildren() const override;
    int CopyName(char *buffer, int size, int variant) const override;
    QString GetName(int variant = 0) const override;
    void OnDetach() override;
    bool CanRename() const override;

protected:
    CContentContainer(CZRO_BaseObject *parent, bool isTemplate)
        : CZRO_BaseObject(parent, true)
        , m_template(isTemplate)
    {
    }
    // Tells every child it is attached again, the last first.
    void attachChildren();

    bool m_template;
};
