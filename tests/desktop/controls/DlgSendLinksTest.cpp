// The dialogs that confirm mailed links: the section dialog's comment box,
// the tree dialog's check states, filters and choices.

#include "desktop/controls/DlgSendLinks.h"

#include "desktop/web/mail/MailLinks.h"
#include "platform/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<MailLinkNode> section(const QString &name, int linkKind)
{
    auto node = std::make_unique<MailLinkNode>(name, QStringLiteral("http://") + name, QString());
    node->kind = MailLinkNode::LinkRecord;
    node->linkKind = linkKind;
    return node;
}

// A cabinet with a drawer of two web sections and a drawer of one
// bookmark-folder section.
struct MailTree
{
    // add() takes the node over and hands back a plain pointer to it, so news, marks, a, b and c
    // stay valid just as long as root does.
    MailTree()
    {
        root = std::make_unique<MailLinkNode>(QStringLiteral("Work"), QString(), QString());
        root->kind = MailLinkNode::CabinetRecord;
        auto drawer = std::make_unique<MailLinkNode>(QStringLiteral("News"), QString(), QString());
        drawer->kind = MailLinkNode::DrawerRecord;
        news = root->add(std::move(drawer));
        a = news->add(section(QStringLiteral("a"), 1));
        b = news->add(section(QStringLiteral("b"), 1));
        // The first drawer has been moved into root, so the emptied variable can carry the second
        // one; news still points at the first.
        drawer = std::make_unique<MailLinkNode>(QStringLiteral("Marks"), QString(), QString());
        drawer->kind = MailLinkNode::DrawerRecord;
        marks = root->add(std::move(drawer));
        c = marks->add(section(QStringLiteral("c"), 2));
    }
    std::unique_ptr<MailLinkNode> root;
    MailLinkNode *news = nullptr;
    MailLinkNode *marks = nullptr;
    MailLinkNode *a = nullptr;
    MailLinkNode *b = nullptr;
    MailLinkNode *c = nullptr;
};

// Walks the whole tree, nested and hidden items included, and compares node addresses rather than
// names. The callers use the result at once without a null check, so pass a node that the dialog
// has already built an item for.
QTreeWidgetItem *itemOf(CDlgSendDrawerLinks &dialog, const MailLinkNode *node)
{
    for (QTreeWidgetItemIterator it(dialog.tree()); *it; ++it)
        if (CDlgSendDrawerLinks::nodeOf(*it) == node)
            return *it;
    return nullptr;
}

} // namespace

// The responder plays the user while DoModal has the dialog open: it reads the box, then accepts.
// A remembered tick counts for nothing when the comment is empty, as the first row shows: true
// goes in, the box is disabled and unticked, and false comes out.
TEST(SendLinkDialogs, TheSectionDialogOffersTheCommentOnlyWhenThereIsOne)
{
    struct Case
    {
        QString comment;
        // What goes into m_includeComment before the dialog opens; the two fields below are what
        // the box must then show.
        bool remembered;
        bool enabled;
        bool ticked;
    } cases[] = {
        { QString(), true, false, false },
        { QStringLiteral("About it"), true, true, true },
        { QStringLiteral("About it"), false, true, false },
    };
    for (const Case &c : cases) {
        CDlgSendSectionLink dialog;
        dialog.m_name = QStringLiteral("Home");
        dialog.m_link = QStringLiteral("http://h");
        dialog.m_comment = c.comment;
        dialog.m_includeComment = c.remembered;
        bool seenEnabled = false;
        bool seenTicked = false;
        // Installed inside the loop because it captures this round's dialog by reference, and
        // before DoModal because that call is what runs it.
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            seenEnabled = dialog.includeBox()->isEnabled();
            seenTicked = dialog.includeBox()->isChecked();
            request.dialog->accept();
            return 1;
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(seenEnabled, c.enabled) << c.comment.toStdString();
        EXPECT_EQ(seenTicked, c.ticked) << c.comment.toStdString();
        // Accepting writes the box's state back into the member, so the caller sees the tick as
        // shown and not the value it passed in.
        EXPECT_EQ(dialog.m_includeComment, c.ticked);
    }
}

TEST(SendLinkDialogs, TheTreeStartsWithEverySectionChosenAndTogglesSubtrees)
{
    // Declared before the dialog, so the nodes outlive the dialog that points at them through
    // m_root.
    MailTree t;
    CDlgSendDrawerLinks dialog;
    dialog.m_root = t.root.get();
    // Called directly, this fills the tree without a modal loop, so the test can go on working
    // with the items. m_root has to be set by then.
    dialog.OnInitDialog();
    // The choice is kept in the caller's own nodes; the check states in the tree mirror it.
    EXPECT_TRUE(t.a->chosen && t.b->chosen && t.c->chosen);
    QTreeWidgetItem *top = dialog.tree()->topLevelItem(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->text(0), QStringLiteral("Work"));
    EXPECT_EQ(top->checkState(0), Qt::Checked);
    EXPECT_EQ(itemOf(dialog, t.a)->text(1), QStringLiteral("http://a"));

    // With a off and b still on, News is mixed, and so is Work above it: a toggle has to refresh
    // each group up to the top.
    dialog.ToggleItem(itemOf(dialog, t.a));
    EXPECT_FALSE(t.a->chosen);
    EXPECT_EQ(itemOf(dialog, t.news)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(top->checkState(0), Qt::PartiallyChecked);

    // A mixed group is chosen whole, a whole one left whole.
    dialog.ToggleItem(itemOf(dialog, t.news));
    EXPECT_TRUE(t.a->chosen && t.b->chosen);
    // By now a, b and c are all on, so Work counts as whole and this toggle clears the three of
    // them.
    dialog.ToggleItem(top);
    EXPECT_FALSE(t.a->chosen || t.b->chosen || t.c->chosen);
    EXPECT_EQ(top->checkState(0), Qt::Unchecked);

    // Space on the current item, Num + and Num - on the tree.
    dialog.tree()->setCurrentItem(itemOf(dialog, t.c));
    // Space acts on the current item, which is why c is made current first. It was cleared above,
    // so one press turns it on and leaves a and b off for the next key to prove itself on.
    QTest::keyClick(dialog.tree(), Qt::Key_Space);
    EXPECT_TRUE(t.c->chosen);
    // The keypad modifier is part of the key: these shortcuts stand for Num + and Num -, and they
    // act on the whole tree whichever item is current.
    QTest::keyClick(dialog.tree(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_TRUE(t.a->chosen && t.b->chosen);
    QTest::keyClick(dialog.tree(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_FALSE(t.a->chosen || t.b->chosen || t.c->chosen);
    dialog.OnCommand(CDlgSendDrawerLinks::ID_SELECT_ALL);
    EXPECT_EQ(top->checkState(0), Qt::Checked);
    dialog.OnCommand(CDlgSendDrawerLinks::ID_DESELECT_ALL);
    EXPECT_EQ(top->checkState(0), Qt::Unchecked);
}

// Hiding and choosing are kept apart. A kind that is switched off sets excluded on its nodes and
// leaves chosen alone, so switching it on again brings the former ticks back.
TEST(SendLinkDialogs, SwitchingOffAKindHidesItsSectionsAndTheirEmptiedDrawer)
{
    MailTree t;
    CDlgSendDrawerLinks dialog;
    dialog.m_root = t.root.get();
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.action(CDlgSendDrawerLinks::ID_SHOW_WEB)->isChecked());
    EXPECT_FALSE(dialog.action(CDlgSendDrawerLinks::ID_RSS_SECTIONS)->isChecked());
    EXPECT_EQ(dialog.action(CDlgSendDrawerLinks::ID_SHOW_WEB)->toolTip(),
        QStringLiteral("Section with Internet Link"));

    // The command flips the action's own check state. Sections a and b are of kind 1 and vanish,
    // News has nothing left to show and goes with them, while Marks stays because c is of kind 2.
    dialog.OnCommand(CDlgSendDrawerLinks::ID_SHOW_WEB);
    EXPECT_FALSE(dialog.action(CDlgSendDrawerLinks::ID_SHOW_WEB)->isChecked());
    EXPECT_TRUE(itemOf(dialog, t.a)->isHidden());
    EXPECT_TRUE(itemOf(dialog, t.news)->isHidden());
    EXPECT_FALSE(itemOf(dialog, t.marks)->isHidden());
    EXPECT_TRUE(t.a->excluded && t.a->chosen) << "hidden sections keep their choice";
    // Each level adds one tab: Work has none, Marks one, c two and its link three. News is left
    // out altogether, though a and b are still chosen, because both are excluded.
    EXPECT_EQ(linkmail::NodeMailText(*t.root, false),
        QStringLiteral("Work\n\r\tMarks\n\r\t\tc\n\r\t\t\thttp://c\n\r\n\r"));

    dialog.OnCommand(CDlgSendDrawerLinks::ID_RSS_SECTIONS);
    EXPECT_TRUE(itemOf(dialog, t.news)->isHidden()) << "the feed-sections button does nothing";
    // The web kind is still off, so this hides c as well. Marks is then empty, and the emptying
    // climbs up to the cabinet item itself.
    dialog.OnCommand(CDlgSendDrawerLinks::ID_SHOW_BOOKMARK_FOLDERS);
    EXPECT_TRUE(dialog.tree()->topLevelItem(0)->isHidden());
    dialog.OnCommand(CDlgSendDrawerLinks::ID_SHOW_WEB);
    EXPECT_FALSE(itemOf(dialog, t.a)->isHidden());
    EXPECT_FALSE(t.a->excluded);
    // No toggle was needed to get here: a and b kept their choice while hidden, so News comes back
    // fully checked.
    EXPECT_EQ(itemOf(dialog, t.news)->checkState(0), Qt::Checked);
}

// Follows the flag both ways: true ticks the box on opening, the responder unticks it, and
// accepting has to bring false back to the member.
TEST(SendLinkDialogs, OkHandsBackTheIncludeCommentChoice)
{
    MailTree t;
    CDlgSendDrawerLinks dialog;
    dialog.m_root = t.root.get();
    dialog.m_includeComment = true;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        EXPECT_TRUE(dialog.includeBox()->isChecked());
        dialog.includeBox()->setChecked(false);
        request.dialog->accept();
        return 1;
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_FALSE(dialog.m_includeComment);
}

TEST(SendLinkDialogs, TheHeadlineDialogOffersTheDescriptionOnlyWhenThereIsOne)
{
    for (const bool has : { false, true }) {
        CDlgSendHeadlineLink dialog;
        dialog.m_title = QStringLiteral("Rain tomorrow");
        dialog.m_link = QStringLiteral("http://w/rain");
        dialog.m_hasDescription = has;
        // Starts as the opposite of the expected value, so the check after DoModal fails if the
        // responder never ran.
        bool enabled = !has;
        pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
            enabled = dialog.includeBox()->isEnabled();
            // No earlier choice is set here, so the tick simply follows m_hasDescription.
            EXPECT_EQ(dialog.includeBox()->isChecked(), has);
            request.dialog->accept();
            return 1;
        });
        EXPECT_EQ(dialog.DoModal(), 1);
        EXPECT_EQ(enabled, has);
        EXPECT_EQ(dialog.m_includeDescription, has);
    }
}

// Ticks are written straight into the caller's vector through m_items, and after each change the
// OK button is enabled exactly when at least one item is ticked.
TEST(SendLinkDialogs, TheHeadlineListChoosesItemsAndOkNeedsOne)
{
    // The last value in each item is its tick, so both headlines start chosen and OK starts
    // enabled.
    std::vector<HeadlineMailItem> items { { QStringLiteral("A"), QStringLiteral("http://a"), {}, {}, 1 },
        { QStringLiteral("B"), QStringLiteral("http://b"), {}, {}, 1 } };
    CDlgSendHeadlineLinks dialog;
    dialog.m_items = &items;
    dialog.OnInitDialog();
    QTreeWidget *list = dialog.list();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("http://b"));
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Space flips the focused item.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(items[0].checked, 0);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // B is still ticked, so OK stays enabled; clearing B next takes the last one away.
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.ToggleItem(list->topLevelItem(1));
    EXPECT_FALSE(dialog.okButton()->isEnabled()) << "nothing chosen";
    // S chooses all, D none; the toolbar does the same.
    QTest::keyClick(list, Qt::Key_S);
    // checked is an int, so the sum counts the ticked items: 2 means both and 0 means none.
    EXPECT_EQ(items[0].checked + items[1].checked, 2);
    QTest::keyClick(list, Qt::Key_D);
    EXPECT_EQ(items[0].checked + items[1].checked, 0);
    // Triggers the action itself instead of calling a handler, so the toolbar's wiring is tested
    // along with the command.
    dialog.action(CDlgSendHeadlineLinks::ID_SELECT_ALL)->trigger();
    EXPECT_EQ(items[0].checked + items[1].checked, 2);
    dialog.action(CDlgSendHeadlineLinks::ID_DESELECT_ALL)->trigger();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(
        dialog.action(CDlgSendHeadlineLinks::ID_SELECT_ALL)->toolTip(), QStringLiteral("Select All (Num +)"));
}

// VR_SHOT_DIR=<dir> saves pictures of both dialogs.
// The headline views' mail: one headline through 200 and the section
// mail, several through 201 and the headline mail; only the ticked ones go,
// the description choice comes back, Cancel sends nothing.
TEST(SendLinkDialogs, TheHeadlineMailRunsTheDialogForTheCountAndSendsTheChosen)
{
    QStringList sent, shown;
    // Stands in for the mail program: it notes subject and text as one string and answers true for
    // a mail that went out.
    const auto send = [&sent](const QString &subject, const QString &text) {
        sent << subject + QLatin1Char('|') + text;
        return true;
    };
    bool cancel = false;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        shown << d->objectName();
        // One responder serves both dialogs, and the cast tells them apart. In the list of two it
        // unticks the first headline, so just "Second" may reach the mail.
        if (auto *list = qobject_cast<CDlgSendHeadlineLinks *>(d);
            list && list->list()->topLevelItemCount() == 2)
            list->ToggleItem(list->list()->topLevelItem(0));
        if (auto *include = d->findChild<QCheckBox *>(QStringLiteral("1982")))
            include->setChecked(false);
        // Clicks the real button, found by its control number: 1 is OK and 2 is Cancel. The
        // dialog's result then comes from its own handling of the click.
        d->findChild<QPushButton *>(QString::number(cancel ? 2 : 1))->click();
        return d->result();
    });
    // Passed in and out: 1 ticks the description box on opening, and the choice made in the dialog
    // is written back here.
    int include = 1;
    std::vector<HeadlineMailItem> one { { QStringLiteral("Only"), QStringLiteral("http://a/1"),
        QStringLiteral("about it"), QStringLiteral("News"), 1 } };
    EXPECT_TRUE(MailHeadlinesWithDialogs(nullptr, one, &include, send));
    EXPECT_EQ(include, 0) << "the unticked description comes back";
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].contains(QLatin1String("Only")) && !sent[0].contains(QLatin1String("about it")));
    std::vector<HeadlineMailItem> two { { QStringLiteral("First"), QStringLiteral("http://a/1"), QString(),
                                            QStringLiteral("News"), 1 },
        { QStringLiteral("Second"), QStringLiteral("http://a/2"), QString(), QStringLiteral("News"), 1 } };
    EXPECT_TRUE(MailHeadlinesWithDialogs(nullptr, two, &include, send));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_TRUE(sent[1].contains(QLatin1String("Second")));
    EXPECT_FALSE(sent[1].contains(QLatin1String("First"))) << "the unticked headline stays out";
    cancel = true;
    EXPECT_FALSE(MailHeadlinesWithDialogs(nullptr, one, &include, send));
    EXPECT_EQ(sent.size(), 2) << "Cancel sends nothing";
    // The count of headlines picks the dialog: one item opens 200, two open 201, and the cancelled
    // run with one item opens 200 again.
    EXPECT_EQ(shown, QStringList({ "200", "201", "200" }));
}

TEST(SendLinkDialogs, Pictures)
{
    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VR_SHOT_DIR not set";
    MailTree t;
    t.a->comment = QStringLiteral("Morning news");
    CDlgSendDrawerLinks tree;
    tree.m_root = t.root.get();
    tree.OnInitDialog();
    // Unticks b so that the picture also shows the mixed state on News and Work.
    tree.ToggleItem(itemOf(tree, t.b));
    tree.resize(640, 420);
    tree.show();
    // Lets the pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(tree.grab().save(dir + QStringLiteral("/mail-tree.png")));

    CDlgSendSectionLink one;
    one.m_name = QStringLiteral("Home");
    one.m_link = QStringLiteral("http://example.org/start");
    one.m_comment = QStringLiteral("The start page");
    // The responder shows the dialog itself in order to grab it, then rejects it; the 0 it returns
    // matches that rejection.
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        one.show();
        QApplication::processEvents();
        EXPECT_TRUE(one.grab().save(dir + QStringLiteral("/mail-section.png")));
        request.dialog->reject();
        return 0;
    });
    one.DoModal();
}
