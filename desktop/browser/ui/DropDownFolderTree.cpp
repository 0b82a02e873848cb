/*
 * Shows a shell folder as a tree whose branches are read when they first unfold. Each item carries
 * its absolute list as bytes, and filling, selecting and choosing work from those bytes. The mouse
 * and focus handlers turn a choice or a dismissal into a result for the enclosing drop-down frame,
 * whose caller then reads the current item. "Desktop" is the one item without a list, and a null
 * list is how the code recognises it.
 */
#include "desktop/browser/ui/DropDownFolderTree.h"

#include "desktop/browser/ui/DropDownFrame.h"
#include "desktop/pidl/PidlHelpers.h"
#include "platform/com/ComPtr.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>

namespace {

using pf::ComPtr;
using pf::shell::IdList;
using pf::shell::IShellFolder;

// The item's absolute list and whether it is a folder.
constexpr int listRole = Qt::UserRole;
constexpr int folderRole = Qt::UserRole + 1;
// Set once a folder's contents have been asked for, so that folding and unfolding it again adds no
// second set of children.
constexpr int filledRole = Qt::UserRole + 2;

} // namespace

CDropDownFolderTree::CDropDownFolderTree(QWidget *parent, unsigned options, const QString &filter)
    : QTreeWidget(parent)
    , m_options(options)
{
    // "*.txt; *.doc" gives the two filters *.txt and *.doc; empty parts are dropped.
    for (const QString &f : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_filters << f.trimmed();
    setHeaderHidden(true);
    setMouseTracking(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!item->data(0, filledRole).toBool())
            fillChildren(item, GetItemIdList(item));
    });
}

bool CDropDownFolderTree::Fill(const IdList &root)
{
    // Bound before clear(), so a root that fails leaves the present tree as it was. A null list
    // fails in the same way.
    auto folder = ComPtr<IShellFolder>::adopt(root.isNull() ? nullptr : PidlBindToFolder(root.data()));
    if (!folder)
        return false;
    clear();
    QTreeWidgetItem *top = nullptr;
    if (m_desktopRoot) {
        top = new QTreeWidgetItem(this, { QStringLiteral("Desktop") });
        top->setIcon(
            0, pf::shell::FileIcons::instance().icon(pf::shell::FileIcons::instance().closedFolderIndex()));
        // "Desktop" has no list to fill from, so the mark keeps the expansion handler away from
        // it; its children come from the call below.
        top->setData(0, filledRole, true);
    }
    fillChildren(top, root);
    if (top)
        top->setExpanded(true);
    return true;
}

// With a null parent the children become top-level items. The parent is marked before the folder
// is bound, so a folder that cannot be read is not tried again at the next unfolding.
void CDropDownFolderTree::fillChildren(QTreeWidgetItem *parent, const IdList &folderList)
{
    if (parent)
        parent->setData(0, filledRole, true);
    auto folder
        = ComPtr<IShellFolder>::adopt(folderList.isNull() ? nullptr : PidlBindToFolder(folderList.data()));
    if (!folder)
        return;
    namespace shcontf = pf::shell::shcontf;
    const pf::u32 kinds = shcontf::FOLDERS | ((m_options & listFiles) ? shcontf::NONFOLDERS : 0u)
        | ((m_options & showHidden) ? shcontf::INCLUDEHIDDEN : 0u);
    ComPtr<pf::shell::IEnumIDList> e;
    if (pf::failed(folder->EnumObjects(this, kinds, e.put())) || !e)
        return;
    struct Child
    {
        IdList relative;
        QString name;
        bool folder;
    };
    std::vector<Child> children;
    IdList relative;
    while (e->Next(&relative) == pf::S_OK) {
        // Works in both directions: it goes in as the bit asked about and comes back telling
        // whether the item has it.
        pf::u32 attributes = pf::shell::sfgao::FOLDER;
        const pf::u8 *rel = relative.data();
        folder->GetAttributesOf(1, &rel, &attributes);
        const bool isFolder = attributes & pf::shell::sfgao::FOLDER;
        const QString name = GetFolderItemName(folder.get(), relative.data(), pf::shell::shgdn::INFOLDER);
        // The filter is for files alone. Folders pass it whatever their name, so that matching
        // files below them stay reachable.
        if (!isFolder && !passesFilter(name))
            continue;
        children.push_back({ relative, name, isFolder });
    }
    // The folder's own order.
    std::stable_sort(children.begin(), children.end(), [&folder](const Child &a, const Child &b) {
        // CompareIDs answers with a result code that compareOrder turns into a signed order. Items
        // that compare equal keep the order they were enumerated in.
        return pf::shell::compareOrder(folder->CompareIDs(0, a.relative.data(), b.relative.data())) < 0;
    });
    for (const Child &c : children) {
        auto *item = parent ? new QTreeWidgetItem(parent, { c.name }) : new QTreeWidgetItem(this, { c.name });
        // The folder yields lists relative to itself; joined to the folder's own list they can be
        // bound and compared from anywhere in the tree.
        const IdList absolute = folderList.concat(c.relative);
        pf::shell::FileInfo info;
        pf::shell::FileIcons::instance().fileInfo(
            absolute.data(), pf::shell::shgfi::ICON | pf::shell::shgfi::SMALLICON, &info);
        item->setIcon(0, info.icon);
        item->setData(
            0, listRole, QByteArray(reinterpret_cast<const char *>(absolute.data()), int(absolute.size())));
        item->setData(0, folderRole, c.folder);
        // The children are not read yet, so the expand button is forced on; an empty folder shows
        // one as well.
        if (c.folder)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

IdList CDropDownFolderTree::GetItemIdList(const QTreeWidgetItem *item) const
{
    if (!item)
        return {};
    const QByteArray bytes = item->data(0, listRole).toByteArray();
    return bytes.isEmpty() ? IdList() : IdList::parse(bytes);
}

// Goes down one level per turn. For a list A\B\C it finds A as a prefix, unfolds it, finds B among
// its children, unfolds that, and ends on C as an exact match. It stops with false at a level
// where no item matches or leads on.
bool CDropDownFolderTree::SelectList(const IdList &list)
{
    if (list.isNull())
        return false;
    QTreeWidgetItem *parent = nullptr;
    for (;;) {
        const int n = parent ? parent->childCount() : topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < n && !next; ++i) {
            QTreeWidgetItem *child = parent ? parent->child(i) : topLevelItem(i);
            const IdList own = GetItemIdList(child);
            if (own.isNull()) {
                // "Desktop" holds the root's contents.
                next = child;
                continue;
            }
            if (own == list) {
                setCurrentItem(child);
                scrollToItem(child);
                return true;
            }
            if (list.startsWith(own.data()))
                next = child;
        }
        if (!next)
            return false;
        // Unfolding runs the expansion handler at once, so the children exist when the next turn
        // counts them.
        next->setExpanded(true);
        parent = next;
    }
}

bool CDropDownFolderTree::isFolderItem(const QTreeWidgetItem *item) const
{
    return item && item->data(0, folderRole).toBool();
}

bool CDropDownFolderTree::passesFilter(const QString &name) const
{
    if (m_filters.isEmpty())
        return true;
    // One match is enough. The converted wildcard is anchored at both ends and ignores case: *.txt
    // takes "A.TXT" but not "a.txt.bak".
    for (const QString &f : m_filters)
        if (QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(f), QRegularExpression::CaseInsensitiveOption)
                .match(name)
                .hasMatch())
            return true;
    return false;
}

// Searched for at each call, since the frame adopts the tree after it was built; null while the
// tree stands outside a frame.
CWnd_DropDownFrame *CDropDownFolderTree::frame() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *f = qobject_cast<CWnd_DropDownFrame *>(w))
            return f;
    return nullptr;
}

void CDropDownFolderTree::endLoop(int result)
{
    if (CWnd_DropDownFrame *f = frame(); f && f->isLooping())
        f->EndModalLoop(result);
}

void CDropDownFolderTree::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    if (!m_hotTracking)
        return;
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // Off the items the last highlight stays, so Return still has a current item to choose.
    if (item && item != currentItem()) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void CDropDownFolderTree::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    QTreeWidgetItem *item = itemAt(at);
    if (!item) {
        endLoop(0);
        return;
    }
    // "Desktop" and a folder's expand button do what a tree does.
    const QRect row = visualItemRect(item);
    // The item's rectangle starts after the indentation. With a row that starts at x = 40, a press
    // at 30 is on the button side and one at 50 is on the name.
    const bool onButton = at.x() < row.left();
    if (GetItemIdList(item).isNull() || (isFolderItem(item) && onButton)) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    // Must come before the loop ends, because the caller reads its result from the current item.
    setCurrentItem(item);
    if (!isFolderItem(item) || (m_options & chooseFolders)) {
        endLoop(1);
        return;
    }
    item->setExpanded(!item->isExpanded());
}

void CDropDownFolderTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidgetItem *item = itemAt(event->position().toPoint());
    // The base class would fold or unfold "Desktop" on a double click, so the event stops here.
    if (item && GetItemIdList(item).isNull())
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CDropDownFolderTree::focusOutEvent(QFocusEvent *event)
{
    QTreeWidget::focusOutEvent(event);
    // A pop-up of our own (the frame) takes no focus from us.
    if (event->reason() != Qt::PopupFocusReason)
        endLoop(0);
}
