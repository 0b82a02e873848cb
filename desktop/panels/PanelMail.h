#pragma once
// The records the panel's three mail commands collect: a cabinet record
// with its drawer records, each with the link records of its sections that
// carry a web address. The web tools' mail sender lets the user choose and
// confirm them and writes the mail.
//
// Threading: the main thread only.

#include "desktop/web/mail/MailLinks.h"

#include <memory>

class CZRO_Cabinet;
class CZRO_Drawer;
class CZRO_Section;

namespace panelmail {

// What the single-section command finds in a section's link.
enum class SectionMail {
    Address, // a web address (or a links-library item's)
    NoInternetLink, // a folder, a file or another item of the disk
    EmptyAddress, // another kind: the dialog opens with an empty address
};

// The link record of a section that carries an address, as a cabinet mail
// has it; null for one that does not.
std::unique_ptr<MailLinkNode> linkRecord(const CZRO_Section *section);
// The drawer's record with the link records of its sections in order; a
// links-library item gives its own folder's address.
std::unique_ptr<MailLinkNode> drawerRecord(const CZRO_Drawer *drawer);
// The cabinet's record with its drawer records; drawers without a link
// record are left out.
std::unique_ptr<MailLinkNode> cabinetRecord(const CZRO_Cabinet *cabinet);
// The single-section command's record (kind 3, link kind 1, chosen) and
// what the section's link gave.
std::unique_ptr<MailLinkNode> sectionRecord(const CZRO_Section *section, SectionMail *found);

} // namespace panelmail
