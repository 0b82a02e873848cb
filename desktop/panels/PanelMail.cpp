// Collecting the mail-link records of sections, drawers and cabinets.

#include "desktop/panels/PanelMail.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZR_Link.h"
#include "desktop/pidl/PidlHelpers.h"

#include <QDir>
#include <QFileInfo>

namespace panelmail {

namespace {

// Which mail a link record goes into: a drawer mail asks a links-library
// item's own folder for its address.
enum class Mail { Cabinet, Drawer };

// A links-library item's address in a drawer mail: the location of a link,
// feed or news query, placeholders expanded and an Internet shortcut read;
// link kind 2 (a link) or 3 (the others) for an address that is no disk
// path, else 0.
void drawerAddressOf(const CZR_Link *link, CContentShell &shell, QString *address, int *linkKind)
{
    constexpr int linkNode = 4, feedNode = 10, queryNode = 12;
    const int node = link->QueryFolderValue() & 0xFFFF;
    *linkKind = 0;
    if (node != linkNode && node != feedNode && node != queryNode)
        return;
    *address = CZR_Link::ReadablePath(shell.LinkFolderLocation(link->itemIdList().data()).left(2048));
    if (address->endsWith(QLatin1String(".url"), Qt::CaseInsensitive) && QFileInfo(*address).isFile()) {
        const QString url = ReadInternetShortcutUrl(*address);
        if (!url.isEmpty())
            *address = url;
    }
    if (!address->isEmpty() && QDir::isRelativePath(*address))
        *linkKind = node == linkNode ? 2 : 3;
}

// The address and link kind a section's link gives a drawer or cabinet
// mail; false for a link without one. The section's tree reads the
// library's folders (its link may be its own, held by no Link Manager).
bool addressOf(const CZRO_Section *section, Mail mail, QString *address, int *linkKind)
{
    const CZR_Link *link = section->link();
    if (!link)
        return false;
    if (link->kind() == LinkKind::VirtualFolder && link->IsLinkLibraryTarget()) {
        if (mail == Mail::Drawer) {
            drawerAddressOf(link, *contentOf(section).shell, address, linkKind);
        } else {
            *address = link->GetLibraryAddress();
            *linkKind = 2;
        }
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
    return record;
}

// A section's record; an empty comment of a links-library item takes the
// item's description.
std::unique_ptr<MailLinkNode> sectionObjectRecord(const CZRO_Section *section)
{
    auto record = objectRecord(MailLinkNode::LinkRecord, section);
    const CZR_Link *link = section->link();
    if (record->comment.isEmpty() && link && link->IsLinkLibraryTarget()) {
        QString name;
        link->GetLinkLibraryNameAndComment(&name, &record->comment);
    }
    return record;
}

std::unique_ptr<MailLinkNode> linkRecordFor(const CZRO_Section *section, Mail mail)
{
    QString address;
    int linkKind = 0;
    if (!section || !addressOf(section, mail, &address, &linkKind))
        return nullptr;
    auto record = sectionObjectRecord(section);
    record->address = address;
    record->linkKind = linkKind;
    return record;
}

std::unique_ptr<MailLinkNode> drawerRecordFor(const CZRO_Drawer *drawer, Mail mail)
{
    if (!drawer)
        return nullptr;
    auto record = objectRecord(MailLinkNode::DrawerRecord, drawer);
    for (const CZRO_BaseObject *child : drawer->children())
        if (auto link = linkRecordFor(static_cast<const CZRO_Section *>(child), mail))
            record->add(std::move(link));
    return record;
}

} // namespace

std::unique_ptr<MailLinkNode> linkRecord(const CZRO_Section *section)
{
    return linkRecordFor(section, Mail::Cabinet);
}

std::unique_ptr<MailLinkNode> drawerRecord(const CZRO_Drawer *drawer)
{
    return drawerRecordFor(drawer, Mail::Drawer);
}

std::unique_ptr<MailLinkNode> cabinetRecord(const CZRO_Cabinet *cabinet)
{
    if (!cabinet)
        return nullptr;
    auto record = objectRecord(MailLinkNode::CabinetRecord, cabinet);
    for (const CZRO_BaseObject *child : cabinet->children()) {
        auto drawer = drawerRecordFor(static_cast<const CZRO_Drawer *>(child), Mail::Cabinet);
        if (drawer && !drawer->children.empty())
            record->add(std::move(drawer));
    }
    return record;
}

std::unique_ptr<MailLinkNode> sectionRecord(const CZRO_Section *section, SectionMail *found)
{
    auto record = sectionObjectRecord(section);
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
