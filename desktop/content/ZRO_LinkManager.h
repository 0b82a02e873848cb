#pragma once
// The Link Manager: the desktop's pool of link targets, one CZR_Link per
// target, shared by their holders (sections, link tools). Holders ask it to
// share a link for a list, a text, a recording or another link; they pass
// the link they hold now and themselves, and get back the link they hold
// afterwards. The pool is never written: each link goes inside its holder's
// record and comes back through ReadLink.
//
// The pool keeps the order in which links were made, and the lookups answer
// the first link in that order that fits; they look up through two hash
// indexes (list bytes, compared text), so reading a desktop stays linear.
//
// Threading: the main thread only.
// Errors: sharing answers null when no link can be made; the holder then
// holds none.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/objects/ManagerObject.h"

#include "platform/com/ComPtr.h"
#include "platform/core/Guid.h"

#include <QHash>

#include <map>

class CProgressSink;
class ILoginStore;
class CZR_LinkToolList;

class CZRO_LinkManager : public CManagerObject, public ContentServicesHolder
{
public:
    // The services are not owned (null: nothing is shown).
    explicit CZRO_LinkManager(const DesktopServices &services);
    ~CZRO_LinkManager() override;

    // Joins the Desktop Manager as its last child.
    bool Init(CZRO_BaseObject *desktopManager);
    int GetImageIndex(bool selected) const override;

    // ---- the pool
    bool RegisterLink(CZR_Link *link);
    bool UnregisterLink(CZR_Link *link);
    // The link's keys changed (text, list, kind).
    void Reindex(CZR_Link *link);
    // In pool order.
    std::vector<CZR_Link *> pool() const;
    int poolSize() const { return int(m_pool.size()); }

    // ---- sharing
    CZR_Link *ShareLinkFromPidl(const pf::u8 *list, CZR_Link *current, ILinkUser *user);
    CZR_Link *ShareLinkFromText(const QString &text, CZR_Link *current, ILinkUser *user, pf::u32 kind,
        const QString &script, const QString &frames, const CGuid &loginId);
    CZR_Link *ShareRecordingLink(
        CZR_Link *current, ILinkUser *user, const QString &name, const QByteArray &bytes, bool protectedData);
    CZR_Link *ShareLink(const CZR_Link *source, CZR_Link *current, ILinkUser *user);
    CZR_Link *ReadLink(pf::Archive &ar, CZR_Link *current, ILinkUser *user);
    // False when the user was not registered (the link then stays).
    bool ReleaseLink(CZR_Link *link, ILinkUser *user);

    CZR_Link *FindLinkByItemIdList(const pf::u8 *list) const;
    CZR_Link *FindLinkByValues(const QString &text, const QString &script, const QString &frames,
        pf::u32 kind, const CGuid &loginId) const;
    CZR_Link *FindRecordingLink(const QString &name, const QByteArray &bytes, bool protectedData) const;

    // ---- icons and choosing
    // Which image list an icon index of GetLinkIcon is in.
    enum class IconList { System, Own };
    // Own icons: 1 feed, 2 news query.
    static constexpr int feedIcon = 1;
    static constexpr int queryIcon = 2;
    // The link's small icon; -1 for none (no link, an RSS container).
    int GetLinkIcon(CZR_Link *link, IconList *list) const;
    // Lets the user choose the holder's target: the Modify Link dialog
    // without a control, else the chooser for the kind anchored at the
    // control. The link the holder holds afterwards.
    CZR_Link *ModifyLink(CZR_Link *current, ILinkUser *user, pf::u32 kind, QWidget *control);
    // The folder or file chooser for the kind; true when the holder's link
    // changed.
    bool BrowseLink(QWidget *control, CZR_Link **link, ILinkUser *user, pf::u32 kind);

    // The Desktop Manager's link tools, which the manager's page edits.
    void setToolList(CZR_LinkToolList *tools) { m_tools = tools; }
    CZR_LinkToolList *toolList() const { return m_tools; }

    // ---- recorded logins
    // Each holder of a link that carries a login counts as one use of it in
    // the store; the uses still counted are given back when the store
    // changes or the pool goes, so a closed desktop keeps none.
    void setLoginStore(ILoginStore *store);
    void loginUseChanged(const CGuid &login, bool used);

    // ---- moving targets
    void RebaseLinks(const pf::u8 *oldFolder, const pf::u8 *newFolder);
    int ReplaceLinkPrefixes(const QString &oldPrefix, const QString &newPrefix);

private:
    void indexAdd(CZR_Link *link);
    void indexRemove(CZR_Link *link);
    static void removeFrom(
        QHash<QString, std::vector<CZR_Link *>> &index, const QString &key, CZR_Link *link);
    static void removeFrom(
        QHash<QByteArray, std::vector<CZR_Link *>> &index, const QByteArray &key, CZR_Link *link);
    CZR_Link *fill(CZR_Link *link, bool ok);

    std::map<pf::u64, CZR_Link *> m_pool; // by the order of making
    QHash<QByteArray, std::vector<CZR_Link *>> m_byList;
    QHash<QString, std::vector<CZR_Link *>> m_byValue;
    pf::u64 m_nextSerial = 1;
    CZR_LinkToolList *m_tools = nullptr;
    pf::ComPtr<ILoginStore> m_loginStore;
    QHash<pf::Guid, int> m_loginUses;
};
