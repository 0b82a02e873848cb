// The selection tree's check states and the mail text written from it.

#include "desktop/web/mail/MailLinks.h"

#include <gtest/gtest.h>

namespace {

// Builds a section that starts out chosen, so a test begins with everything ticked and clears only
// what it wants left out.
std::unique_ptr<MailLinkNode> section(
    const QString &name, const QString &link, const QString &comment = {}, int linkKind = 1)
{
    auto node = std::make_unique<MailLinkNode>(name, link, comment);
    node->kind = MailLinkNode::LinkRecord;
    node->linkKind = linkKind;
    node->chosen = 1;
    return node;
}

// Builds a container without a link. Its chosen flag is not set here, because the tests read a
// container's state from the sections added under it.
std::unique_ptr<MailLinkNode> group(int kind, const QString &name, const QString &comment = {})
{
    auto node = std::make_unique<MailLinkNode>(name, QString(), comment);
    node->kind = kind;
    return node;
}

} // namespace

TEST(MailLinks, CheckStatesCountTheChosenAndShownSections)
{
    auto drawer = group(MailLinkNode::DrawerRecord, QStringLiteral("News"));
    // add takes over the unique_ptr and hands back a plain pointer, so a and b can be used only
    // while drawer lives.
    MailLinkNode *a = drawer->add(section(QStringLiteral("A"), QStringLiteral("http://a")));
    MailLinkNode *b = drawer->add(section(QStringLiteral("B"), QStringLiteral("http://b")));
    EXPECT_EQ(drawer->GetCheckState(), 1);
    EXPECT_EQ(drawer->CountSelectable(), 2);
    b->chosen = 0;
    // The states are 0 for none, 1 for all and 2 for some: with A chosen and B not, the drawer
    // reads 2.
    EXPECT_EQ(drawer->GetCheckState(), 2);
    a->excluded = 1;
    EXPECT_EQ(drawer->GetCheckState(), 0) << "an excluded section counts as not chosen";
    EXPECT_EQ(drawer->CountSelectable(), 1);
    // SetChecked reaches the excluded A too, so both flags end at 1. The state is still 2 and not
    // 1, because A counts among the sections but not among the chosen ones.
    drawer->SetChecked(1);
    EXPECT_TRUE(a->chosen && b->chosen);
    EXPECT_EQ(drawer->GetCheckState(), 2);
    // A container without sections reads as not chosen, rather than as fully chosen.
    EXPECT_EQ(group(MailLinkNode::DrawerRecord, QStringLiteral("Empty"))->GetCheckState(), 0);
}

TEST(MailLinks, OneSectionGivesItsNameCommentAndLinkLines)
{
    QString sent;
    QString subject;
    // Keeps the texts of the latest call only, so each expectation has to follow its own send.
    const linkmail::Sender send = [&](const QString &s, const QString &text) {
        subject = s;
        sent = text;
        return true;
    };
    EXPECT_TRUE(
        linkmail::SendSectionLinkMail(QStringLiteral("Home"), QStringLiteral("http://h"), QString(), send));
    EXPECT_EQ(subject, QStringLiteral("Velunor Desktop Links"));
    // Lines end in LF then CR, the reverse of the usual pair. The empty comment adds no line, and
    // an empty line closes the entry.
    EXPECT_EQ(sent, QStringLiteral("Home\n\r\thttp://h\n\r\n\r"));

    EXPECT_TRUE(linkmail::SendSectionLinkMail(QStringLiteral("Home"), QStringLiteral("http://h"),
        QStringLiteral("<b>Fish &amp; chips</b> &eacute;"), send));
    // A comment is read as HTML: the tags go and the entities become characters before the text is
    // mailed.
    EXPECT_EQ(sent, QStringLiteral("Home\n\rFish & chips \u00e9\n\r\thttp://h\n\r\n\r"));

    // An empty sender makes the call return false.
    EXPECT_FALSE(
        linkmail::SendSectionLinkMail(QStringLiteral("Home"), QStringLiteral("http://h"), QString(), {}));
}

TEST(MailLinks, TreesIndentByDepthAndLeaveOutWhatIsNotChosen)
{
    auto cabinet = group(MailLinkNode::CabinetRecord, QStringLiteral("Work"), QStringLiteral("Cabinet note"));
    MailLinkNode *news = cabinet->add(group(MailLinkNode::DrawerRecord, QStringLiteral("News")));
    news->add(section(QStringLiteral("A"), QStringLiteral("http://a"), QStringLiteral("About A")));
    MailLinkNode *b = news->add(section(QStringLiteral("B"), QStringLiteral("http://b")));
    MailLinkNode *tools = cabinet->add(group(MailLinkNode::DrawerRecord, QStringLiteral("Tools")));
    MailLinkNode *c = tools->add(section(QStringLiteral("C"), QStringLiteral("http://c"), QString(), 2));

    // Each level adds one tab: Work has none, News one, A two and its link three. A comment sits
    // at the depth of the node it belongs to. C shows that link kind 2 is written just as kind 1
    // is.
    EXPECT_EQ(linkmail::NodeMailText(*cabinet, true),
        QStringLiteral("Work\n\rCabinet note\n\r"
                       "\tNews\n\r"
                       "\t\tA\n\r\t\tAbout A\n\r\t\t\thttp://a\n\r\n\r"
                       "\t\tB\n\r\t\t\thttp://b\n\r\n\r"
                       "\tTools\n\r"
                       "\t\tC\n\r\t\t\thttp://c\n\r\n\r"));

    // Hidden by a filter: kept chosen, yet out of the mail with its drawer's line.
    c->excluded = 1;
    b->chosen = 0;
    EXPECT_TRUE(c->chosen);
    // Without comments both notes go. News keeps its line because A is still in the mail, while
    // Tools has nothing left below it and disappears.
    EXPECT_EQ(linkmail::NodeMailText(*cabinet, false),
        QStringLiteral("Work\n\r"
                       "\tNews\n\r"
                       "\t\tA\n\r\t\t\thttp://a\n\r\n\r"));

    // Nothing chosen: an empty mail.
    cabinet->SetChecked(0);
    // Clearing the cabinet reaches A two levels down, and with no section left even the Work line
    // is dropped.
    EXPECT_EQ(linkmail::NodeMailText(*cabinet, true), QString());
}

TEST(MailLinks, HeadlineTextsGroupByFeedAndLeaveOutTheUnchosen)
{
    const auto item = [](const char *title, const char *feed, int checked = 1, const char *description = "") {
        return HeadlineMailItem { QString::fromUtf8(title),
            QStringLiteral("http://h/") + QLatin1String(title), QString::fromUtf8(description),
            QString::fromUtf8(feed), checked };
    };
    struct Case
    {
        const char *name;
        std::vector<HeadlineMailItem> items;
        bool description;
        QString text;
    };
    // Feed and title lines end in two LFs here, while LF CR three times follows each link. A feed
    // name is written once above its headlines, as F1 is for A and B, and moves them one tab in. A
    // headline without a feed goes back to the margin, even after one that has a feed.
    const Case cases[] = {
        { "one without feed", { item("A", "") }, false, QStringLiteral("A\n\n\thttp://h/A\n\r\n\r\n\r") },
        { "two feeds", { item("A", "F1"), item("B", "F1"), item("C", "F2") }, false,
            QStringLiteral("F1\n\n\tA\n\n\t\thttp://h/A\n\r\n\r\n\r\tB\n\n\t\thttp://h/B\n\r\n\r\n\r"
                           "F2\n\n\tC\n\n\t\thttp://h/C\n\r\n\r\n\r") },
        { "no feed after a feed", { item("A", "F"), item("B", "") }, false,
            QStringLiteral("F\n\n\tA\n\n\t\thttp://h/A\n\r\n\r\n\rB\n\n\thttp://h/B\n\r\n\r\n\r") },
        { "unchosen left out", { item("A", "F", 0), item("B", "F") }, false,
            QStringLiteral("F\n\n\tB\n\n\t\thttp://h/B\n\r\n\r\n\r") },
        { "HTML description with entities", { item("A", "", 1, "<b>Fish &amp; chips</b>") }, true,
            QStringLiteral("A\n\nFish & chips\n\r\thttp://h/A\n\r\n\r\n\r") },
        { "description not wanted", { item("A", "", 1, "text") }, false,
            QStringLiteral("A\n\n\thttp://h/A\n\r\n\r\n\r") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(linkmail::HeadlineMailText(c.items, c.description), c.text);
    }
    QString subject, body;
    // Sends the two-feed row to show that the sender receives the same text that HeadlineMailText
    // returns.
    EXPECT_TRUE(linkmail::SendHeadlineMail(cases[1].items, false, [&](const QString &s, const QString &b) {
        subject = s;
        body = b;
        return true;
    }));
    EXPECT_EQ(subject, QStringLiteral("Velunor Desktop Links"));
    EXPECT_EQ(body, cases[1].text);
}
