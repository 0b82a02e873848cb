#pragma once
// The links the user mails out of the desktop: the selection tree of
// cabinets, drawers and sections, the mail text written from it and the
// hand-over of subject and text to a mail sender.
//
// A node owns its children. Threading: the main thread only.

#include "desktop/text/Guid.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct MailLinkNode
{
    enum Kind { CabinetRecord = 1, DrawerRecord = 2, LinkRecord = 3 };
    // 3 a section (a leaf); any other value a group.
    int kind = 0;
    // Sections: 1 a link with an internet address, 2 a links-library folder
    // with one, 3 a links-library feed folder; 0 otherwise.
    int linkKind = 0;
    CGuid guid;
    QString name;
    QString address;
    // May hold HTML.
    QString comment;
    // Sections: chosen for the mail.
    int chosen = 0;
    // Sections: hidden by the drawer dialog's filters.
    int excluded = 0;
    MailLinkNode *parent = nullptr;
    std::vector<std::unique_ptr<MailLinkNode>> children;

    MailLinkNode() = default;
    MailLinkNode(const QString &n, const QString &link, const QString &c)
        : name(n)
        , address(link)
        , comment(c)
    {
    }

    MailLinkNode *add(std::unique_ptr<MailLinkNode> child)
    {
        child->parent = this;
        children.push_back(std::move(child));
        return children.back().get();
    }

    // 0 none, 1 all, 2 some of the subtree's sections chosen (and shown).
    int GetCheckState() const;
    // The sections of the subtree the filters leave shown.
    int CountSelectable() const;
    void SetChecked(int value);
};

// One headline offered for mail.
struct HeadlineMailItem
{
    QString title;
    QString link;
    // May hold HTML.
    QString description;
    QString feed;
    // Chosen for the mail (the headline views choose them before the dialog).
    int checked = 0;
};

namespace linkmail {

// Hands subject and text to the mail program; true once handed over.
using Sender = std::function<bool(const QString &subject, const QString &text)>;

// Appends the node's lines and its subtree's, indented by a TAB per
// ancestor; lines end with "\n\r".
void BuildNodeMailText(const MailLinkNode &node, QString &text, bool includeComment);
// The whole text of a tree with the HTML entities decoded once.
QString NodeMailText(const MailLinkNode &root, bool includeComment);

// Appends the chosen headlines: each feed's name once before its first
// headline, its headlines indented by a TAB and their links by two.
void BuildHeadlineMailText(
    const std::vector<HeadlineMailItem> &items, QString &text, bool includeDescription);
// The whole text with the HTML entities decoded once.
QString HeadlineMailText(const std::vector<HeadlineMailItem> &items, bool includeDescription);
bool SendHeadlineMail(
    const std::vector<HeadlineMailItem> &items, bool includeDescription, const Sender &send);

// Subject "Velunor Desktop Links", no attachment.
bool SendNodeMail(const MailLinkNode &root, bool includeComment, const Sender &send);
// One chosen section; the comment goes in when it is not empty.
bool SendSectionLinkMail(
    const QString &name, const QString &link, const QString &comment, const Sender &send);

} // namespace linkmail
