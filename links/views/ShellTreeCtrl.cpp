/*
 * Fills a tree with shell folders one level at a time, asking the shell only when a level is
 * needed. Opening an item leads through onExpanding to FillShellTree, which binds the folder,
 * enumerates its sub-folders, builds a record for each and sorts them. The absolute list in a
 * record lets its folder be bound again later, and the parent folder kept beside it does the
 * comparing when siblings are sorted. The filled flag stops a level from being read again on the
 * next expansion.
 */
#include "links/views/ShellTreeCtrl.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkPidl.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"

#include <vector>

using pf::ComPtr;
using pf::shell::IdList;
using pf::shell::IShellFolder;

namespace {

// A null or empty list stands for the desktop itself, which is returned without binding. The
// result is empty when binding fails, so callers test it before use.
ComPtr<IShellFolder> bindFolder(const pf::u8 *absolute)
{
    auto desktop = ComPtr<IShellFolder>::adopt(pf::shell::desktopFolder());
    if (!desktop || !absolute || pf::shell::isListEnd(absolute))
        return desktop;
    IShellFolder *raw = nullptr;
    if (pf::failed(
            desktop->BindToObject(absolute, pf::shell::IID_IShellFolder, reinterpret_cast<void **>(&raw)))
        || !raw)
        return {};
    return ComPtr<IShellFolder>::adopt(raw);
}

// The name a tree shows: the links items by their in-folder parsing name,
// others by their normal name (at most 260 characters).
bool nameOf(IShellFolder *folder, const pf::u8 *relative, QString *name)
{
    const pf::u32 shgdn = IsLinkItemId(relative) ? (pf::shell::shgdn::FORPARSING | pf::shell::shgdn::INFOLDER)
                                                 : pf::shell::shgdn::NORMAL;
    pf::shell::StrRet s;
    if (pf::failed(folder->GetDisplayNameOf(relative, shgdn, &s)))
        return false;
    *name = pf::shell::strRetToString(s, relative).left(260);
    return true;
}

} // namespace

CShellTreeCtrl::CShellTreeCtrl(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Levels are read when an item opens for the first time.
    connect(this, &QTreeWidget::itemExpanded, this, &CShellTreeCtrl::onExpanding);
}

// The filter is asked only while a level is being filled; items already in the tree stay as they
// are. Set it before the first FillShellTree. The user value is handed back untouched, so it must
// stay valid as long as the filter is in use.
void CShellTreeCtrl::SetFilter(Filter filter, void *userValue)
{
    m_filter = std::move(filter);
    m_filterValue = userValue;
}

bool CShellTreeCtrl::InitShellTree()
{
    // The small icons come with each item from the process-wide lists;
    // My Computer's answer says whether the system has them.
    setIconSize(QSize(16, 16));
    return pf::shell::FileIcons::instance().closedFolderIndex() >= 0;
}

// The returned item is not in the tree yet; the caller adds it and so passes on its ownership. The
// relative list is what the parent folder understands, while the icon is looked up by the absolute
// one.
CShellTreeItem *CShellTreeCtrl::makeItem(
    IShellFolder *parentFolder, const pf::u8 *relative, const IdList &absolute, const QString &text)
{
    auto *item = new CShellTreeItem;
    item->parentFolder = ComPtr<IShellFolder>(parentFolder);
    item->absolute = absolute;
    item->setText(0, text);
    pf::shell::FileInfo fi;
    auto &icons = pf::shell::FileIcons::instance();
    if (icons.fileInfo(absolute.data(), pf::shell::shgfi::ICON | pf::shell::shgfi::SMALLICON, &fi))
        item->setIcon(0, fi.icon);
    // Goes in as the question and comes back as the answer: the bit is set to ask for it, and is
    // still set afterwards only if the folder has sub-folders.
    pf::u32 attributes = pf::shell::sfgao::HASSUBFOLDER;
    const pf::u8 *lists[] = { relative };
    // If the folder cannot answer, the item gets no expander of its own and shows one only once it
    // has children.
    if (!parentFolder || pf::failed(parentFolder->GetAttributesOf(1, lists, &attributes)))
        attributes = 0;
    item->setChildIndicatorPolicy((attributes & pf::shell::sfgao::HASSUBFOLDER)
            ? QTreeWidgetItem::ShowIndicator
            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

void CShellTreeCtrl::FillShellTree(QTreeWidgetItem *parentItem, const pf::u8 *folderList, const QString &name)
{
    QTreeWidgetItem *under = parentItem ? parentItem : invisibleRootItem();
    // Marked before the reading starts, so a folder that fails to bind or enumerate also counts as
    // read and is not asked again on expansion.
    if (CShellTreeItem *record = recordOf(parentItem))
        record->filled = true;
    const IdList base = folderList ? IdList::copyOf(folderList) : IdList::empty();
    ComPtr<IShellFolder> folder = bindFolder(base.data());
    if (!folder)
        return;
    pf::shell::IEnumIDList *raw = nullptr;
    if (pf::failed(folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS, &raw)) || !raw)
        return;
    auto enumerator = ComPtr<pf::shell::IEnumIDList>::adopt(raw);
    IdList relative;
    while (enumerator->Next(&relative) == pf::S_OK && !relative.isNull()) {
        // The enumerator yields lists relative to this folder; joined to the base they can be
        // bound from the desktop when the child is opened.
        const IdList absolute = base.concat(relative);
        // A call that names one folder bypasses the filter, so that folder is inserted even where
        // the filter would leave it out.
        if (m_filter && name.isEmpty() && !m_filter(m_filterValue, absolute.data()))
            continue;
        QString text;
        // An item that cannot be named is skipped, and the rest of the level is still read.
        if (!nameOf(folder.get(), relative.data(), &text))
            continue;
        if (!name.isEmpty() && text.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        under->addChild(makeItem(folder.get(), relative.data(), absolute, text));
    }
    SortShellTreeChildren(under);
}

CShellTreeItem *CShellTreeCtrl::FindShellTreeItem(QTreeWidgetItem *parentItem, const pf::u8 *absolute) const
{
    // Looks at direct children only. An item below a level that has not been opened is not found,
    // so a caller following a path has to fill each level on the way down.
    QTreeWidgetItem *under = parentItem ? parentItem : invisibleRootItem();
    for (int i = 0; i < under->childCount(); ++i) {
        CShellTreeItem *c = recordOf(under->child(i));
        if (c && ComparePidls(c->absolute.data(), absolute, false))
            return c;
    }
    return nullptr;
}

CShellTreeItem *CShellTreeCtrl::AddShellTreeItem(
    IShellFolder *parentFolder, const pf::u8 *absolute, QTreeWidgetItem *parentItem)
{
    if (!parentFolder || !absolute)
        return nullptr;
    // Points into the caller's list, at its final item; the copy made next is the one-item list
    // that the parent folder expects.
    const pf::u8 *relative = pf::shell::lastItem(absolute);
    const IdList one = IdList::copyOf(relative);
    QString text;
    if (!nameOf(parentFolder, one.data(), &text))
        return nullptr;
    QTreeWidgetItem *under = parentItem ? parentItem : invisibleRootItem();
    // Neither the filter nor the existing children are consulted, so adding the same list twice
    // gives two items. FindShellTreeItem tells beforehand whether it is there.
    CShellTreeItem *item = makeItem(parentFolder, one.data(), IdList::copyOf(absolute), text);
    under->addChild(item);
    SortShellTreeChildren(under);
    return item;
}

void CShellTreeCtrl::SetShellTreeItemHasChildren(QTreeWidgetItem *item)
{
    // Lets the user open an item that has no children yet; onExpanding then reads the level and
    // withdraws the expander if nothing came.
    if (item)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void CShellTreeCtrl::SortShellTreeChildren(QTreeWidgetItem *item)
{
    if (!item || item->childCount() < 2)
        return;
    // The children are detached while they are sorted and belong to no item until addChildren puts
    // them back, so no return may come in between.
    QList<QTreeWidgetItem *> kids = item->takeChildren();
    std::stable_sort(kids.begin(), kids.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        CShellTreeItem *ra = recordOf(a);
        CShellTreeItem *rb = recordOf(b);
        // Items without a record compare as equal, and the stable sort keeps equal items in their
        // present order.
        if (!ra || !rb || !ra->parentFolder)
            return false;
        // Siblings share one parent folder, so the last item of each list is enough, and either
        // item's folder can compare the two.
        const IdList la = ra->absolute.last();
        const IdList lb = rb->absolute.last();
        return pf::shell::compareOrder(ra->parentFolder->CompareIDs(0, la.data(), lb.data())) < 0;
    });
    item->addChildren(kids);
}

IdList CShellTreeCtrl::currentList() const
{
    CShellTreeItem *item = recordOf(currentItem());
    return item ? item->absolute : IdList();
}

void CShellTreeCtrl::onExpanding(QTreeWidgetItem *item)
{
    CShellTreeItem *record = recordOf(item);
    if (!record || record->filled)
        return;
    FillShellTree(record, record->absolute.data());
    // Nothing was inserted, for instance because the filter refused every sub-folder, so the
    // expander goes away.
    if (record->childCount() == 0)
        record->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}
