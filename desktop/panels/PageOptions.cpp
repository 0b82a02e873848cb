#include "desktop/panels/PageOptions.h"

#include "platform/serial/Archive.h"

CPageOptions::CPageOptions() = default;
CPageOptions::~CPageOptions() = default;

bool CPageOptions::Init(void *owner)
{
    desktopManager = owner;
    openPages.Create(nullptr);
    openPages.SetMaxCount(100);
    return owner != nullptr;
}

void CPageOptions::Serialize(pf::Archive &ar)
{
    pf::i32 *all[] = { &insertNextToCurrent, &activateNewPage, &showSiteIcons, &maxPageTabs,
        &maxTabTextLength, &keepPagesOnFolderChange, &newPageFromAddressBar, &newPageFromLinkCommand,
        &newPageFromShortcut, &newPageFromAutoPopup, &newPageFromPopupCommand, &newPageFromNewPopupCommand,
        &confirmClosePage, &confirmCloseAll, &confirmDisable, &closePagesWhenHidden,
        &closePagesWhenAutoHidden, &showPageIcons, &ctrlLeftClickAction, &doubleClickAction,
        &ctrlRightClickAction, &middleClickAction, &newPageFromWebSearch, &newPageFromHistory };
    if (ar.IsStoring()) {
        ar << storedVersion;
        for (pf::i32 *v : all)
            ar << *v;
        return;
    }
    // The limits hold whatever the read gives, also when it stops halfway.
    struct ClampLimits
    {
        CPageOptions *o;
        ~ClampLimits()
        {
            o->maxPageTabs = ClampPageTabs(o->maxPageTabs);
            o->maxTabTextLength = ClampTextLength(o->maxTabTextLength);
        }
    } clampLimits { this };
    pf::u8 v = 0;
    ar >> v;
    if (v >= 3) {
        for (int i = 0; i < 17; ++i)
            ar >> *all[i];
    } else if (v == 1 || v == 2) {
        pf::i32 dropped = 0;
        ar >> dropped;
        for (int i = 0; i < 15; ++i)
            ar >> *all[i];
        if (v == 2)
            ar >> closePagesWhenHidden;
    }
    if (v >= 4)
        for (int i = 17; i < 22; ++i)
            ar >> *all[i];
    if (v >= 5)
        ar >> newPageFromWebSearch;
    if (v >= 6)
        ar >> newPageFromHistory;
}
