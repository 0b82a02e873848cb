#pragma once
// The engine's second identity: the host interface through which the links
// library and the administrator item reach the desktop (icons from the
// icon store, previewers, services, change notices, the folder drop-down),
// and the attaching of the administrator item. Its reference count is the
// engine's.

#include "interfaces/IHostBrowser.h"

class IPreviewerSite;
class CShellBrowserEngine;

class CEngineHostBrowser final : public IHostBrowser
{
public:
    explicit CEngineHostBrowser(CShellBrowserEngine &owner)
        : m_engine(owner)
    {
    }
    CEngineHostBrowser(const CEngineHostBrowser &) = delete;
    CEngineHostBrowser &operator=(const CEngineHostBrowser &) = delete;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;

    pf::HResult ItemChanged(pf::u8 *list, pf::u32 mode) override;
    pf::HResult OnChangeNotify(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2) override;
    pf::HResult Reserved() override;
    pf::HResult OpenItem(const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder) override;
    pf::HResult GetStoreIcon(QWidget *window, void **largeList, void **smallList, pf::Guid *iconId,
        pf::i32 *index, bool choose) override;
    pf::HResult GetPreviewer(QWidget *window, pf::IUnknown **previewer) override;
    // As GetPreviewer, the previewer reporting to `site`.
    pf::HResult GetSitedPreviewer(QWidget *window, IPreviewerSite *site, pf::IUnknown **previewer);
    pf::HResult RegisterPreviewer(pf::IUnknown *previewer) override;
    pf::HResult GetLocationText(char *buffer, pf::u32 size) override;
    pf::HResult IsLocalInstall() override;
    pf::HResult QueryService(const pf::Guid &iid, void **out) override;
    pf::HResult ShowFolderDropDown(const pf::u8 *root, const pf::u8 *select, QWidget *window,
        const QRectLike &rect, int height, pf::u32 flags, pf::shell::IdList *out) override;
    pf::HResult ForwardToFirstPanel(pf::i64 value1, pf::i64 value2) override;
    pf::HResult ForwardToActivePanel(pf::i64 value1, pf::i64 value2, pf::i64 value3) override;
    pf::HResult QueueChangeDispatch(const pf::u8 *list, pf::u32 flags) override;
    pf::HResult HasSection(const QString &category, const QString &guidText) override;

    // Hands the host interface to the administrator item (attach) or takes
    // it back.
    bool AttachAdministratorItem(bool attach);
    // A list saved from the desktop's links item, re-rooted at the bookmark
    // root; null for any other list.
    pf::shell::IdList TranslateLinksPath(const pf::u8 *list);

private:
    CShellBrowserEngine &m_engine;
};
