#pragma once
// The desktop-wide page-tab settings, stored in "ZR Desktop" from its
// version 5 on: byte 6, then 24 int32. Older versions read what they carry;
// the two limits are clamped on reading (2..64 tabs, 6..255 characters), so
// a stored 0 cannot refuse every page tab.
//
// Threading: the main thread only. Errors: the archive's exceptions.

#include "desktop/helpers/PageLimitList.h"
#include "platform/core/Types.h"

#include <memory>

namespace pf {
class Archive;
}

class CPageOptions
{
public:
    static constexpr pf::u8 storedVersion = 6;

    CPageOptions();
    virtual ~CPageOptions();
    CPageOptions(const CPageOptions &) = delete;
    CPageOptions &operator=(const CPageOptions &) = delete;

    // Stores the owner and gives the open-page list a list of its own with
    // the maximum 100; false without an owner.
    bool Init(void *desktopManager);
    virtual void Serialize(pf::Archive &ar);
    static pf::i32 ClampPageTabs(pf::i32 count) { return count < 2 ? 2 : count > 64 ? 64 : count; }
    static pf::i32 ClampTextLength(pf::i32 length) { return length < 6 ? 6 : length > 255 ? 255 : length; }

    void *desktopManager = nullptr;
    CPageLimitList openPages { 0 };
    pf::i32 insertNextToCurrent = 0;
    pf::i32 activateNewPage = 0;
    pf::i32 showPageIcons = 1;
    pf::i32 showSiteIcons = 1;
    pf::i32 maxPageTabs = 10;
    pf::i32 maxTabTextLength = 16;
    pf::i32 keepPagesOnFolderChange = 1;
    pf::i32 closePagesWhenHidden = 0;
    pf::i32 closePagesWhenAutoHidden = 0;
    pf::i32 newPageFromAddressBar = 1;
    pf::i32 newPageFromLinkCommand = 1;
    pf::i32 newPageFromShortcut = 1;
    pf::i32 newPageFromAutoPopup = 1;
    pf::i32 newPageFromPopupCommand = 1;
    pf::i32 newPageFromNewPopupCommand = 1;
    pf::i32 newPageFromWebSearch = 1;
    pf::i32 newPageFromHistory = 1;
    pf::i32 confirmClosePage = 1;
    pf::i32 confirmCloseAll = 1;
    pf::i32 confirmDisable = 1;
    pf::i32 ctrlLeftClickAction = 0;
    pf::i32 doubleClickAction = 0;
    pf::i32 ctrlRightClickAction = 0;
    pf::i32 middleClickAction = 0;
};
