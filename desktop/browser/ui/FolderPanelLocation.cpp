// What a folder panel view reports about its list: the address bar's text
// and icon, the list's view mode, and whether a folder can be made where
// the list stands.

#include "desktop/browser/ui/FolderPanelLocation.h"
#include "desktop/browser/ui/FolderPanelPreviewers.h"
#include "desktop/browser/ui/FolderPanelView.h"

#include "interfaces/ILinkFolder.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/browser/ui/WndBrowserFrame.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/panels/PageRecord.h"
#include "desktop/panels/Previewer.h"
#include "desktop/panels/ZR_Panel.h"
#include "desktop/pidl/PidlHelpers.h"
#include "links/core/ILinkView.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QUrl>

using namespace pf;
using namespace pf::shell;

namespace {

QVariant smallIconOf(const QString &path, bool byNameOnly)
{
    FileInfo info;
    const u32 flags = shgfi::SYSICONINDEX | shgfi::SMALLICON | (byNameOnly ? shgfi::USEFILEATTRIBUTES : 0);
    if (!FileIcons::instance().fileInfo(path, false, flags, &info) || info.iconIndex < 0)
        return {};
    return QVariant::fromValue(FileIcons::instance().icon(info.iconIndex));
}

// An address that is no path shows the icon of an internet shortcut.
QVariant addressIcon()
{
    return smallIconOf(QStringLiteral("xxx.url"), true);
}

// A "file:" address as the local path it names; other texts as they are.
QString localForm(const QString &text)
{
    if (!text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return text;
    const QString path = QUrl(text).toLocalFile();
    return path.isEmpty() ? text : path;
}

} // namespace

int CFolderPanelView::GetCurrentItemInfo(QString *text, QVariant *icon) const
{
    text->clear();
    *icon = QVariant();
    if (!m_engine || !m_listItem)
        return 1;
    const CZR_Link *link = section() ? section()->link() : nullptr;
    const bool libraryLink = link && (link->kind() & LinkKind::LinkLibraryMask) != 0;
    if (currentPage() == 0 && m_treeKind == SectionTree && libraryLink) {
        QString name;
        if (m_engine->names().GetItemName(m_listItem, shgdn::NORMAL, &name) && !name.isEmpty()) {
            *text = name;
            *icon = m_locationItem->itemIcon(m_listItem);
            return 2;
        }
    } else if (currentPage() > 0 && currentPage() < GetPageCount()) {
        // A page of its own: its address, a path as a path.
        const CPageRecord *page = pages()[size_t(currentPage())].get();
        *text = localForm(page->address);
        if (page->pageType == 2) {
            // The search page's own icon.
            *icon = page->smallIcon;
            return 4;
        }
        if (!text->isEmpty() && QFileInfo::exists(*text)) {
            *icon = smallIconOf(*text, false);
            return 2;
        }
        *icon = addressIcon();
        return 3;
    }
    bool playing = false;
    const pf::ComPtr<IPreviewer> previewer = m_previewers->hostedPreviewer(&playing);
    const bool previewView = previewer && HoldsWebPage();
    // A links view playing its page, while the list is the active pane: the
    // page's address.
    if (previewer && !previewView && playing && m_activePane == ListPaneId) {
        if (previewer_ops::ContentKind(previewer.get()) != 1)
            return m_locationItem->itemAddress(text, icon);
        QString location;
        previewer_ops::Location(previewer.get(), &location);
        *text = localForm(location);
        const bool exists = !text->isEmpty() && QFileInfo::exists(*text);
        *icon = exists ? smallIconOf(*text, true) : addressIcon();
        return exists ? 2 : 3;
    }
    if (link && (link->kind() & (LinkKind::File | LinkKind::AliasFile))) {
        *text = link->targetText();
        const bool exists = !text->isEmpty() && QFileInfo::exists(*text);
        const bool shortcut = text->endsWith(QLatin1String(".url"), Qt::CaseInsensitive);
        *icon = exists || shortcut ? smallIconOf(*text, !exists) : addressIcon();
        return exists ? 2 : 3;
    }
    // A preview view (a web-address section): where its previewer is.
    if (previewView) {
        QString location;
        previewer_ops::Location(previewer.get(), &location);
        *text = localForm(location);
        *icon = addressIcon();
        return !text->isEmpty() && QFileInfo::exists(*text) ? 2 : 3;
    }
    return m_locationItem->itemAddress(text, icon);
}

bool CFolderPanelView::GetFolderSettings(u32 *mode, u32 *flags) const
{
    FolderSettings fs = m_settings;
    if (m_view && failed(m_view->GetCurrentInfo(&fs)))
        return false;
    if (!m_view && !m_listFrame)
        return false;
    if (mode)
        *mode = fs.viewMode;
    if (flags)
        *flags = fs.flags;
    return true;
}

bool CFolderPanelView::ApplyViewState(u32 mode, u32 flags)
{
    if (!m_view) {
        // The next list is made in that mode.
        m_settings.viewMode = mode;
        m_settings.flags = flags;
        return true;
    }
    return SetViewMode(mode, flags);
}

bool CFolderPanelView::CanCreateFolderHere() const
{
    if (!m_engine || !m_listItem)
        return false;
    if (m_engine->IsArchiveItem(m_listItem))
        return m_engine->archives().CanModifyArchive(m_listItem);
    const u32 attributes = m_engine->GetItemAttributes(m_listItem);
    if ((attributes & sfgao::FOLDER) && (attributes & sfgao::FILESYSTEM))
        return true;
    // A links folder holds new folders too.
    pf::ComPtr<ILinkFolder> links;
    return m_folder && succeeded(m_folder.queryInterface(IID_ILinkFolder, links));
}

QVariant CFolderPanelLocation::itemIcon(HTREEITEM item) const
{
    const int index = m_folderView.m_engine ? m_folderView.m_engine->GetItemIconIndex(item, false) : -1;
    return index < 0 ? QVariant() : QVariant::fromValue(FileIcons::instance().icon(index));
}

int CFolderPanelLocation::itemAddress(QString *text, QVariant *icon) const
{
    QString name;
    if (!m_folderView.m_engine->GetItemAddressName(m_folderView.m_listItem, &name))
        return 1;
    *text = name;
    *icon = itemIcon(m_folderView.m_listItem);
    return 2;
}

FolderSettings CFolderPanelLocation::linksFolderSettings(HTREEITEM item) const
{
    const CFolderPanelView &view = m_folderView;
    FolderSettings settings = view.m_settings;
    const IdList &root = view.m_engine->options().StartFolderPidl();
    const u8 *list = view.m_engine->GetItemPidl(item);
    if (root.isNull() || !list)
        return settings;
    // Below the links library a bookmark opens on its page and a feed on its
    // headlines (a folder without a page keeps its list). The library's root
    // starts on its list: a web section turns its page on itself, at once,
    // so the web mode of another section or of the last view never leaves
    // it waiting for a page it has not opened yet.
    if (view.m_engine->ComparePidls(list, root.data(), true))
        settings.flags &= ~linkview::flagWebMode;
    else if (PidlIsUnder(list, root.data()))
        settings.flags |= linkview::flagWebMode;
    return settings;
}
