// The selection tree's check states and the mail text written from it.

#include "desktop/web/MailLinks.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<MailLinkNode> section(
    const QString &name, const QString &link, const QString &comment = {}, int linkKind = 1)
{
    auto node = std::make_unique<MailLinkNode>(name, link, comment);
    node->kind = MailLinkNode::LinkRecord;
    node->linkKind = linkKind;
    node->chosen = 1;
    return node;
}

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
    MailLinkNode *a = drawer->add(section(QStringLiteral("A"), QStringLiteral("http://a")));
    MailLinkNode *b = drawer->add(section(QStringLiteral("B"), QStringLiteral("http://b")));
    EXPECT_EQ(drawer->GetCheckState(), 1);
    EXPECT_EQ(drawer->CountSelectable(), 2);
    b->chosen = 0;
    EXPECT_EQ(drawer->GetCheckState(), 2);
    a->excluded = 1;
    EXPECT_EQ(drawer->GetCheckState(), 0) << "an excluded section counts as not chosen";
    EXPECT_EQ(drawer->CountSelectable(), 1);
    drawer->SetChecked(1);
    EXPECT_TRUE(a->chosen && b->chosen);
    EXPECT_EQ(drawer->GetCheckState(), 2);
    EXPECT_EQ(group(MailLinkNode::DrawerRecord, QStringLiteral("Empty"))->GetCheckState(), 0);
}

TEST(MailLinks, OneSectionGivesItsNameCommentAndLinkLines)
{
    QString sent;
    QString subject;
    const linkmail::Sender send = [&](const QString &s, const QString &text) {
        subject = s;
        sent = text;
        return true;
    };
    EXPECT_TRUE(
        linkmail::SendSectionLinkMail(QStringLiteral("Home"), QStringLiteral("http://h"), QString(), send));
    EXPECT_EQ(subject, QStringLiteral("Velunor Desktop Links"));
    EXPECT_EQ(sent, QStringLiteral("Home\n\r\thttp://h\n\r\n\r"));

    EXPECT_TRUE(linkmail::SendSectionLinkMail(QStringLiteral("Home"), QStringLiteral("http://h"),
        QStringLiteral("<b>Fish &amp; chips</b> &eacute;"), send));
    EXPECT_EQ(sent, QStringLiteral("Home\n\rFish & chips \u00e9\n\r\thttp://h\n\r\n\r"));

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
    EXPECT_EQ(linkmail::NodeMailText(*cabinet, false),
        QStringLiteral("Work\n\r"
                       "\tNews\n\r"
                       "\t\tA\n\r\t\t\thttp://a\n\r\n\r"));

    // Nothing chosen: an empty mail.
    cabinet->SetChecked(0);
    EXPECT_EQ(linkmail::NodeMailText(*cabinet, true), QString());
}
