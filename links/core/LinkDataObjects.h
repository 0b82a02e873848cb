#pragma once
// What the links library hands to the clipboard and to drags, and reads
// back from them:
// - CI_DataObject, the selected children of a folder: "VrLink:FolderFormat"
//   (copy and move between folders), "Shell IDList Array" and
//   "VrLink:FolderContents" (the desktop reads it), plus the first link's
//   web address for other programs;
// - CI_HeadlinesDataObject, selected headlines: their XML, and an Internet
//   shortcut of the first one;
// - the paste report a paste target inside this process hands back to the
//   source object ("VrLink:Paste Succeeded", never exported);
// - the reader of a folder-format block, which may come from another
//   process and is checked whole before any record is used;
// - CI_DropSource, the drop source of the views' drags;
// - the clipboard as the library reaches it (the views install the system's).
//
// The objects start at 0 references (the creator's QueryInterface takes the
// first) and count themselves in the library's live objects. Threading: the
// tree's thread.

#include "platform/com/ComPtr.h"
#include "platform/com/RefCounted.h"
#include "platform/dnd/DataObject.h"
#include "platform/dnd/ui/DragDrop.h"
#include "platform/shell/IdList.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CSF_Node;
class CRSS_Item;

// The library's format enumerator is the platform's.
using CI_EnumFormatEtc = pf::dnd::CEnumFormatEtc;

// A paste report: the effect (2 moved, 0 not moved) of the source object's
// items at the given indexes (counted from 0). In-process only, so the
// indexes follow the three words directly.
struct PasteReport
{
    pf::u32 effect = 0;
    std::vector<pf::u32> indexes;
};
QByteArray MakePasteReport(pf::u32 effect, const std::vector<pf::u32> &indexes);
// False for a block shorter than its count says.
bool ReadPasteReport(const QByteArray &block, PasteReport *report);

// A folder-format block read: the source folder's path and each record's
// bytes (the node part of an item, without its size word).
struct FolderFormatBlock
{
    QString sourcePath;
    std::vector<QByteArray> records;
};
// The smallest node record the block may carry.
constexpr int kMinFolderRecord = 104;
// The most records a block may announce.
constexpr pf::u32 kMaxFolderRecords = 65536;
// False (and nothing read) unless the total size fits the block, the path's
// length lies inside it with its terminator, the count is bounded and every
// record is a valid node of at least 104 bytes inside the block.
bool ReadFolderFormatBlock(const QByteArray &block, FolderFormatBlock *out);

// The three blocks of a folder's items (exposed for the tests and the
// desktop's readers); an empty block when nothing can be written.
QByteArray MakeFolderFormatBlock(CSF_Node *folder, const std::vector<pf::shell::IdList> &items);
QByteArray MakeShellIdListArray(const pf::shell::IdList &folder, const std::vector<pf::shell::IdList> &items);
QByteArray MakeFolderContentsBlock(CSF_Node *folder, const std::vector<pf::shell::IdList> &items);

class CI_DataObject final : public pf::dnd::IDataObject, public pf::RefCounted
{
public:
    // Copies of the children's item ids (single items or lists whose last
    // item is the child); the folder is referenced while the object lives.
    CI_DataObject(CSF_Node *folder, const std::vector<pf::shell::IdList> &items);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetData(const pf::dnd::FormatEtc &format, QByteArray *medium) override;
    pf::HResult QueryGetData(const pf::dnd::FormatEtc &format) override;
    pf::HResult SetData(const pf::dnd::FormatEtc &format, const QByteArray &medium) override;
    pf::HResult EnumFormatEtc(pf::u32 direction, pf::dnd::IEnumFORMATETC **out) override;

    CSF_Node *folder() const { return m_folder.get(); }
    const std::vector<pf::shell::IdList> &items() const { return m_items; }
    // A copy leaves the clipboard a flushed object, which takes no format
    // back: a paste of it copies. Only a cut's object stays unflushed.
    void SetFlushed(bool flushed) { m_flushed = flushed; }

private:
    ~CI_DataObject() override;
    // The first selected link's web address, or "".
    QString firstWebAddress(QString *title) const;

    pf::ComPtr<CSF_Node> m_folder;
    std::vector<pf::shell::IdList> m_items;
    bool m_flushed = false;
};

class CI_HeadlinesDataObject final : public pf::dnd::IDataObject, public pf::RefCounted
{
public:
    CI_HeadlinesDataObject(CSF_Node *source, const std::vector<const CRSS_Item *> &headlines);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetData(const pf::dnd::FormatEtc &format, QByteArray *medium) override;
    pf::HResult QueryGetData(const pf::dnd::FormatEtc &format) override;
    // A move report takes the reported headlines out of the source's store;
    // always E_NOTIMPL, as the format asks.
    pf::HResult SetData(const pf::dnd::FormatEtc &format, const QByteArray &medium) override;
    pf::HResult EnumFormatEtc(pf::u32 direction, pf::dnd::IEnumFORMATETC **out) override;

    std::size_t count() const { return m_headlines.size(); }

private:
    ~CI_HeadlinesDataObject() override;

    pf::ComPtr<CSF_Node> m_source;
    std::vector<std::unique_ptr<CRSS_Item>> m_headlines;
};

// The headlines' XML ("vr_rss" 1.0, one "item" each), declared UTF-8.
QByteArray MakeHeadlinesXml(const std::vector<const CRSS_Item *> &headlines);

// Cancels on Escape, drops when the buttons the drag started with are up,
// cancels when another button joins them.
class CI_DropSource final : public pf::dnd::IDropSource, public pf::RefCounted
{
public:
    CI_DropSource();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult QueryContinueDrag(bool escapePressed, pf::u32 keyState) override;
    pf::HResult GiveFeedback(pf::u32 effect) override;

private:
    ~CI_DropSource() override;
    pf::u32 m_buttons = 0;
    bool m_started = false;
};
