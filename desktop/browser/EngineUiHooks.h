#pragma once
// What the widget layer gives the engine: the Create New Folder and rename
// dialogs, the refusal beep, the folder drop-down, the icon store's answer,
// the system image lists' icon indexes, the Desktop Manager's previewers and
// the wait cursor.

#include "interfaces/IHostBrowser.h"
#include "platform/com/IUnknown.h"
#include "platform/core/Guid.h"
#include "platform/core/HResult.h"
#include "platform/shell/IdList.h"
#include <QString>
#include <functional>

class IPreviewerSite;
class QWidget;
class CShellBrowserEngine;

class CEngineUiHooks
{
public:
    explicit CEngineUiHooks(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineUiHooks(const CEngineUiHooks &) = delete;
    CEngineUiHooks &operator=(const CEngineUiHooks &) = delete;

    // The Desktop Manager's previewers: one made for a window (with a
    // reference for the caller), one handed back to be closed when ready.
    // The site, when given, is the one the previewer reports to.
    struct PreviewerHooks
    {
        std::function<pf::HResult(QWidget *window, IPreviewerSite *site, pf::IUnknown **previewer)> get;
        std::function<void(pf::IUnknown *previewer)> keep;
    };
    // The icon store's answer to GetStoreIcon (its arguments already
    // checked), given by the widget layer.
    using StoreIcon = std::function<pf::HResult(QWidget *, void **, void **, pf::Guid *, pf::i32 *, bool)>;
    // The widget layer's folder drop-down (root, list to select, anchor
    // window, anchor rectangle in screen coordinates, height, flags) -> the
    // chosen folder, null when none.
    using FolderDropDown = std::function<pf::shell::IdList(const pf::u8 *root, const pf::u8 *select,
        QWidget *window, const QRectLike &rect, int height, pf::u32 flags)>;
    // The rename dialog of the item menus (list, shown name) -> new list.
    using RenamePrompt
        = std::function<pf::shell::IdList(QWidget *window, const pf::u8 *list, const QString &name)>;
    // The widget layer's "Create New Folder" dialog: (window, folder path)
    // -> the name, empty when cancelled.
    using NewFolderPrompt = std::function<QString(QWidget *window, const QString &folder)>;
    // The icon indexes of the system image lists, given by the widget layer:
    // (list, open, kind) -> index.
    void setIconSource(std::function<int(const pf::u8 *, bool, int)> source)
    {
        m_iconSource = std::move(source);
    }
    void setNewFolderPrompt(NewFolderPrompt prompt) { m_newFolderPrompt = std::move(prompt); }
    void setRenamePrompt(RenamePrompt prompt) { m_renamePrompt = std::move(prompt); }
    // The sound of a verb with nothing to act on (the widget layer's beep;
    // silent without one).
    void setRefusalBeep(std::function<void()> beep) { m_refusalBeep = std::move(beep); }
    void setFolderDropDown(FolderDropDown dropDown) { m_folderDropDown = std::move(dropDown); }
    void setStoreIcon(StoreIcon storeIcon) { m_storeIcon = std::move(storeIcon); }
    void setPreviewerHooks(PreviewerHooks hooks) { m_previewerHooks = std::move(hooks); }
    // A panel shows an item (absolute list): its view and the item's folder
    // go to the outs (references for the caller), given by the desktop.
    using OpenItem
        = std::function<pf::HResult(const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder)>;
    void setOpenItem(OpenItem open) { m_openItem = std::move(open); }
    // The widget layer's wait cursor (on, then off; calls may nest) while
    // the engine reads folders on the user-interface thread.
    void setWaitCursor(std::function<void(bool on)> cursor) { m_waitCursor = std::move(cursor); }

    // Shows the wait cursor for its lifetime.
    class WaitCursor
    {
    public:
        explicit WaitCursor(const CEngineUiHooks &hooks)
            : m_cursor(hooks.m_waitCursor)
        {
            if (m_cursor)
                m_cursor(true);
        }
        ~WaitCursor()
        {
            if (m_cursor)
                m_cursor(false);
        }
        WaitCursor(const WaitCursor &) = delete;
        WaitCursor &operator=(const WaitCursor &) = delete;

    private:
        std::function<void(bool)> m_cursor;
    };

private:
    friend class CShellBrowserEngine;
    friend class CEngineNames;
    friend class CEngineHostBrowser;
    friend class CEngineViews;
    friend class CEngineMenus;
    CShellBrowserEngine &m_engine;
    std::function<int(const pf::u8 *, bool, int)> m_iconSource;
    NewFolderPrompt m_newFolderPrompt;
    RenamePrompt m_renamePrompt;
    std::function<void()> m_refusalBeep;
    FolderDropDown m_folderDropDown;
    StoreIcon m_storeIcon;
    PreviewerHooks m_previewerHooks;
    OpenItem m_openItem;
    std::function<void(bool)> m_waitCursor;
};
