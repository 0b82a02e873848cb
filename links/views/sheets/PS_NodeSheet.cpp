#include "links/views/sheets/PS_NodeSheet.h"

CPS_NodeSheet::CPS_NodeSheet(const QString &caption, QWidget *parent)
    : pf::ui::PropertySheet(caption, parent, true)
{
    // Room for the tabs of a feed sheet side by side.
    setMinimumWidth(520);
}

NodeProperties CPS_NodeSheet::Values() const
{
    NodeProperties v;
    v.type = GetNodeType();
    v.name = GetName();
    v.comment = GetComment();
    v.location = GetLocation();
    v.script = GetScript();
    v.title = GetTitle();
    v.frames = GetFramesText();
    if (const pf::Guid *icon = GetIconGuid())
        v.icon = *icon;
    v.login = GetLoginGuid();
    v.hasFeedSettings = GetFeedSettings(&v.interval, &v.keep, &v.useAuthentication);
    if (v.hasFeedSettings)
        GetSignIn(&v.user, &v.password);
    if (const CRSS_Channel *channel = GetContainerChannel())
        v.containerChannel = *channel;
    v.recorded = GetRecordedData();
    return v;
}

int CPS_NodeSheet::CreateChildFromSheet(CSF_Node *folder, QWidget *owner, pf::u16 type) const
{
    if (!folder)
        return 4;
    const NodeProperties v = Values();
    NewItemSource source;
    source.name = v.name;
    source.comment = v.comment;
    source.location = v.location;
    source.script = v.script;
    source.title = v.title;
    source.feedText = v.frames;
    source.icon = v.icon;
    source.login = v.login;
    source.created = GetCreatedDate();
    source.modified = GetModifiedDate();
    source.hasFeedSettings = v.hasFeedSettings;
    source.interval = v.interval;
    source.keep = v.keep;
    source.useAuthentication = v.useAuthentication;
    source.user = v.user;
    source.password = v.password;
    source.containerChannel = v.containerChannel;
    if (v.recorded)
        source.recorded = *v.recorded;
    source.feedStore = GetFeedStore();
    return folder->AddChildFromSource(owner, source, type, false, true, true, true);
}
