#pragma once
// A filter. Here as the content's templates need it: an object of its kind
// (or its template kind) whose record is the base record; its settings and
// pages come with the filters subsystem.

#include "desktop/objects/ZRO_BaseObject.h"

class CZRO_Filter : public CZRO_BaseObject
{
public:
    explicit CZRO_Filter(CZRO_BaseObject *parent = nullptr, bool isTemplate = false);
    QString GetKindName() const override;
    bool isTemplate() const { return m_template; }

private:
    bool m_template;
};
