// Collecting the mail-link records of sections, drawers and cabinets.

#include "desktop/panels/PanelMail.h"

#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"

namespace panelmail {

namespace {

// The address and link kind a section's link gives a drawer or cabinet
// mail; false for a link without one.
bool addressOf(const CZR_Link *link, QString *address, int *linkKind)
{
    if (!link)
        return false;
    if (link->kind() == LinkKind::VirtualFolder && link->IsLinkLibraryTarget()) {
        // Deferred: the node type and address text of the item's own folder
        // in a drawer mail (the links library's folder interface).
        *address = link->GetLibraryAddress();
        *linkKind = 2;
        return true;
    }
    if (link->kind() == LinkKind::Web) {
        *address = link->GetAddressOrPath();
        *linkKind = 1;
        return true;
    }
    return false;
}

std::unique_ptr<MailLinkNode> objectRecord(int kind, const CZRO_BaseObject *object)
{
    auto record = std::make_unique<MailLinkNode>();
    record->kind = kind;
    record->guid = object->objectGuid();
    record->name = object->GetDisplayName();
    record->comment = object->GetComment();
    // Deferred: an empty comment of a links-library item takes the item's
    // description (the links library's item texts).
    return record;
}

} // namespace

std::unique_ptr<MailLinkNode> linkRecord(const CZRO_Section *section)
{
    QString address;
    int linkKind = 0;
    if (!section || !addressOf(section->link(), &address, &linkKind))
        return nullptr;
    auto record = objectRecord(MailLinkNode::LinkRecord, section);
    record->address = address;
    record->linkKind = linkKind;
    return record;
}

std::unique_ptr<MailLinkNode> drawerRecord(const CZRO_Drawer *drawer)
{
    if (!drawer)
        return nullptr;
    auto record = objectRecord(MailLinkNode::DrawerRecord, drawer);
    for (const CZRO_BaseObject *child : drawer->children())
        if (auto link = linkRecord(static_cast<const CZRO_Section *>(child)))
            record->add(std::move(link));
    return record;
}

std::unique_ptr<MailLinkNode> cabinetRecord(const CZRO_Cabinet *cabinet)
{
    if (!cabinet)
        return nullptr;
    auto record = objectRecord(MailLinkNode::CabinetRecord, cabinet);
    for (const CZRO_BaseObject *child : cabinet->children()) {
        auto drawer = drawerRecord(static_cast<const CZRO_Drawer *>(child));
        if (drawer && !drawer->children.empty())
            record->add(std::move(drawer));
    }
    return record;
}

std::unique_ptr<MailLinkNode> sectionRecord(const CZRO_Section *section, SectionMail *found)
{
    auto record = objectRecord(MailLinkNode::LinkRecord, section);
    record->linkKind = 1;
    record->chosen = 1;
    const CZR_Link *link = section->link();
    const pf::u32 kind = link ? link->kind() : 0;
    *found = SectionMail::Address;
    if (kind == LinkKind::VirtualFolder && link->IsLinkLibraryTarget()) {
        record->address = link->GetLibraryAddress();
    } else if (kind == LinkKind::Web || kind == LinkKind::RssFeed || kind == LinkKind::NewsQuery) {
        record->address = link->GetAddressOrPath();
    } else if (kind == LinkKind::RssContainer
        || (kind >= LinkKind::Folder && kind <= LinkKind::Recording && (kind & (kind - 1)) == 0
            && kind != LinkKind::Web)) {
        *found = SectionMail::NoInternetLink;
    } else {
        *found = SectionMail::EmptyAddress;
    }
    return record;
}

} // namespace panelmail
