#pragma once
// The links library's private folder interface, answered by
// every node object of the tree: the desktop and the previewer ask a node's
// kind and location, add items to it, ask whether the tree needs saving,
// save it, attach the desktop host to the root and exchange the feed display
// settings. Methods stand in the interface's slot order after IUnknown's three
// (PLATFORM.md 4); reserved slots answer E_NOTIMPL.
//
// Texts cross as zero-terminated UTF-8 (the system code page). Lists handed
// out are shell-allocator blocks the caller frees. Threading: the thread that
// owns the tree (the desktop's main thread).

#include "platform/com/IUnknown.h"
#include "platform/core/HResult.h"
#include "platform/core/Types.h"
#include "platform/shell/IdList.h"

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE
class ILinkLibraryHost;

// Not inline: internal linkage, so no library exports these ids.
// {B27E28A1-79DE-11D4-A665-0080C6FF3928}
constexpr pf::Guid IID_ILinkFolder { 0xB27E28A1, 0x79DE, 0x11D4, 0xA6, 0x65, 0x00, 0x80, 0xC6, 0xFF, 0x39,
    0x28 };

// A buffer too small for the text.
inline constexpr pf::HResult TYPE_E_BUFFERTOOSMALL = pf::hr(0x80028016);

namespace linkfolder {
// Item kind codes of GetItemKind (low 16 bits) and the has-location flag.
enum ItemKind : pf::u32 {
    kindOther = 0,
    kindRoot = 1,
    kindLink = 4,
    kindVirtual = 6,
    kindForeign = 7,
    kindPlayback = 8,
    kindFeed = 10,
    kindContainer = 11,
    kindNewsQuery = 12,
    hasLocation = 0x10000,
};
// Command codes.
inline constexpr pf::u32 commandIsDirty = 13; // S_OK changed since the last save, S_FALSE not
inline constexpr pf::u32 commandSave = 14; // argument: the ILinkLibraryHost to write into
// The question before headlines are deleted: S_OK while it is asked, S_FALSE
// not; an argument (a pf::i32, 0 or 1) sets it first.
inline constexpr pf::u32 commandHeadlineDeleteQuestion = 15;
// RunImportExportWizard's flag: the wizard starts at its first-start page.
inline constexpr pf::u32 wizardFirstStart = 0x01;
// AttachHost's flag bits.
inline constexpr pf::u32 hostReadOnly = 0x01;
inline constexpr pf::u32 hostPortable = 0x02;
inline constexpr pf::u32 hostLoginManager = 0x04;
inline constexpr pf::u32 hostFeeds = 0x08;
inline constexpr pf::u32 hostOpmlExport = 0x10;
// The display settings block: 80 words; word 79 the unread-count mode.
inline constexpr int displaySettingsWords = 80;
inline constexpr int unreadModeWord = 79;
} // namespace linkfolder

class ILinkFolder : public pf::IUnknown
{
public:
    // The item kind code, with linkfolder::hasLocation when the node has one.
    virtual pf::u32 GetItemKind() = 0;
    // *size in: the buffer's bytes; out: the bytes needed (text and
    // terminator). Null buffer: only the size. A short buffer gets an empty
    // text and TYPE_E_BUFFERTOOSMALL. Null size: E_INVALIDARG.
    virtual pf::HResult GetLocationText(char *buffer, pf::u32 *size) = 0;
    // Virtual folders: the absolute list of one of their items (*out owned by
    // the caller). E_NOTIMPL elsewhere.
    virtual pf::HResult GetTargetIdList(const pf::u8 *item, pf::shell::IdList *out) = 0;
    virtual pf::HResult Reserved4(void *argument) = 0;
    // kind: 0 link, 1 feed, 2 headline, 3 container; bit 31 into this node.
    // 0 added or dialog shown; 1 refused (no host, no tree).
    virtual pf::i32 AddItem(
        pf::u32 kind, const char *name, const char *text, const char *extra, QWidget *owner)
        = 0;
    // 0 shown; 1 refused.
    virtual pf::i32 RunImportExportWizard(pf::u32 flags) = 0;
    // 13 to 15 (above); E_NOTIMPL for other codes. For 14 the argument is
    // the ILinkLibraryHost (the caller keeps its reference).
    virtual pf::HResult Command(pf::u32 code, void *argument, void *reserved) = 0;
    virtual pf::HResult Reserved8(void *a, void *b) = 0;
    virtual pf::HResult Reserved9(void *a, void *b) = 0;
    virtual pf::HResult Reserved10(void *a, void *b, void *c) = 0;
    virtual pf::HResult Reserved11(void *a, void *b, void *c) = 0;
    // On the root: the host (answering IHostBrowser) attaches; null detaches.
    // S_OK, or a failure code with nothing attached and nothing loaded.
    virtual pf::HResult AttachHost(pf::IUnknown *host, pf::u32 flags) = 0;
    // 80 words each way.
    virtual pf::HResult GetDisplaySettings(pf::u32 *block) = 0;
    virtual pf::HResult SetDisplaySettings(const pf::u32 *block) = 0;

protected:
    ~ILinkFolder() = default;
};
