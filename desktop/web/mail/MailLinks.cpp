// The mail text of a selection tree and its hand-over to a sender.

#include "desktop/web/mail/MailLinks.h"

#include "desktop/helpers/FeedTextDecoding.h"
#include "desktop/helpers/HtmlToText.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/Commands.h"

// Works upwards from the leaves: a group is 1 or 0 only when its children all agree. A child that
// is itself 2 clears both flags, so a mixed state deep down reaches the root. Children 1 and 0
// give 2; so do a chosen section and a hidden one, because hidden counts as 0.
int MailLinkNode::GetCheckState() const
{
    // The test is for missing children, not for the kind, so an empty group lands here too;
    // SetChecked never sets chosen on a group, which leaves it at 0.
    if (children.empty())
        return chosen && !excluded ? 1 : 0;
    bool all = true;
    bool none = true;
    for (const auto &child : children) {
        const int state = child->GetCheckState();
        all = all && state == 1;
        none = none && state == 0;
    }
    return all ? 1 : none ? 0 : 2;
}

// Counts by kind, so an empty group adds 0, and whether a section is chosen plays no part.
int MailLinkNode::CountSelectable() const
{
    if (kind == LinkRecord)
        return excluded ? 0 : 1;
    int count = 0;
    for (const auto &child : children)
        count += child->CountSelectable();
    return count;
}

void MailLinkNode::SetChecked(int value)
{
    // Hidden sections take the value as well; they stay out of the mail because excluded is tested
    // again when the text is built.
    if (kind == LinkRecord)
        chosen = value;
    for (const auto &child : children)
        child->SetChecked(value);
}

namespace linkmail {

namespace {

// The line break these mails have always had: line feed, then return.
const QString kBreak = QStringLiteral("\n\r");

QString plainText(const QString &html)
{
    CHtmlToText converter;
    return converter.GetText(html);
}

// Counts the parents up to the root, which itself has depth 0.
int depthOf(const MailLinkNode &node)
{
    int depth = 0;
    for (const MailLinkNode *p = node.parent; p; p = p->parent)
        ++depth;
    return depth;
}

} // namespace

// Writes a node before its children, so the text follows the order of the tree. The indent comes
// from the parent chain, so a subtree passed on its own keeps the depth it has in the full tree.
void BuildNodeMailText(const MailLinkNode &node, QString &text, bool includeComment)
{
    const QString indent(depthOf(node), QLatin1Char('\t'));
    const bool withComment = includeComment && !node.comment.isEmpty();
    if (node.kind != MailLinkNode::LinkRecord) {
        // A group's heading appears only when at least one section below it goes into the mail.
        if (node.GetCheckState() != 0) {
            text += indent + node.name + kBreak;
            if (withComment)
                text += indent + plainText(node.comment) + kBreak;
        }
        for (const auto &child : node.children)
            BuildNodeMailText(*child, text, includeComment);
        return;
    }
    if (!node.chosen || node.excluded)
        return;
    text += indent + node.name + kBreak;
    if (withComment)
        text += indent + plainText(node.comment) + kBreak;
    // The address stands one TAB deeper than the name: a section with two ancestors has its name
    // after two TABs and its address after three. The second break leaves an empty line before the
    // next entry.
    text += indent + QLatin1Char('\t') + node.address + kBreak + kBreak;
}

QString NodeMailText(const MailLinkNode &root, bool includeComment)
{
    QString text;
    BuildNodeMailText(root, text, includeComment);
    // Decoding runs over the finished text, so names and addresses are covered along with the
    // comments.
    DecodeHtmlEntities(text);
    return text;
}

bool SendNodeMail(const MailLinkNode &root, bool includeComment, const Sender &send)
{
    // Calling an empty std::function would throw, so a missing sender is answered with false.
    if (!send)
        return false;
    return send(pf::StringTable::text(IDS_MAIL_SUBJECT), NodeMailText(root, includeComment));
}

bool SendSectionLinkMail(const QString &name, const QString &link, const QString &comment, const Sender &send)
{
    // A lone node without a parent: its name gets no indent and its address one TAB. It must be
    // marked as a chosen section, or the text would come out empty.
    MailLinkNode node(name, link, comment);
    node.kind = MailLinkNode::LinkRecord;
    node.linkKind = 1;
    node.chosen = 1;
    return SendNodeMail(node, !comment.isEmpty(), send);
}

void BuildHeadlineMailText(const std::vector<HeadlineMailItem> &items, QString &text, bool includeDescription)
{
    QString feed;
    QString prefix;
    for (const HeadlineMailItem &item : items) {
        // Skipped before the feed is compared, so a feed with nothing checked gets no heading.
        if (!item.checked)
            continue;
        // Compared only with the previous checked headline, so the items must arrive grouped by
        // feed: the order A, B, A writes the heading A twice. Headlines without a feed get neither
        // heading nor indent.
        if (item.feed != feed) {
            feed = item.feed;
            if (!feed.isEmpty()) {
                text += feed + QStringLiteral("\n\n");
                prefix = QStringLiteral("\t");
            } else {
                prefix.clear();
            }
        }
        // The headline's own line has always ended with two line feeds.
        text += prefix + item.title + QStringLiteral("\n\n");
        if (includeDescription && !item.description.isEmpty())
            text += prefix + plainText(item.description) + kBreak;
        text += prefix + QLatin1Char('\t') + item.link + kBreak + kBreak + kBreak;
    }
}

QString HeadlineMailText(const std::vector<HeadlineMailItem> &items, bool includeDescription)
{
    QString text;
    BuildHeadlineMailText(items, text, includeDescription);
    DecodeHtmlEntities(text);
    return text;
}

bool SendHeadlineMail(const std::vector<HeadlineMailItem> &items, bool includeDescription, const Sender &send)
{
    if (!send)
        return false;
    return send(pf::StringTable::text(IDS_MAIL_SUBJECT), HeadlineMailText(items, includeDescription));
}

} // namespace linkmail
