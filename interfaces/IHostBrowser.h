#pragma once
// The host interface that the links library and the administrator item
// call (answered for both {EB82B281-...} IHostBrowser and {EB82B282-...}
// IHostBrowser2): one table. Main thread only.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"

#include <QString>

class QWidget;
struct QRectLike
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Not inline: internal linkage, so no library exports these ids.
constexpr pf::Guid IID_IHostBrowser { 0xEB82B281, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C, 0xA5,
    0x74 };
constexpr pf::Guid IID_IHostBrowser2 { 0xEB82B282, 0x6F59, 0x11D2, 0xBB, 0xD3, 0x00, 0xA0, 0x24, 0x7C, 0xA5,
    0x74 };

class IHostBrowser : public pf::IUnknown
{
public:
    // Takes ownership of the list (a shell-allocator block); answers 0.
    // The mode is 1 when the library shows unread counts in its second
    // display mode, else 0; the desktop refreshes the same way for both.
    virtual pf::HResult ItemChanged(pf::u8 *list, pf::u32 mode) = 0;
    virtual pf::HResult OnChangeNotify(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2) = 0;
    virtual pf::HResult Reserved() = 0;
    // Shows the item (an absolute list) in a panel: the view that shows it
    // and the item's folder, a reference each for the caller (either out
    // may be null). A host without panels fails.
    virtual pf::HResult OpenItem(const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder)
    {
        Q_UNUSED(absolute);
        Q_UNUSED(view);
        Q_UNUSED(folder);
        return pf::E_FAIL;
    }
    virtual pf::HResult GetStoreIcon(
        QWidget *window, void **largeList, void **smallList, pf::Guid *iconId, pf::i32 *index, bool choose)
        = 0;
    virtual pf::HResult GetPreviewer(QWidget *window, pf::IUnknown **previewer) = 0;
    virtual pf::HResult RegisterPreviewer(pf::IUnknown *previewer) = 0;
    // With a buffer: the text (at most size - 1 bytes), answers 0; without:
    // answers the text's length.
    virtual pf::HResult GetLocationText(char *buffer, pf::u32 size) = 0;
    virtual pf::HResult IsLocalInstall() = 0;
    virtual pf::HResult QueryService(const pf::Guid &iid, void **out) = 0;
    virtual pf::HResult ShowFolderDropDown(const pf::u8 *root, const pf::u8 *select, QWidget *window,
        const QRectLike &rect, int height, pf::u32 flags, pf::shell::IdList *out)
        = 0;
    virtual pf::HResult ForwardToFirstPanel(pf::i64 value1, pf::i64 value2) = 0;
    virtual pf::HResult ForwardToActivePanel(pf::i64 value1, pf::i64 value2, pf::i64 value3) = 0;
    virtual pf::HResult QueueChangeDispatch(const pf::u8 *list, pf::u32 flags) = 0;
    virtual pf::HResult HasSection(const QString &category, const QString &guidText) = 0;

protected:
    ~IHostBrowser() = default;
};
