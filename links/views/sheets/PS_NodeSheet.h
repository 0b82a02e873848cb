#pragma once
// CPS_NodeSheet: the base of every node sheet of the links library. Beside
// being a property sheet it answers the node values a node reads what the
// user entered from: the node takes them only through Values(), in its
// child-from-sheet and apply operations.
//
// Threading: the GUI thread.

#include "links/core/SF_Node.h"
#include "platform/ui/PropertySheet.h"

class CPS_NodeSheet : public pf::ui::PropertySheet
{
public:
    CPS_NodeSheet(const QString &caption, QWidget *parent);

    virtual QString GetLocation() const = 0;
    virtual QString GetName() const = 0;
    virtual QString GetComment() const = 0;
    virtual pf::u16 GetNodeType() const = 0;
    virtual QString GetTitle() const = 0;
    virtual QString GetScript() const = 0;
    // Null without a page that holds one.
    virtual const pf::Guid *GetIconGuid() const = 0;
    virtual QString GetFramesText() const = 0;
    virtual double GetCreatedDate() const = 0;
    virtual double GetModifiedDate() const = 0;
    virtual pf::Guid GetLoginGuid() const = 0;
    // Feeds and queries: the update settings and sign-in; false otherwise.
    virtual bool GetFeedSettings(pf::u32 *interval, pf::u32 *keep, pf::u32 *useAuthentication) const = 0;
    virtual pf::u32 GetSignIn(QString *user, QString *password) const = 0;
    // Containers: the channel the container page edited; null otherwise.
    virtual const CRSS_Channel *GetContainerChannel() const { return nullptr; }
    // Feeds: the headlines the sheet read (not owned); null otherwise.
    virtual const CRSS_Feed *GetFeedStore() const { return nullptr; }
    // Playback folders: the recorded block as the sheet rewrote it; none
    // otherwise.
    virtual std::optional<QByteArray> GetRecordedData() const { return std::nullopt; }

    // Everything above as the node reads it.
    NodeProperties Values() const;
    // The new node made under the folder from the values; 0 when made (see
    // CSF_Node::AddChildFromSource for the others).
    int CreateChildFromSheet(CSF_Node *folder, QWidget *owner, pf::u16 type) const;
};
