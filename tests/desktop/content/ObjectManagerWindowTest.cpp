// The Desktop Management window over a real Desktop Manager: building and
// reorganising the content through the tree's keys, context menus and the
// Move/Copy dialog, the Link page, saving and reading the tree back; the
// refusals with their texts; the page protocol (pages kept or rebuilt,
// synchronised caption, Undo, Cancel, the default icon); the keyboard
// selection timer; the narrow window and the window over a branch.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/DP_Object_General.h"
#include "desktop/content/ui/DlgMoveCopy.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/ObjectPicker.h"
#include "desktop/content/ui/PPSectionLink.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

using namespace mgrtest;

namespace {

class Desktop : public CZRO_DesktopManager
{
public:
    Desktop()
        : CZRO_DesktopManager(nullptr, nullptr)
    {
        EXPECT_TRUE(CreateManagers(nullptr, nullptr, 2));
    }
    ~Desktop() override { DestroyManagers(); }
};

struct Shape
{
    QString name;
    CGuid guid;
    QString link;
    bool operator==(const Shape &o) const { return name == o.name && guid == o.guid && link == o.link; }
};

std::vector<Shape> shapeOf(CZRO_CabinetManager *m)
{
    std::vector<Shape> out;
    for (CZRO_BaseObject *c : m->children()) {
        out.push_back({ c->GetName(), c->objectGuid(), {} });
        for (CZRO_BaseObject *d : c->children()) {
            out.push_back({ d->GetName(), d->objectGuid(), {} });
            for (CZRO_BaseObject *s : d->children()) {
                auto *section = static_cast<CZRO_Section *>(s);
                out.push_back({ s->GetName(), s->objectGuid(),
                    section->link() ? section->link()->GetDisplayPath(true, false) : QString() });
            }
        }
    }
    return out;
}

class ObjectManagerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installContentUi();
        pf::ui::setBeepHook([this](unsigned) { ++beeps; });
        // Only the test of the discard question lets Undo ask.
        CZR_ObjectManagerWindow::s_askBeforeDiscarding = false;
        contentServices().ui.popupMenu = [this](QWidget *, const pf::ui::Menu &menu, int, int) {
            lastMenu.clear();
            for (int i = 0; i < menu.count(); ++i) {
                const pf::ui::Menu::Item *item = menu.itemAt(i);
                if (!item->isSeparator())
                    lastMenu << (item->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                        + ((item->flags & pf::ui::mf::GRAYED) ? QStringLiteral(" (grey)") : QString()));
            }
            for (int i = 0; i < menu.count(); ++i)
                if (menu.itemAt(i)->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                    == menuChoice)
                    return menu.itemAt(i)->id;
            return pf::u32(0);
        };
        dm = std::make_unique<Desktop>();
        window = std::make_unique<CZR_ObjectManagerWindow>(dm.get());
    }
    void TearDown() override
    {
        window.reset();
        dm.reset();
        pf::ui::setBeepHook({});
        contentServices().ui.popupMenu = {};
    }
    void open(unsigned flags = CZR_ObjectManagerWindow::TreeShown)
    {
        window->Open(nullptr, nullptr, -1, -1, {}, flags);
        ASSERT_TRUE(window->dialog());
        window->dialog()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->dialog()));
        QApplication::processEvents();
    }
    CZRO_CabinetManager *cabinets() const { return dm->GetCabinetManager(); }
    void select(CZRO_BaseObject *object)
    {
        window->SelectObject(object, true);
        window->tree()->setFocus();
        QApplication::processEvents();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A closed modal box leaves no window active offscreen.
        if (!window->dialog()->isActiveWindow()) {
            window->dialog()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window->dialog()));
        }
        window->tree()->setFocus();
        QTest::keyClick(window->tree(), Qt::Key(k), mods);
        QApplication::processEvents();
    }
    // Types into the open in-place editor of the tree and presses Return.
    bool typeLabel(const QString &text)
    {
        QLineEdit *edit = labelEditor();
        if (!edit)
            return false;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents();
        return true;
    }
    // The tree's in-place editor while one is open.
    QLineEdit *labelEditor() const
    {
        for (QLineEdit *edit : window->tree()->viewport()->findChildren<QLineEdit *>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    bool labelEditorOpen() const { return labelEditor() != nullptr; }
    void menu(CZRO_BaseObject *object, const QString &choice)
    {
        select(object);
        menuChoice = choice;
        window->editor()->ShowContextMenu(window->tree(), QPoint(10, 10));
        menuChoice.clear();
        QApplication::processEvents();
    }
    template <class T> T *find(const char *name) const
    {
        return window->dialog()->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<Desktop> dm;
    std::unique_ptr<CZR_ObjectManagerWindow> window;
    int beeps = 0;
    QStringList lastMenu;
    QString menuChoice;
    vrtest::TempDir dir;
};

TEST_F(ObjectManagerWindow, BuildAndReorganise_ThroughKeysMenusAndDialogs_SavedAndReadBack)
{
    QStringList asked;
    QString moveTo;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            asked << r.text;
            return pf::ui::IDYES;
        }
        if (auto *question = dynamic_cast<CDlgWarningQuestion *>(r.dialog)) {
            asked << question->m_strMessage;
            return int(CDlgWarningQuestion::IDOK);
        }
        if (auto *mc = qobject_cast<CDlg_MoveCopy *>(r.dialog)) {
            auto *to = mc->findChild<QComboBox *>(QStringLiteral("cabinets"));
            to->setCurrentIndex(to->findText(moveTo));
            auto *positions = mc->findChild<QComboBox *>(QStringLiteral("positions"));
            positions->setCurrentIndex(positions->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
            auto *move = mc->findChild<QPushButton *>(QStringLiteral("4164"));
            EXPECT_TRUE(move && move->isEnabled());
            move->click();
            return mc->result();
        }
        return 0;
    });
    open();
    CZRO_Cabinet *privateCabinet = cabinets()->cabinetAt(0);
    ASSERT_TRUE(privateCabinet);

    // A new cabinet from the Duzeved Oruzoza's node, renamed in place.
    select(cabinets());
    key(Qt::Key_Insert, Qt::AltModifier);
    ASSERT_EQ(cabinets()->children().size(), 2u);
    CZRO_Cabinet *work = cabinets()->cabinetAt(1);
    ASSERT_TRUE(typeLabel(QStringLiteral("Work")));
    EXPECT_EQ(work->GetName(), QStringLiteral("Work"));

    // Its drawer gets a new name with F2; a second drawer comes from the menu.
    CZRO_Drawer *drawer = work->drawerAt(0);
    ASSERT_TRUE(drawer);
    select(drawer);
    key(Qt::Key_F2);
    ASSERT_TRUE(typeLabel(QStringLiteral("Projects")));
    menu(work, QStringLiteral("New Drawer"));
    ASSERT_EQ(work->children().size(), 2u);
    ASSERT_TRUE(typeLabel(QStringLiteral("Archive")));
    CZRO_Drawer *archive = work->drawerAt(1);

    // The "Archive" drawer moves to the first cabinet with "Move".
    const CGuid archiveGuid = archive->objectGuid();
    moveTo = privateCabinet->GetName();
    select(archive);
    key(Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(work->children().size(), 1u);
    ASSERT_EQ(privateCabinet->drawerAt(0), archive) << "made first";

    // Sections: one more by Alt+A, a copy by Alt+C, the copy deleted after
    // the question was answered Yes.
    CZRO_Section *first = archive->sectionAt(0);
    ASSERT_TRUE(first);
    select(first);
    key(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(archive->children().size(), 2u);
    ASSERT_TRUE(typeLabel(QStringLiteral("Docs")));
    CZRO_Section *docs = archive->sectionAt(1);
    select(docs);
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(archive->children().size(), 3u);
    ASSERT_TRUE(typeLabel(QStringLiteral("Docs copy")));
    CZRO_Section *copy = archive->sectionAt(2);
    EXPECT_NE(copy->objectGuid(), docs->objectGuid()) << "a copy has a GUID of its own";
    select(copy);
    asked.clear();
    key(Qt::Key_Delete);
    ASSERT_EQ(archive->children().size(), 2u);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Delete"))) << asked.first().toStdString();

    // "Docs" points at a folder through its Link page.
    const QString folder = dir.file(QStringLiteral("Reports"));
    QDir().mkpath(folder);
    select(docs);
    window->dialog()->container()->SelectTab(0, 1);
    QApplication::processEvents();
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(address);
    address->setFocus();
    address->setText(folder);
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(docs->link());
    EXPECT_EQ(docs->link()->GetDisplayPath(true, false), folder);
    window->dialog()->OnApply();

    const std::vector<Shape> before = shapeOf(cabinets());
    window->Close();
    const QString path = dir.file(QStringLiteral("edited.zrd"));
    {
        DesktopFile file(path, true);
        EXPECT_EQ(dm->Stream(streammask::Cabinets, file.get(), false, false, nullptr), 1);
    }
    window.reset();
    dm.reset();
    Desktop fresh;
    fresh.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(path, false);
        EXPECT_EQ(fresh.Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
    }
    const std::vector<Shape> after = shapeOf(fresh.GetCabinetManager());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_TRUE(after[i].guid == before[i].guid) << i;
        EXPECT_EQ(after[i].link, before[i].link) << i;
    }
    EXPECT_TRUE(fresh.GetCabinetManager()->cabinetAt(0)->drawerAt(0)->objectGuid() == archiveGuid)
        << "a moved drawer keeps its GUID";
}

TEST_F(ObjectManagerWindow, RenameRefusals_ShowTheirTextAndReopenTheEditor)
{
    QStringList texts;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        texts << r.text;
        return pf::ui::IDOK;
    });
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Other"), true);
    struct Row
    {
        QString typed;
        int text;
    };
    for (const Row &row : { Row { QStringLiteral("Other"), IDS_OBJECT_NAME_EXISTS },
             Row { QStringLiteral("   "), IDS_OBJECT_NAME_EMPTY } }) {
        texts.clear();
        select(c);
        key(Qt::Key_F2);
        ASSERT_TRUE(typeLabel(row.typed)) << row.typed.toStdString();
        QApplication::processEvents();
        ASSERT_EQ(texts.size(), 1) << row.typed.toStdString();
        EXPECT_EQ(texts[0], pf::StringTable::text(row.text));
        EXPECT_TRUE(labelEditorOpen()) << "the editor opens again";
        EXPECT_NE(c->GetName(), QStringLiteral("Other"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(ObjectManagerWindow, SectionKeys_ActOrBeep)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Section *home = c->FindHomeSection();
    ASSERT_TRUE(home);
    CZRO_Drawer *drawer = home->drawer();
    struct Row
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers mods;
        int sections; // in the drawer afterwards
        int beeps;
    };
    const Row rows[] = {
        { "Delete on the Home section", Qt::Key_Delete, Qt::NoModifier, 1, 1 },
        { "Alt+C on the Home section", Qt::Key_C, Qt::AltModifier, 1, 1 },
        { "Alt+Up on the first", Qt::Key_Up, Qt::AltModifier, 1, 1 },
        { "Alt+A adds one", Qt::Key_A, Qt::AltModifier, 2, 0 },
        { "an unknown key", Qt::Key_Q, Qt::AltModifier, 2, 0 },
    };
    for (const Row &row : rows) {
        select(home);
        beeps = 0;
        key(row.key, row.mods);
        if (labelEditorOpen())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(int(drawer->children().size()), row.sections) << row.what;
        EXPECT_EQ(beeps, row.beeps) << row.what;
    }
}

TEST_F(ObjectManagerWindow, ContextMenuStates_OnlyChildAndHome)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Section *home = c->FindHomeSection();
    menu(home, {});
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Delete (grey)")))
        << lastMenu.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Create Copy (grey)")));
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Move Up (grey)")));
    menu(c, {});
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Delete (grey)"))) << "the only cabinet";
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Move Down (grey)")));
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("New Drawer")));
}

TEST_F(ObjectManagerWindow, PageProtocol_KeptForTheSameKind_RebuiltForAnother)
{
    open();
    CZRO_Cabinet *a = cabinets()->cabinetAt(0);
    CZRO_Cabinet *b = cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    select(a);
    QPointer<CDP_Object_General> page = window->editor()->generalPage();
    ASSERT_TRUE(page);
    select(b);
    EXPECT_EQ(window->editor()->generalPage(), page) << "another cabinet keeps the page";
    EXPECT_EQ(page->object(), b);
    select(b->drawerAt(0));
    EXPECT_TRUE(page.isNull()) << "a drawer builds its own";

    // Synchronize Caption sets the caption at once.
    select(a);
    a->setSynchronizeCaption(false);
    a->SetCaption(QStringLiteral("Something else"));
    select(b);
    select(a);
    auto *sync = find<QCheckBox>("4005");
    ASSERT_TRUE(sync);
    sync->setChecked(true);
    EXPECT_EQ(a->caption(), a->GetName());

    // Undo brings back the comment of the last Apply.
    auto *comment = find<QPlainTextEdit>("4004");
    comment->setPlainText(QStringLiteral("applied"));
    window->dialog()->OnApply();
    comment->setPlainText(QStringLiteral("not applied"));
    EXPECT_EQ(a->comment(), QStringLiteral("not applied"));
    window->dialog()->OnUndo();
    EXPECT_EQ(a->comment(), QStringLiteral("applied"));

    // With the default icon the icon GUID stored is null.
    auto *defaultIcon = find<QCheckBox>("4012");
    defaultIcon->setChecked(true);
    window->dialog()->OnApply();
    EXPECT_TRUE(a->ownIconGuid() == CGuid());
    EXPECT_TRUE(a->GetUseDefaultIcon());
}

// Undo asks first (No refuses); "Don't show" stops the asking.
TEST_F(ObjectManagerWindow, DiscardQuestion_NoRefusesTheUndo_DontShowStopsAsking)
{
    CZR_ObjectManagerWindow::s_askBeforeDiscarding = true;
    int asked = 0;
    int answer = CDlgWarningQuestion::IDC_NO;
    bool dontShow = false;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *question = dynamic_cast<CDlgWarningQuestion *>(r.dialog);
        if (!question)
            return 0;
        ++asked;
        EXPECT_EQ(question->m_strMessage, pf::StringTable::text(IDS_DISCARD_CHANGES_QUESTION));
        question->findChild<QCheckBox *>(QStringLiteral("1323"))->setChecked(dontShow);
        question->findChild<QPushButton *>(QString::number(answer))->click();
        return question->result();
    });
    open();
    CZRO_Cabinet *a = cabinets()->cabinetAt(0);
    select(a);
    auto *comment = find<QPlainTextEdit>("4004");
    ASSERT_TRUE(comment);
    comment->setPlainText(QStringLiteral("changed"));
    window->dialog()->OnUndo();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(a->comment(), QStringLiteral("changed")) << "No keeps the changes";

    answer = CDlgWarningQuestion::IDOK;
    dontShow = true;
    window->dialog()->OnUndo();
    EXPECT_EQ(a->comment(), QString());
    EXPECT_FALSE(CZR_ObjectManagerWindow::s_askBeforeDiscarding);
    comment->setPlainText(QStringLiteral("again"));
    window->dialog()->OnUndo();
    EXPECT_EQ(asked, 2) << "not asked any more";
    EXPECT_EQ(a->comment(), QString());
}

TEST_F(ObjectManagerWindow, ReturnKey_CommentTakesIt_NameFieldPressesOk)
{
    open();
    select(cabinets()->cabinetAt(0));
    auto *comment = find<QPlainTextEdit>("4004");
    comment->setFocus();
    QTest::keyClick(comment, Qt::Key_Return);
    EXPECT_TRUE(window->dialog()->isVisible());
    EXPECT_TRUE(comment->toPlainText().contains(QLatin1Char('\n')));
    auto *name = find<QLineEdit>("4001");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(window->dialog() && window->dialog()->isVisible()) << "OK ended the window";
}

TEST_F(ObjectManagerWindow, CancelOfAModifiedDialog_RestoresTheObject)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    select(c);
    const QString before = c->comment();
    find<QPlainTextEdit>("4004")->setPlainText(QStringLiteral("changed"));
    EXPECT_EQ(c->comment(), QStringLiteral("changed"));
    window->dialog()->reject();
    EXPECT_EQ(c->comment(), before);
}

TEST_F(ObjectManagerWindow, KeyboardSelection_FollowsAfterTheTimerOrOnFocusLoss)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    select(c);
    ASSERT_EQ(window->currentObject(), c);
    window->tree()->expandItem(window->FindItem(c));
    key(Qt::Key_Down);
    EXPECT_EQ(window->currentObject(), c) << "not yet";
    EXPECT_TRUE(window->selectionTimer()->isActive());
    EXPECT_EQ(window->selectionTimer()->interval(), 500);
    // The timer's end is the switch the test runs itself.
    window->SwitchToSelection();
    EXPECT_EQ(window->currentObject(), c->drawerAt(0));
    key(Qt::Key_Up);
    EXPECT_EQ(window->currentObject(), c->drawerAt(0));
    find<QPushButton>("1")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->currentObject(), c) << "the tree lost the focus";
}

TEST_F(ObjectManagerWindow, CtrlT_Narrows240_BranchWindowHasCancelOnly)
{
    open();
    const int wide = window->dialog()->width();
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->dialog()->width(), wide - 240);
    EXPECT_FALSE(window->treeShown());
    window->Close();

    CZR_ObjectManagerWindow branch(cabinets()->cabinetAt(0));
    branch.Open(nullptr, nullptr, -1, -1, {},
        CZR_ObjectManagerWindow::TreeShown | CZR_ObjectManagerWindow::TreeFixed);
    QApplication::processEvents();
    auto *d = branch.dialog();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->findChild<QPushButton *>(QStringLiteral("2"))->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("27068"))->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("27078"))->isVisibleTo(d));
    const int width = d->width();
    branch.tree()->setFocus();
    QTest::keyClick(branch.tree(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(d->width(), width) << "a fixed pane stays";
    branch.Close();
}

// The drop-down tree: the whole tree with the current object chosen, a
// double click moves the window there; its place follows the free space.
TEST_F(ObjectManagerWindow, DropDownTree_DoubleClickSelects_PlacedWhereItFits)
{
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    CZRO_Section *target = cabinet->drawerAt(0)->sectionAt(0);
    select(cabinet);
    auto *bar = window->dialog()->findChild<QToolBar *>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible() && bar->width() > 0) << "the toolbar shows in the title band";
    int listed = -1;
    QString current;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *picker = qobject_cast<CWnd_ObjectPicker *>(r.dialog);
        if (!picker)
            return 0;
        QTreeWidget *tree = picker->findChild<QTreeWidget *>(QStringLiteral("1000"));
        listed = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++listed;
        current = tree->currentItem()->text(0);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == target->GetName()
                && (*it)->parent()->text(0) == target->drawer()->GetName())
                emit tree->itemDoubleClicked(*it, 0);
        return picker->result();
    });
    key(Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    int all = 0;
    std::function<void(CZRO_BaseObject *)> count = [&](CZRO_BaseObject *o) {
        ++all;
        for (CZRO_BaseObject *c : o->children())
            count(c);
    };
    count(dm.get());
    EXPECT_EQ(listed, all) << "every object at once";
    EXPECT_EQ(current, cabinet->GetName());
    EXPECT_EQ(window->currentObject(), target);

    const QRect screen(0, 0, 1000, 800);
    const QSize size(250, 360);
    struct Case
    {
        QRect anchor;
        QRect expected;
    } cases[] = {
        { QRect(100, 100, 80, 20), QRect(100, 120, 250, 360) }, // below
        { QRect(100, 700, 80, 20), QRect(100, 340, 250, 360) }, // above
        { QRect(100, 300, 80, 200), QRect(100, 500, 250, 300) }, // the larger space, below
        { QRect(900, 100, 80, 20), QRect(750, 120, 250, 360) }, // kept on the screen
        { QRect(-50, 100, 80, 20), QRect(0, 120, 250, 360) },
    };
    for (const Case &c : cases)
        EXPECT_EQ(CWnd_ObjectPicker::placement(c.anchor, size, screen), c.expected)
            << c.anchor.x() << "," << c.anchor.y();
}

// What the user is told when a key or a menu item cannot act.
TEST_F(ObjectManagerWindow, Refusals_ActiveCabinetAndTheLimits)
{
    QStringList texts;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        texts << r.text;
        return pf::ui::IDOK;
    });
    open();
    CZRO_Cabinet *shown = cabinets()->cabinetAt(0);
    CZRO_Cabinet *other = cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    int panelFake = 0;
    shown->AddPanel(&panelFake);
    select(shown);
    key(Qt::Key_Delete);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0],
        QStringLiteral("Cabinet is active and cannot be deleted.\nDeactivate Cabinet and try again!"));
    EXPECT_EQ(cabinets()->children().size(), 2u);
    shown->RemovePanel(&panelFake);

    while (other->children().size() < 30)
        ASSERT_TRUE(other->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0));
    struct Row
    {
        const char *what;
        std::function<void()> act;
    };
    const Row rows[] = {
        { "Alt+Insert on the cabinet",
            [&] {
                select(other);
                key(Qt::Key_Insert, Qt::AltModifier);
            } },
        { "Insert on a drawer",
            [&] {
                select(other->drawerAt(3));
                key(Qt::Key_Insert);
            } },
        { "New Drawer from the menu", [&] { menu(other, QStringLiteral("New Drawer")); } },
    };
    for (const Row &row : rows) {
        texts.clear();
        beeps = 0;
        row.act();
        EXPECT_EQ(other->children().size(), 30u) << row.what;
        ASSERT_EQ(texts.size(), 1) << row.what;
        EXPECT_EQ(texts[0], QStringLiteral("The maximum of 30 Drawers in this Cabinet is defined already!"))
            << row.what;
    }
    menu(other, {});
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("New Drawer"))) << "the menu item stays enabled at 30";
}

TEST_F(ObjectManagerWindow, DrawersList_ButtonStates)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    select(c);
    window->dialog()->container()->SelectTab(2, 0);
    QApplication::processEvents();
    auto *page = window->dialog()->findChild<CDP_Object_Children *>();
    ASSERT_TRUE(page);
    QTreeWidget *list = page->list();
    auto enabled = [&](unsigned id) {
        for (QAction *a : page->toolbar()->actions())
            if (a->objectName() == QString::number(id))
                return a->isEnabled();
        return false;
    };
    struct Row
    {
        const char *what;
        int drawers;
        int selected;
        bool newOn, deleteOn, upOn, downOn, moveCopyOn;
    };
    const Row rows[] = {
        { "the only drawer", 1, 0, true, false, false, false, true },
        { "the first of three", 3, 0, true, true, false, true, true },
        { "the last of three", 3, 2, true, true, true, false, true },
        { "thirty drawers", 30, 5, false, true, true, true, true },
    };
    for (const Row &row : rows) {
        while (int(c->children().size()) < row.drawers)
            ASSERT_TRUE(c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0));
        page->FillList();
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(row.selected));
        page->OnKickIdle();
        EXPECT_EQ(enabled(CDP_Object_Children::New), row.newOn) << row.what;
        EXPECT_EQ(enabled(CDP_Object_Children::Delete), row.deleteOn) << row.what;
        EXPECT_EQ(enabled(CDP_Object_Children::MoveUp), row.upOn) << row.what;
        EXPECT_EQ(enabled(CDP_Object_Children::MoveDown), row.downOn) << row.what;
        EXPECT_EQ(enabled(CDP_Object_Children::MoveCopy), row.moveCopyOn) << row.what;
    }
}

TEST_F(ObjectManagerWindow, MoveCopyDialog_OnlyChildCannotMove_HomeCannotBeCopied)
{
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Section *home = c->FindHomeSection();
    ASSERT_EQ(home->drawer()->children().size(), 1u);
    CDlg_MoveCopy dialog(home, false);
    auto *positions = dialog.findChild<QComboBox *>(QStringLiteral("positions"));
    auto *move = dialog.findChild<QPushButton *>(QStringLiteral("4144"));
    auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("4145"));
    EXPECT_FALSE(move->isEnabled()) << "nothing chosen yet";
    positions->setCurrentIndex(positions->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
    EXPECT_FALSE(move->isEnabled()) << "the only section";
    EXPECT_FALSE(copy->isEnabled()) << "a Home section";

    CZRO_Drawer *drawer = home->drawer();
    CZRO_Section *plain = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    CDlg_MoveCopy second(plain, false);
    auto *p2 = second.findChild<QComboBox *>(QStringLiteral("positions"));
    p2->setCurrentIndex(p2->findText(home->GetName()));
    EXPECT_FALSE(second.findChild<QPushButton *>(QStringLiteral("4144"))->isEnabled())
        << "where it is already";
    p2->setCurrentIndex(p2->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
    EXPECT_TRUE(second.findChild<QPushButton *>(QStringLiteral("4144"))->isEnabled());
    EXPECT_TRUE(second.findChild<QPushButton *>(QStringLiteral("4145"))->isEnabled());
}

TEST_F(ObjectManagerWindow, LinkPage_TypesValidityAndCancel)
{
    QStringList texts;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        texts << r.text;
        return pf::ui::IDOK;
    });
    for (const char *name : { "One", "Two" })
        QDir().mkpath(dir.file(QLatin1String(name)));
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    const QString opening = section->link() ? section->link()->GetDisplayPath(true, false) : QString();
    select(section);
    window->dialog()->container()->SelectTab(0, 1);
    QApplication::processEvents();
    auto *type = find<QComboBox>("4101");
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(type && address);
    EXPECT_EQ(type->count(), 6);

    // Two committed folders; the section follows each (renamed after it).
    for (const char *name : { "One", "Two" }) {
        address->setFocus();
        address->setText(dir.file(QLatin1String(name)));
        QTest::keyClick(address, Qt::Key_Return);
        EXPECT_EQ(section->link()->GetDisplayPath(true, false), dir.file(QLatin1String(name)));
        EXPECT_EQ(section->GetName(), QLatin1String(name));
    }
    // An emptied address is never shared: the section keeps its link.
    address->setText(QString());
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_EQ(section->link()->GetDisplayPath(true, false), dir.file(QStringLiteral("Two")));
    EXPECT_EQ(address->text(), dir.file(QStringLiteral("Two")));

    // "Web Link" with no address is refused on Apply; "RSS Container" is
    // valid without one.
    type->setCurrentIndex(CPPSectionLink::Web);
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Web)));
    texts.clear();
    window->dialog()->OnApply();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], pf::StringTable::text(IDS_LINK_SETTINGS_INVALID));
    type->setCurrentIndex(CPPSectionLink::Container);
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Container)));
    EXPECT_EQ(section->link()->kind(), pf::u32(LinkKind::RssContainer));
    texts.clear();
    window->dialog()->OnApply();
    EXPECT_TRUE(texts.isEmpty());

    // Cancel after several commits brings back the link of the last Apply.
    address->setEnabled(true);
    type->setCurrentIndex(CPPSectionLink::Folder);
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Folder)));
    address->setFocus();
    address->setText(dir.file(QStringLiteral("One")));
    QTest::keyClick(address, Qt::Key_Return);
    window->dialog()->reject();
    EXPECT_EQ(section->link()->kind(), pf::u32(LinkKind::RssContainer));
    Q_UNUSED(opening);
}

TEST_F(ObjectManagerWindow, QueuedSelection_OfADeletedObjectSelectsNothing)
{
    const pf::ui::ModalResponderScope scope([](const pf::ui::ModalRequest &r) {
        return r.dialog ? int(CDlgWarningQuestion::IDOK) : pf::ui::IDYES;
    });
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Drawer *gone = c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    select(c);
    window->PostSelectObject(gone, true);
    c->DeleteChild(gone);
    c->PurgeRemovedChild(true);
    QApplication::processEvents();
    EXPECT_EQ(window->currentObject(), c);
    window->PostSelectObject(c->drawerAt(0), true);
    QApplication::processEvents();
    EXPECT_EQ(window->currentObject(), c->drawerAt(0));
}

TEST_F(ObjectManagerWindow, GlobalPage_ResetOfTheSectionsAlignmentOnly)
{
    QStringList texts;
    bool okWaited = false;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            texts << r.text;
            return pf::ui::IDOK;
        }
        auto *what = r.dialog->findChild<QComboBox *>(QStringLiteral("4257"));
        auto *where = r.dialog->findChild<QComboBox *>(QStringLiteral("4258"));
        auto *ok = r.dialog->findChild<QPushButton *>(QStringLiteral("1"));
        where->setCurrentIndex(2);
        okWaited = !ok->isEnabled();
        what->setCurrentIndex(2);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
        return r.dialog->result();
    });
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Drawer *drawer = c->drawerAt(0);
    CZRO_BaseObject *section = drawer->GetChildAt(0);
    drawer->SetDisplaySetting(1, 0x112233);
    drawer->setIconAlignment(5);
    section->setIconAlignment(7);
    select(c);
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *reset = find<QPushButton>("4259");
    ASSERT_TRUE(reset);
    reset->click();
    EXPECT_TRUE(okWaited) << "OK waits for what to reset";
    EXPECT_EQ(section->iconAlignment(), 0);
    EXPECT_EQ(drawer->iconAlignment(), 5) << "drawers were not chosen";
    EXPECT_EQ(drawer->GetDisplaySetting(1), 0x112233);
    EXPECT_EQ(texts, QStringList { QStringLiteral("Cabinet Drawers and/or Sections reset successfully!") });
}

TEST_F(ObjectManagerWindow, Screenshot_CabinetGlobalPage)
{
    open();
    select(cabinets()->cabinetAt(0));
    window->dialog()->container()->SelectTab(1, 0);
    window->dialog()->resize(window->dialog()->size());
    QApplication::processEvents();
    // For a developer's look only: VR_SHOT_DIR names where the picture goes.
    const QString shots = qEnvironmentVariable("VR_SHOT_DIR");
    const QImage shot = window->dialog()->grab().toImage();
    EXPECT_GT(shot.width(), 300);
    if (!shots.isEmpty())
        shot.save(shots + QStringLiteral("/object-manager-cabinet.png"));
}

} // namespace
