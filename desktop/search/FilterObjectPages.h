#pragma once
// The property pages of a filter or a filter group.

#include <memory>

class CCtrlTab2DDlg;
class CZRO_BaseObject;

// Moving from one object to the next of its kind, the pages stay in the
// dialog and show the new one; otherwise the factory makes them.
template <class Object, class Pages, class Factory>
void takeOverOrMakePages(Object *self, std::unique_ptr<Pages> Object::*pages, CZRO_BaseObject *previous,
    CCtrlTab2DDlg *dialog, const Factory &factory)
{
    if (auto *before = dynamic_cast<Object *>(previous); before && before != self && before->*pages) {
        self->*pages = std::move(before->*pages);
        before->ReleasePropertyPages(dialog, true);
        (self->*pages)->refresh(self);
        return;
    }
    if (!(self->*pages) && factory)
        self->*pages = factory(self, dialog);
}

// The pages leave the dialog, unless the dialog has already dropped them.
template <class Pages>
void removePages(std::unique_ptr<Pages> &pages, CCtrlTab2DDlg *dialog, bool pagesRemoved)
{
    if (!pages || pagesRemoved)
        return;
    pages->removeFromDialog(dialog);
    pages.reset();
}
