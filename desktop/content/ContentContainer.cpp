/*
 * Lets the template flag override children, name and renaming, and leaves other cases to the base
 * object.
 */
#include "desktop/content/ContentContainer.h"

#include "desktop/content/ContentText.h"

bool CContentContainer::HasChildren() const
{
    return !m_template && !children().empty();
}

int CContentContainer::CopyName(char *buffer, int size, int variant) const
{
    if (m_template)
        return copyNameText(GetKindName(), buffer, size);
    return CZRO_BaseObject::CopyName(buffer, size, variant);
}

QString CContentContainer::GetName(int variant) const
{
    return m_template ? GetKindName() : CZRO_BaseObject::GetName(variant);
}

void CContentContainer::OnDetach()
{
    // Walks the list itself, so a template's children are reached too; with three children the
    // indexes run 2, 1, 0.
    for (auto i = children().size(); i-- > 0;)
        children()[i]->OnDetach();
}

void CContentContainer::attachChildren()
{
    for (auto i = children().size(); i-- > 0;)
        children()[i]->OnAttach();
}

bool CContentContainer::CanRename() const
{
    return !m_template;
}
