/*
 * Drives a skin sample window from a state's record. Register installs a factory that makes one
 * preview per request; each update then picks a skin, copies its looks into the window and lays
 * the record's tab settings over them. The window is held through a QPointer because its owner may
 * destroy it first, after which update does nothing.
 */
#include "desktop/looks/ui/TabPreview.h"

#include "desktop/controls/CtrlPeTab2D.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ui/DlgSkinSample.h"
#include "desktop/looks/ui/SampleTabHost.h"
#include "desktop/states/StateSnapshot.h"

CTabPreview::CTabPreview(QWidget *owner, CZRO_SkinManager *skins)
    : m_sample(new CDlgSkinSample(owner, false))
    , m_skins(skins)
{
    m_sample->Create();
    m_sample->closedCallback = [this] {
        // The handler is tested when the window closes, so it may be assigned after construction.
        if (closed)
            closed();
    };
}

CTabPreview::~CTabPreview()
{
    delete m_sample.data();
}

QWidget *CTabPreview::window()
{
    return m_sample.data();
}

void CTabPreview::update(const PanelStateRecord &record, int kind)
{
    if (!m_sample)
        return;
    const CZRO_Skin *skin = nullptr;
    if (m_skins) {
        // The first skin is the fallback and a matching id replaces it. With skins A, B and C and
        // a record naming B, the choice goes from A to B and stays; an unknown id leaves A.
        for (const CZRO_BaseObject *child : m_skins->children()) {
            const auto *s = dynamic_cast<const CZRO_Skin *>(child);
            if (s && !skin)
                skin = s;
            if (s && s->objectGuid() == record.skinId)
                skin = s;
        }
    }
    CDlgSkinSample &w = *m_sample;
    // Without a skin, the window keeps the looks it already has.
    if (skin) {
        const CSkinLook &look = skin->look();
        w.treeLook = look.treeLook;
        w.listLook = look.listLook;
        w.filterBarLook = look.filterBarLook;
        w.pageBarLook = look.pageBarLook;
        w.treeBorderStyle = look.treeBorderStyle;
        w.listBorderStyle = look.listBorderStyle;
    }
    w.showFilterTabs = record.filterBarVisible != 0;
    w.showPageTabs = record.pageTabsEnabled != 0 && record.tabVisible[5] != 0;
    w.SetSampleType(kind == 1 ? CDlgSkinSample::ListView : CDlgSkinSample::TreeView);
    // The drawer strip gives the rows, the section strip the tabs.
    const int first = kind == 1 ? 2 : 0;
    // Kind 1 reads entries 2 (rows) and 3 (tabs) of the record's arrays, any other kind entries 0
    // and 1.
    if (CCtrlViewHolder *holder = kind == 1 ? w.listHost() : w.treeHost()) {
        CtrlTab2DAppearance a = TabAppearanceFromSkin((kind == 1 ? w.listLook : w.treeLook).settings);
        a.rowStyle = record.tabStyle[size_t(first)];
        a.tabStyle = record.tabStyle[size_t(first + 1)];
        a.rowShown = record.tabVisible[size_t(first)] != 0;
        a.tabShown = record.tabVisible[size_t(first + 1)] != 0;
        holder->SetAppearance(a);
    }
    w.setWindowTitle(QStringLiteral("Tab Preview"));
}

namespace {
CZRO_SkinManager *(*g_skins)() = nullptr;
}

void CTabPreview::Register(CZRO_SkinManager *(*skins)())
{
    // The getter is kept rather than its result, so the manager is looked up when a preview is
    // made.
    g_skins = skins;
    CStatePages::setTabPreviewFactory([](QWidget *owner) -> std::unique_ptr<ITabPreview> {
        return std::make_unique<CTabPreview>(owner, g_skins ? g_skins() : nullptr);
    });
}
