// The Desktop Management window over a real Desktop Manager: building and
// reorganising the content through the tree's keys, context menus and the
// Move/Copy dialog, the Link page, saving and reading the tree back; the
// refusals with their texts; the page protocol (pages kept or rebuilt,
// synchronised caption, Undo, Cancel, the default icon); the keyboard
// selection timer; the narrow window and the window over a branch.

#include "tests/desktop/content/ContentTestSupport.h"
#include "tests/desktop/manager/ManagerTestSupport.h"
#include "tests/support/WaitFor.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/content/ZR_LinkToolList.h"
#include "desktop/content/aliases/AliasManagerUi.h"
#include "desktop/content/aliases/DP_Alias_RemovableOptions.h"
#include "desktop/content/aliases/DP_Alias_UserAliases.h"
#include "desktop/content/ui/ContentEditors.h"
#include "desktop/content/ui/ContentUi.h"
#include "desktop/content/ui/DP_Location.h"
#include "desktop/content/ui/DP_Object_Children.h"
#include "desktop/content/ui/DP_Object_General.h"
#include "desktop/content/ui/DP_Object_Tabs.h"
#include "desktop/content/ui/DP_Section_Recording.h"
#include "desktop/content/ui/DlgLinkModification.h"
#include "desktop/content/ui/DlgModifyLink.h"
#include "desktop/content/ui/Dlg_MoveCopy.h"
#include "desktop/content/ui/IRecordingAccess.h"
#include "desktop/content/ui/ObjectEditor.h"
#include "desktop/content/ui/PPLinkTools.h"
#include "desktop/content/ui/PPSectionLink.h"
#include "desktop/content/ui/SkinEditor.h"
#include "desktop/content/ui/Wnd_ObjectPicker.h"
#include "desktop/content/ui/ZR_ObjectManagerWindow.h"
#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/controls/DlgWarningQuestion.h"
#include "desktop/controls/SmallEditHelpers.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/objects/DesktopServices.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/menu/Menu.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/ContentPages.h"
#include "strings/VrDesktop.h"
#include "strings/VrToolbars.h"
#include "tests/support/TestDesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

using namespace mgrtest;

namespace {

using Desktop = ReadyDesktopManager;

// Services whose prompts are the program's boxes, which the tests answer
// through the modal responder.
class BoxServices : public DesktopServices
{
public:
    // The method is const but hands out a modifiable reference, which is why m_prompts is declared
    // mutable. Because the boxes are real ones, a test that reaches a prompt needs a
    // ModalResponderScope alive at that moment to answer it.
    pf::IUserPrompts &prompts() const override { return m_prompts; }
    // Code that asks these services for a progress sink gets null, so saving and reading the tree
    // in these tests run without progress reports.
    CProgressSink *progressSink() const override { return nullptr; }

private:
    mutable pf::ui::MessageBoxPrompts m_prompts;
};

// One object of the tree reduced to plain values. The values are copies, so a list of them can
// outlive the manager it was taken from and be compared with a tree read back later. The link text
// stays empty for cabinets, for drawers and for a section without a link.
struct Shape
{
    QString name;
    CGuid guid;
    QString link;
    bool operator==(const Shape &o) const { return name == o.name && guid == o.guid && link == o.link; }
};

// Walks the tree in a fixed order: a cabinet, then its first drawer, then that drawer's sections,
// then the next drawer. One cabinet with one drawer holding two sections gives four entries. Equal
// trees therefore have equal entries at equal indexes, and a moved or reordered object shows up as
// a difference at its index.
std::vector<Shape> shapeOf(CZRO_CabinetManager *m)
{
    std::vector<Shape> out;
    for (CZRO_BaseObject *c : m->children()) {
        out.push_back({ c->GetName(), c->objectGuid(), {} });
        for (CZRO_BaseObject *d : c->children()) {
            out.push_back({ d->GetName(), d->objectGuid(), {} });
            for (CZRO_BaseObject *s : d->children()) {
                // The cast is unchecked and relies on the children of a drawer being sections.
                auto *section = static_cast<CZRO_Section *>(s);
                out.push_back({ s->GetName(), s->objectGuid(),
                    section->link() ? section->link()->GetDisplayPath(true, false) : QString() });
            }
        }
    }
    return out;
}

// Gives each test a real manager with its own services and a window that is constructed but not
// yet opened. Tests call open() themselves, so they can first prepare objects, panels or hooks.
// Beeps, context menus and modal dialogs are intercepted: beeps are counted, menus are recorded
// and answered from menuChoice, and dialogs are answered by the responder a test installs.
class ObjectManagerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installContentUi();
        dm = std::make_unique<Desktop>(services);
        // Fills in the content's user interface hooks. The popupMenu hook is assigned further
        // down, after this call, so that the fixture's version is the one in place when the window
        // asks for a menu.
        fillContentUi(content().ui);
        // The hook captures the fixture, so it must not outlive it; TearDown replaces it with an
        // empty one. Tests that check a beep set the counter to zero just before the key they
        // send.
        pf::ui::setBeepHook([this](unsigned) { ++beeps; });
        // Only the test of the discard question lets Undo ask.
        CZR_ObjectManagerWindow::s_askBeforeDiscarding = false;
        // Replaces the context menu with a recorder. It first notes the items the user would see
        // and then returns the command id of the item whose label equals menuChoice, at once and
        // without showing anything. The caller receives that id as the menu's answer.
        content().ui.popupMenu = [this](QWidget *, const pf::ui::Menu &menu, int, int) {
            lastMenu.clear();
            // A label is cut at the tab that precedes the shortcut text and loses its access key
            // marks, so an item written as "&Delete" plus a tab and "Del" is recorded as "Delete",
            // or as "Delete (grey)" when it is greyed. Separators are left out of the record.
            for (int i = 0; i < menu.count(); ++i) {
                const pf::ui::Menu::Item *item = menu.itemAt(i);
                if (!item->isSeparator())
                    lastMenu << (item->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                        + ((item->flags & pf::ui::mf::GRAYED) ? QStringLiteral(" (grey)") : QString()));
            }
            // The first item with a matching label wins. The grey flag is not looked at here, so
            // choosing a greyed item by name still returns its id and the command behind it has to
            // cope.
            for (int i = 0; i < menu.count(); ++i)
                if (menu.itemAt(i)->text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'))
                    == menuChoice)
                    return menu.itemAt(i)->id;
            // Reached when no label equals menuChoice, which amounts to closing the menu without a
            // choice.
            return pf::u32(0);
        };
        // The window gets the raw manager pointer, so the manager has to exist first and has to be
        // destroyed last.
        window = std::make_unique<CZR_ObjectManagerWindow>(dm.get());
    }
    void TearDown() override
    {
        // The window works on the manager's objects, so it goes before the manager. Swapping these
        // two lines would leave the window holding a pointer to a destroyed manager.
        window.reset();
        dm.reset();
        pf::ui::setBeepHook({});
    }
    // The services of the desktop's content.
    ContentServices &content() const { return dm->managers().content(); }
    // Opens the fixture's window and waits until it can take keys. The ASSERT leaves just this
    // helper when it fails, not the calling test, so a test that fails here goes on to use a null
    // dialog.
    void open(unsigned flags = CZR_ObjectManagerWindow::TreeShown)
    {
        // The pair of -1 values passes no remembered place, and an empty parent and object leave
        // the whole tree to be shown. The flags decide about the tree pane; passing 0 opens the
        // window without it.
        window->Open(nullptr, nullptr, -1, -1, {}, flags);
        ASSERT_TRUE(window->dialog());
        window->dialog()->activateWindow();
        // Focus changes and simulated keys depend on the window being active, and activation
        // arrives through the event loop. Without the wait the first key of a test could be sent
        // before the tree is able to hold the focus.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window->dialog()));
        QApplication::processEvents();
    }
    CZRO_CabinetManager *cabinets() const { return dm->GetCabinetManager(); }
    // Selects through the window's own method rather than the keyboard, so the pages switch
    // without waiting for the selection timer. The focus then goes to the tree because the
    // shortcuts under test are handled there, and the event loop runs once to finish posted work.
    void select(CZRO_BaseObject *object)
    {
        window->SelectObject(object, true);
        window->tree()->setFocus();
        QApplication::processEvents();
    }
    // Selects the object and shows the page on the tab of its first row.
    void selectOnTab(CZRO_BaseObject *object, int tab)
    {
        select(object);
        // SelectTab takes the row first and the tab within it second. The number passed in
        // therefore picks the row of pages, for example 2 for a section's Link row, and the zero
        // picks the first page in that row.
        window->dialog()->container()->SelectTab(tab, 0);
        QApplication::processEvents();
    }
    // Sends a key to the tree of the fixture's window and lets its consequences run. Keys that
    // open a modal dialog return after the responder has answered it. A second window, such as a
    // branch window in a test, has to be sent its keys directly.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A closed modal box leaves no window active offscreen.
        if (!window->dialog()->isActiveWindow()) {
            window->dialog()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window->dialog()));
        }
        // The focus is set again for each key, since an earlier command may have left it in an
        // in-place editor or on a page.
        window->tree()->setFocus();
        QTest::keyClick(window->tree(), Qt::Key(k), mods);
        QApplication::processEvents();
    }
    // Types into the open in-place editor of the tree and presses Return.
    bool typeLabel(const QString &text)
    {
        // The commands that create an object open this editor by themselves, and F2 opens it on
        // request. Returning false instead of failing lets the caller attach its own message to
        // the assertion.
        QLineEdit *edit = labelEditor();
        if (!edit)
            return false;
        // The editor opens with the present name in it. Selecting the text first makes the typed
        // keys replace that name instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // Committing the label can set off further work, such as the refusal box or the editor
        // opening again, so the queue is emptied before the caller looks at the result.
        QApplication::processEvents();
        return true;
    }
    // The tree's in-place editor while one is open.
    QLineEdit *labelEditor() const
    {
        // Qt hides a closed in-place editor at once but deletes it later through the event loop.
        // The visibility test keeps such a leftover from being taken for an open editor.
        for (QLineEdit *edit : window->tree()->viewport()->findChildren<QLineEdit *>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    bool labelEditorOpen() const { return labelEditor() != nullptr; }
    // Selects the object and runs its context menu with the given choice. An empty choice is used
    // by the tests that just want lastMenu filled and no command run.
    void menu(CZRO_BaseObject *object, const QString &choice)
    {
        select(object);
        menuChoice = choice;
        // The hook answers during this call, so the chosen command has been carried out when it
        // returns. That is why the choice can be cleared on the next line, which also keeps a
        // later menu from picking the same command again.
        window->editor()->ShowContextMenu(window->tree(), QPoint(10, 10));
        menuChoice.clear();
        QApplication::processEvents();
    }
    // Looks a control up by its object name anywhere in the window's dialog; most controls are
    // named by their number. The result is null when the page holding the control is not built, so
    // a lookup belongs after the selection that shows the page, and has to be repeated when the
    // pages are rebuilt.
    template <class T> T *find(const char *name) const
    {
        return window->dialog()->findChild<T *>(QLatin1String(name));
    }

    // Declared before the manager that is built on it, so it is destroyed after the manager.
    BoxServices services;
    std::unique_ptr<Desktop> dm;
    std::unique_ptr<CZR_ObjectManagerWindow> window;
    int beeps = 0;
    // Holds the labels of the most recent menu until the next one is opened, so it can still be
    // checked after further selections.
    QStringList lastMenu;
    QString menuChoice;
    vrtest::TempDir dir;
};

TEST_F(ObjectManagerWindow, BuildAndReorganise_ThroughKeysMenusAndDialogs_SavedAndReadBack)
{
    QStringList asked;
    QString moveTo;
    // Answers each dialog of the whole sequence by its type. The lambda reads moveTo when a dialog
    // appears, so a step sets that variable before it presses the key that opens the Move/Copy
    // dialog.
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            asked << r.text;
            return pf::ui::IDYES;
        }
        if (auto *question = dynamic_cast<CDlgWarningQuestion *>(r.dialog)) {
            asked << question->m_strMessage;
            return int(CDlgWarningQuestion::IDOK);
        }
        if (auto *warning = dynamic_cast<CDlgDeleteWarning *>(r.dialog)) {
            asked << warning->m_strLabel + QLatin1Char('\n') + warning->m_strItem;
            return 1; // Yes
        }
        // Operates the dialog's own lists and button instead of returning a ready answer, so the
        // move is carried out by the code under test. The target is found by the cabinet's name
        // and the place by the text of the "make first" entry.
        if (auto *mc = qobject_cast<CDlg_MoveCopy *>(r.dialog)) {
            auto *to = mc->findChild<QComboBox *>(QStringLiteral("cabinets"));
            to->setCurrentIndex(to->findText(moveTo));
            auto *positions = mc->findChild<QComboBox *>(QStringLiteral("positions"));
            positions->setCurrentIndex(positions->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
            // A drawer's dialog names its Move button 4164, while the dialogs of sections in a
            // later test use 4144. The enabled state is checked because click() on a disabled
            // button does nothing, and the test would then fail later for a less obvious reason.
            auto *move = mc->findChild<QPushButton *>(QStringLiteral("4164"));
            EXPECT_TRUE(move && move->isEnabled());
            move->click();
            return mc->result();
        }
        // A dialog of any other type is closed with 0, so an unexpected one does not block the
        // test.
        return 0;
    });
    open();
    CZRO_Cabinet *privateCabinet = cabinets()->cabinetAt(0);
    ASSERT_TRUE(privateCabinet);

    // A new cabinet from the Duzeved Oruzoza's node, renamed in place.
    select(cabinets());
    key(Qt::Key_Insert, Qt::AltModifier);
    // The manager starts with one cabinet, so the new one makes two and stands at index 1. Its
    // name editor is open at this point and is what typeLabel writes into.
    ASSERT_EQ(cabinets()->children().size(), 2u);
    CZRO_Cabinet *work = cabinets()->cabinetAt(1);
    ASSERT_TRUE(typeLabel(QStringLiteral("Work")));
    EXPECT_EQ(work->GetName(), QStringLiteral("Work"));

    // Its drawer gets a new name with F2; a second drawer comes from the menu.
    CZRO_Drawer *drawer = work->drawerAt(0);
    // A new cabinet comes with a drawer already in it; the steps that follow rename this one and
    // add a second.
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
    // After the move the work cabinet is back to its single drawer. The check that follows
    // compares pointers, which shows that the drawer itself changed its parent and was not
    // replaced by a copy.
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
    // The copy is added after the original, so it is found at index 2, and it too opens its name
    // editor. From here the drawer holds its first section, "Docs" and the copy.
    ASSERT_EQ(archive->children().size(), 3u);
    ASSERT_TRUE(typeLabel(QStringLiteral("Docs copy")));
    CZRO_Section *copy = archive->sectionAt(2);
    EXPECT_NE(copy->objectGuid(), docs->objectGuid()) << "a copy has a GUID of its own";
    select(copy);
    // Earlier steps may have recorded questions. Clearing the list makes the first entry checked
    // below the question asked by this Delete.
    asked.clear();
    key(Qt::Key_Delete);
    ASSERT_EQ(archive->children().size(), 2u);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().contains(QStringLiteral("Delete"))) << asked.first().toStdString();

    // "Docs" points at a folder through its Link page.
    const QString folder = dir.file(QStringLiteral("Reports"));
    QDir().mkpath(folder);
    selectOnTab(docs, 2);
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(address);
    address->setFocus();
    address->setText(folder);
    // Return commits the typed address. Setting the text alone would leave the section with its
    // former link, so the checks on the link come after this key.
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_TRUE(docs->link());
    EXPECT_EQ(docs->link()->GetDisplayPath(true, false), folder);
    // Apply makes the link the state that a later Cancel would return to. The tree is recorded
    // after this step, so it describes accepted content.
    window->dialog()->OnApply();

    const std::vector<Shape> before = shapeOf(cabinets());
    window->Close();
    const QString path = dir.file(QStringLiteral("edited.zrd"));
    {
        // The block ends the life of the file object before the same path is opened again for
        // reading, so what was written is closed by then.
        DesktopFile file(path, true);
        EXPECT_EQ(dm->streams().Stream(streammask::Cabinets, file.get(), false, false, nullptr), 1);
    }
    // The first manager is gone before a second one reads the file. The comparison below can then
    // rest just on what the file holds, with before surviving as copied values.
    window.reset();
    dm.reset();
    Desktop fresh;
    // The new manager starts with content of its own. Clearing its cabinets first keeps the
    // default cabinet from standing beside the ones read in, which would shift the indexes of the
    // comparison.
    fresh.ClearManagers(CZRO_DesktopManager::ClearCabinets, nullptr);
    {
        DesktopFile file(path, false);
        // The same call as for saving, with the flags turned over: false writes the cabinets to
        // the file and true reads them from it. A result of 1 is success in both directions.
        EXPECT_EQ(fresh.streams().Stream(streammask::Cabinets, file.get(), true, true, nullptr), 1);
    }
    const std::vector<Shape> after = shapeOf(fresh.GetCabinetManager());
    // The sizes are asserted first because the loop uses one index for both lists.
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
    // Puts a second cabinet named "Other" beside the first, so that typing this name for the first
    // cabinet collides with a sibling. It is done directly on the manager and opens no editor.
    cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0)->SetName(QStringLiteral("Other"), true);
    struct Row
    {
        QString typed;
        int text;
    };
    // One row collides with an existing sibling, the other consists of blanks. Both must end with
    // the message for that case, the old name kept and the editor open again for another try.
    for (const Row &row : { Row { QStringLiteral("Other"), IDS_OBJECT_NAME_EXISTS },
             Row { QStringLiteral("   "), IDS_OBJECT_NAME_EMPTY } }) {
        texts.clear();
        select(c);
        key(Qt::Key_F2);
        ASSERT_TRUE(typeLabel(row.typed)) << row.typed.toStdString();
        // The second run of the event loop gives the refusal time to show its box and to open the
        // editor again before either is checked.
        QApplication::processEvents();
        ASSERT_EQ(texts.size(), 1) << row.typed.toStdString();
        EXPECT_EQ(texts[0], pf::StringTable::text(row.text));
        EXPECT_TRUE(labelEditorOpen()) << "the editor opens again";
        EXPECT_NE(c->GetName(), QStringLiteral("Other"));
        // Closes the reopened editor without a new attempt. Otherwise it would still be open when
        // the next row selects the cabinet and presses F2.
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
    // The rows share one drawer and run in order, so the expected number of sections carries over.
    // The drawer starts with its Home section alone, Alt+A raises the count to 2, and the last row
    // still finds 2.
    const Row rows[] = {
        { "Delete on the Home section", Qt::Key_Delete, Qt::NoModifier, 1, 1 },
        { "Alt+C on the Home section", Qt::Key_C, Qt::AltModifier, 1, 1 },
        { "Alt+Up on the first", Qt::Key_Up, Qt::AltModifier, 1, 1 },
        { "Alt+A adds one", Qt::Key_A, Qt::AltModifier, 2, 0 },
        { "an unknown key", Qt::Key_Q, Qt::AltModifier, 2, 0 },
    };
    for (const Row &row : rows) {
        // The Home section is selected again for each row because a key that adds a section moves
        // the selection to the new one. The counter is cleared after the selection so that it
        // covers just the key.
        select(home);
        beeps = 0;
        key(row.key, row.mods);
        // Escape closes the name editor that Alt+A opened. The new section stays with its proposed
        // name, which is why the count of 2 still holds after it.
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
    // The empty choice runs no command, so the menu can be inspected while the tree stays
    // unchanged. The Home section is also the single section of its drawer, so deleting, copying
    // and moving are all expected to be grey.
    menu(home, {});
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Delete (grey)")))
        << lastMenu.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Create Copy (grey)")));
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Move Up (grey)")));
    // The same checks on the single cabinet. Adding a drawer stays possible, because it depends on
    // the cabinet's own children and not on its siblings.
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
    // The guarded pointer turns null when Qt destroys the page. The test uses this to tell a page
    // that was handed to another object from one that was thrown away and built again.
    QPointer<CDP_Object_General> page = window->editor()->generalPage();
    ASSERT_TRUE(page);
    select(b);
    EXPECT_EQ(window->editor()->generalPage(), page) << "another cabinet keeps the page";
    EXPECT_EQ(page->object(), b);
    select(b->drawerAt(0));
    EXPECT_TRUE(page.isNull()) << "a drawer builds its own";

    // Synchronize Caption sets the caption at once.
    select(a);
    // Caption and flag are changed behind the page's back. The selection then goes to the other
    // cabinet and returns, so that the page loads these values before the checkbox is used.
    a->setSynchronizeCaption(false);
    a->SetCaption(QStringLiteral("Something else"));
    select(b);
    select(a);
    auto *sync = find<QCheckBox>("4005");
    ASSERT_TRUE(sync);
    // Setting the box from code changes its state and so runs the page's handler. The caption is
    // expected to equal the name without Apply being pressed.
    sync->setChecked(true);
    EXPECT_EQ(a->caption(), a->GetName());

    // Undo brings back the comment of the last Apply.
    auto *comment = find<QPlainTextEdit>("4004");
    comment->setPlainText(QStringLiteral("applied"));
    window->dialog()->OnApply();
    comment->setPlainText(QStringLiteral("not applied"));
    // A typed comment reaches the object at once. Undo therefore has to write the value remembered
    // at the last Apply back into the object; clearing the field would not be enough.
    EXPECT_EQ(a->comment(), QStringLiteral("not applied"));
    window->dialog()->OnUndo();
    EXPECT_EQ(a->comment(), QStringLiteral("applied"));

    // With the default icon the icon GUID stored is null.
    auto *defaultIcon = find<QCheckBox>("4012");
    defaultIcon->setChecked(true);
    window->dialog()->OnApply();
    // Apply is needed before this check, since it is the step after which the object's own icon
    // GUID is read as the null GUID.
    EXPECT_TRUE(a->ownIconGuid() == CGuid());
    EXPECT_TRUE(a->GetUseDefaultIcon());
}

// An object says whether its pages are open: the one shown has them, the
// one shown before and every object after the window closed have not.
TEST_F(ObjectManagerWindow, HasGeneralPage_WhileTheObjectsPagesAreShown)
{
    open();
    CZRO_Cabinet *a = cabinets()->cabinetAt(0);
    CZRO_Cabinet *b = cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    CZRO_BaseObject *drawer = a->GetChildAt(0);
    const struct
    {
        const char *what;
        CZRO_BaseObject *shown;
    } rows[] = {
        { "a cabinet", a },
        { "another cabinet, the pages taken over", b },
        { "a drawer, the pages built anew", drawer },
        { "the Desktop Manager's list page", dm.get() },
    };
    const std::vector<CZRO_BaseObject *> all = { a, b, drawer, dm.get() };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // After each selection the loop asks every listed object. An object that still claimed its
        // pages after losing them would fail here, as would two objects claiming them at once.
        select(row.shown);
        for (CZRO_BaseObject *object : all)
            EXPECT_EQ(object->HasGeneralPage(), object == row.shown) << object->GetName().toStdString();
    }
    window->Close();
    for (CZRO_BaseObject *object : all)
        EXPECT_FALSE(object->HasGeneralPage()) << object->GetName().toStdString();
}

// The tabs of the two pages every object has carry these texts, each under
// its own string id.
TEST(CommonPages, TabTextsAreTheirStringTableRows)
{
    // The ids are written as numbers and the texts in full, independent of the named constants, so
    // the test notices when a row of the string table and its number drift apart. It needs no
    // window and does not use the fixture.
    const struct
    {
        int id;
        const char *text;
    } rows[] = {
        { 55800, "Description" },
        { 55801, "Name, Tooltip, Comment and Icon Settings" },
        { 55802, "Tabs" },
        { 55803, "Icon alignment and Color Settings" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(pf::StringTable::text(row.id), QString::fromUtf8(row.text));
    }
    // Ties the two named constants to the same numbers as the table above, so code that uses the
    // names gets the texts just checked.
    EXPECT_EQ(IDS_TABS_PAGE, 55802);
    EXPECT_EQ(IDS_TABS_PAGE_TIP, 55803);
}

// The General page's caption and tooltip are taken as they stand: a field
// the user empties empties the object's text, and Undo brings back an empty
// text as well as a full one.
TEST_F(ObjectManagerWindow, GeneralPage_EmptiedCaptionAndTooltipAreTakenAndUndone)
{
    open();
    CZRO_Cabinet *a = cabinets()->cabinetAt(0);
    select(a);
    const struct
    {
        const char *field;
        const char *sync;
        // A function is stored rather than a text because the object has to be asked again after
        // each step, and caption and tooltip have different getters.
        std::function<QString()> text;
    } rows[] = {
        { "4002", "4005", [a] { return a->caption(); } },
        { "4003", "4006", [a] { return a->GetTooltip(); } },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.field);
        auto *sync = find<QCheckBox>(row.sync);
        auto *field = find<QLineEdit>(row.field);
        ASSERT_TRUE(sync && field);
        // With the synchronising box checked the text would follow the object's name, and an
        // emptied field could not be told from a synchronised one.
        sync->setChecked(false);
        // Setting the text of a line edit from code does not emit textEdited, which Qt reserves
        // for typing by the user. The helper emits the signal itself so that the page treats the
        // text as typed.
        auto type = [field](const QString &text) {
            field->setText(text);
            emit field->textEdited(text);
        };
        type(QStringLiteral("Shown"));
        window->dialog()->OnApply();
        type(QString());
        EXPECT_EQ(row.text(), QString()) << "an emptied field empties the text";
        window->dialog()->OnUndo();
        EXPECT_EQ(row.text(), QStringLiteral("Shown"));
        EXPECT_EQ(field->text(), QStringLiteral("Shown"));
        // The second half turns the case round: the empty text is now the applied state and a full
        // text is the pending change. Undo has to treat the empty text as a value to restore and
        // not as a sign that nothing was remembered.
        type(QString());
        window->dialog()->OnApply();
        type(QStringLiteral("Not applied"));
        window->dialog()->OnUndo();
        EXPECT_EQ(row.text(), QString()) << "Undo brings back the empty text of the last Apply";
        EXPECT_EQ(field->text(), QString());
    }
    // Both rows end with their text empty. With no caption left, the display name is expected to
    // fall back to the name.
    EXPECT_EQ(a->GetDisplayName(), a->GetName());
}

// Deleting an object asks a question the user can refuse: Yes and No show,
// No has the focus and keeps the object.
TEST_F(ObjectManagerWindow, DeleteQuestion_OffersNoAndNoKeepsTheObject)
{
    // The question is asked through the object itself, so the window stays closed in this test.
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    ASSERT_NE(cabinet, nullptr);
    CZRO_BaseObject *drawer = cabinet->GetChildAt(0);
    ASSERT_NE(drawer, nullptr);
    // The question depends on this setting. Asserting it first makes a changed default fail here
    // and not at the count of questions below.
    ASSERT_TRUE(drawer->GetConfirmDelete());
    for (const int answer : { int(CDlgDeleteWarning::IDNO_), 1 }) {
        SCOPED_TRACE(answer);
        int asked = 0;
        // The responder is built inside the loop because it captures this round's answer and
        // counter. It is removed at the end of the round, before those variables go.
        const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            auto *question = dynamic_cast<CDlgDeleteWarning *>(r.dialog);
            if (!question)
                return 0;
            ++asked;
            EXPECT_TRUE(question->m_strItem.contains(drawer->GetName())) << question->m_strItem.toStdString();
            auto *no = question->findChild<QPushButton *>(QString::number(CDlgDeleteWarning::IDNO_));
            auto *yes = question->findChild<QPushButton *>(QStringLiteral("1"));
            EXPECT_TRUE(no && no->isVisibleTo(question));
            EXPECT_TRUE(yes && yes->isVisibleTo(question));
            EXPECT_EQ(question->focusWidget(), no);
            // The buttons are named by their result numbers, so the answer itself finds the button
            // to press. Returning the dialog's own result checks that the click set it; confirming
            // must give true for 1 and false for the No button.
            question->findChild<QPushButton *>(QString::number(answer))->click();
            return question->result();
        });
        EXPECT_EQ(drawer->ConfirmDelete(), answer == 1);
        EXPECT_EQ(asked, 1);
    }
}

// Undo asks first (No refuses); "Don't show" stops the asking.
TEST_F(ObjectManagerWindow, DiscardQuestion_NoRefusesTheUndo_DontShowStopsAsking)
{
    // SetUp turns this static switch off for the other tests. It stays changed until something
    // sets it again, so the end of this test leaves it off through the "don't show" choice.
    CZR_ObjectManagerWindow::s_askBeforeDiscarding = true;
    int asked = 0;
    int answer = CDlgWarningQuestion::IDC_NO;
    bool dontShow = false;
    // The answer and the checkbox state are captured by reference. The test changes them between
    // two calls of Undo and keeps the same responder.
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *question = dynamic_cast<CDlgWarningQuestion *>(r.dialog);
        if (!question)
            return 0;
        ++asked;
        EXPECT_EQ(question->m_strMessage, pf::StringTable::text(IDS_DISCARD_CHANGES_QUESTION));
        // The user can say No: both buttons show, the focus on No.
        auto *no = question->findChild<QPushButton *>(QString::number(CDlgWarningQuestion::IDC_NO));
        auto *yes = question->findChild<QPushButton *>(QString::number(CDlgWarningQuestion::IDOK));
        EXPECT_TRUE(no && no->isVisibleTo(question));
        EXPECT_TRUE(yes && yes->isVisibleTo(question));
        EXPECT_EQ(question->focusWidget(), no);
        // The box is set before the button is pressed, because the click ends the dialog and with
        // it the chance to change the choice.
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

    // The second round says yes and also asks not to be shown the question again. The refused
    // change from the first round is still pending, so this Undo has something to take back.
    answer = CDlgWarningQuestion::IDOK;
    dontShow = true;
    window->dialog()->OnUndo();
    EXPECT_EQ(a->comment(), QString());
    EXPECT_FALSE(CZR_ObjectManagerWindow::s_askBeforeDiscarding);
    comment->setPlainText(QStringLiteral("again"));
    window->dialog()->OnUndo();
    // The third Undo must go through without a dialog. The count stays at 2, and the comment is
    // back to its empty applied state.
    EXPECT_EQ(asked, 2) << "not asked any more";
    EXPECT_EQ(a->comment(), QString());
}

TEST_F(ObjectManagerWindow, ReturnKey_CommentTakesIt_NameFieldPressesOk)
{
    open();
    select(cabinets()->cabinetAt(0));
    auto *comment = find<QPlainTextEdit>("4004");
    comment->setFocus();
    // In a multi-line field Return is text. The window must not treat it as its OK button, which
    // is checked both by its staying open and by the new line in the field.
    QTest::keyClick(comment, Qt::Key_Return);
    EXPECT_TRUE(window->dialog()->isVisible());
    EXPECT_TRUE(comment->toPlainText().contains(QLatin1Char('\n')));
    auto *name = find<QLineEdit>("4001");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Return);
    QApplication::processEvents();
    // The window may already have released its dialog when OK has been handled, so the pointer is
    // tested before the visibility.
    EXPECT_FALSE(window->dialog() && window->dialog()->isVisible()) << "OK ended the window";
}

// Enter and Esc in a list's in-place editor end the edit; the window stays.
TEST_F(ObjectManagerWindow, ReturnKey_AListsInPlaceEditorKeepsTheWindow)
{
    open();
    select(cabinets()->cabinetAt(0));
    // The name field is used just to reach the page it stands on. The list is placed on that page
    // so that its keys travel the same way as those of a list belonging to the page.
    QWidget *page = find<QLineEdit>("4001")->parentWidget();
    auto *list = new QListWidget(page);
    auto *row = new QListWidgetItem(QStringLiteral("old"), list);
    // Items of a list widget are not editable by default, and without this flag editItem would
    // open no editor.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    list->show();
    // Return runs first and stores "new"; Escape then gives up "dropped". The final text "new"
    // therefore shows that the first edit was kept and the second one was not.
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        list->setFocus();
        list->editItem(row);
        QApplication::processEvents();
        // The open editor holds the focus and is taken from there. A null result would mean that
        // no editor opened, in which case the key would test nothing.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->setText(key == Qt::Key_Return ? QStringLiteral("new") : QStringLiteral("dropped"));
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        ASSERT_TRUE(window->dialog() && window->dialog()->isVisible()) << int(key);
    }
    EXPECT_EQ(row->text(), QStringLiteral("new"));
}

TEST_F(ObjectManagerWindow, CancelOfAModifiedDialog_RestoresTheObject)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    select(c);
    const QString before = c->comment();
    find<QPlainTextEdit>("4004")->setPlainText(QStringLiteral("changed"));
    EXPECT_EQ(c->comment(), QStringLiteral("changed"));
    // The comment has already been written into the object by the line edit above it, as the check
    // before this shows. Rejecting the dialog has to put the remembered text back.
    window->dialog()->reject();
    EXPECT_EQ(c->comment(), before);
}

// A name counts while it is typed: Apply and Undo wake up at the first key
// and the synchronised Caption and Tooltip follow it; Apply keeps it, so an
// Escape afterwards takes nothing back, and Undo before Apply does.
TEST_F(ObjectManagerWindow, GeneralPage_TypedNameCountsAtOnce_ApplyThenEscapeKeepsIt)
{
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    ASSERT_NE(drawer, nullptr);
    const QString before = drawer->GetName();
    select(drawer);
    window->dialog()->container()->SelectTab(0, 0);
    QApplication::processEvents();
    auto *name = find<QLineEdit>("4001");
    auto *caption = find<QLineEdit>("4002");
    auto *tooltip = find<QLineEdit>("4003");
    auto *apply = window->dialog()->findChild<QPushButton *>(QString::number(CCtrlTab2DDlg::idApply));
    auto *undo = window->dialog()->findChild<QPushButton *>(QString::number(CCtrlTab2DDlg::idUndo));
    ASSERT_TRUE(name && caption && tooltip && apply && undo);
    // Caption and tooltip are bound to the name first, and this is applied, so that the typing
    // below starts from an unmodified page with Apply disabled.
    find<QCheckBox>("4005")->setChecked(true);
    find<QCheckBox>("4006")->setChecked(true);
    window->dialog()->OnApply();
    ASSERT_FALSE(apply->isEnabled());
    // Types with key events instead of setting the text, so the page gets the edit signals a user
    // causes. The field is selected first, so the new text replaces the old one.
    const auto typeName = [&](const QString &text) {
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, text);
        QApplication::processEvents();
    };

    typeName(QStringLiteral("Undone"));
    EXPECT_TRUE(apply->isEnabled() && undo->isEnabled()) << "while typing";
    EXPECT_EQ(caption->text(), QStringLiteral("Undone"));
    EXPECT_EQ(tooltip->text(), QStringLiteral("Undone"));
    // Unlike the comment field, the name is held back on the page until Apply. The caption and
    // tooltip fields already show the new text while the object keeps its former name.
    EXPECT_EQ(drawer->GetName(), before) << "nothing is taken before Apply";
    QTest::mouseClick(undo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(drawer->GetName(), before);
    EXPECT_EQ(name->text(), before);
    // The title label is held in a guarded pointer, so the plain pointer is taken out before the
    // cast. The title has to end in the old name again after Undo.
    auto *title = qobject_cast<QLabel *>(window->dialog()->TitleWindow.data());
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text().endsWith(before)) << title->text().toStdString();

    typeName(QStringLiteral("Renamed"));
    // The picture is saved when the environment variable names a folder; without it the test skips
    // this step and checks the same things.
    const QString dirName = qEnvironmentVariable("VR_SHOT_DIR");
    if (!dirName.isEmpty())
        window->dialog()->grab().save(dirName + QStringLiteral("/object-manager-typing.png"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(drawer->GetName(), QStringLiteral("Renamed"));
    EXPECT_FALSE(apply->isEnabled());
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    // The end of the window is waited for, as it need not be complete when the key call returns.
    // Either a missing dialog or a hidden one counts as closed.
    ASSERT_TRUE(vrtest::waitUntil([&] { return !window->dialog() || !window->dialog()->isVisible(); }))
        << "Escape in the page ends the window";
    EXPECT_EQ(drawer->GetName(), QStringLiteral("Renamed"));
    EXPECT_EQ(drawer->caption(), QStringLiteral("Renamed"));
    EXPECT_EQ(drawer->GetTooltip(), QStringLiteral("Renamed"));
}

TEST_F(ObjectManagerWindow, KeyboardSelection_FollowsAfterTheTimerOrOnFocusLoss)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    select(c);
    ASSERT_EQ(window->currentObject(), c);
    // The cabinet is unfolded so that the Down key goes to its first drawer. With the cabinet
    // folded, the key would move on to the next row at its own level.
    window->tree()->expandItem(window->FindItem(c));
    key(Qt::Key_Down);
    EXPECT_EQ(window->currentObject(), c) << "not yet";
    // Moving by key just starts the timer and leaves the pages on the cabinet. This way the pages
    // are not rebuilt for each row the user passes on the way.
    EXPECT_TRUE(window->selectionTimer()->isActive());
    EXPECT_EQ(window->selectionTimer()->interval(), 500);
    // The timer's end is the switch the test runs itself.
    window->SwitchToSelection();
    EXPECT_EQ(window->currentObject(), c->drawerAt(0));
    key(Qt::Key_Up);
    // The second key has moved the tree's current row back to the cabinet, while the window still
    // shows the drawer. Giving the focus to the OK button must then complete the switch without
    // the timer.
    EXPECT_EQ(window->currentObject(), c->drawerAt(0));
    find<QPushButton>("1")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(window->currentObject(), c) << "the tree lost the focus";
}

TEST_F(ObjectManagerWindow, CtrlT_Narrows240_BranchWindowHasCancelOnly)
{
    open();
    // The width with the tree is remembered so that the check compares a difference. The total
    // width may depend on fonts and pages.
    const int wide = window->dialog()->width();
    key(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(window->dialog()->width(), wide - 240);
    EXPECT_FALSE(window->treeShown());
    window->Close();

    // A second window object is used for the branch, with the cabinet as its root in place of the
    // manager. The fixture's window has been closed before, so just one of them is on the screen.
    CZR_ObjectManagerWindow branch(cabinets()->cabinetAt(0));
    branch.Open(nullptr, nullptr, -1, -1, {},
        CZR_ObjectManagerWindow::TreeShown | CZR_ObjectManagerWindow::TreeFixed);
    QApplication::processEvents();
    auto *d = branch.dialog();
    ASSERT_TRUE(d);
    // The visibility is asked relative to the dialog, so the answer depends on the buttons' own
    // state and not on whether the dialog has been painted. The two hidden buttons still exist;
    // findChild has to return them for these checks.
    EXPECT_TRUE(d->findChild<QPushButton *>(QStringLiteral("2"))->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("27068"))->isVisibleTo(d));
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("27078"))->isVisibleTo(d));
    const int width = d->width();
    // The helper key() works on the fixture's window, so the branch window gets its focus and its
    // key directly here.
    branch.tree()->setFocus();
    QTest::keyClick(branch.tree(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(d->width(), width) << "a fixed pane stays";
    branch.Close();
}

// The tree pane is there only while it is shown: opened without it, the
// pages take its place, and Ctrl+T brings it back beside them and hides it
// again.
TEST_F(ObjectManagerWindow, TreePane_HiddenAtTheStartAndByCtrlT_LeavesThePagesUncovered)
{
    open(0);
    CCtrlTab2DDlg *d = window->dialog();
    QWidget *pane = d->leftHost();
    QWidget *pages = d->container();
    ASSERT_TRUE(pane && pages);
    // Checks whether the pane lies over the pages. A pane that is merely hidden counts as not
    // covering, whatever its position.
    auto covered = [&] { return pane->isVisible() && pane->geometry().intersects(pages->geometry()); };
    EXPECT_FALSE(window->treeShown());
    EXPECT_FALSE(pane->isVisible()) << "opened without the tree";
    EXPECT_FALSE(window->tree()->isVisible());
    EXPECT_FALSE(covered());
    for (const bool shown : { true, false }) {
        // The key goes to the dialog because the tree is hidden at the start and cannot hold the
        // focus. The first press shows the pane and the second hides it again.
        QTest::keyClick(d, Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(window->treeShown(), shown);
        EXPECT_EQ(pane->isVisible(), shown);
        EXPECT_EQ(window->tree()->isVisible(), shown);
        EXPECT_FALSE(covered()) << "tree shown " << shown;
    }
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
    // Starts at -1, which no count can produce, so a picker that was not shown cannot pass for an
    // empty one.
    int listed = -1;
    QString current;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *picker = qobject_cast<CWnd_ObjectPicker *>(r.dialog);
        if (!picker)
            return 0;
        QTreeWidget *tree = picker->findChild<QTreeWidget *>(QStringLiteral("1000"));
        listed = 0;
        // The iterator visits folded rows too, so the count covers the whole tree and not just
        // what is unfolded when the picker opens.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            ++listed;
        current = tree->currentItem()->text(0);
        // A row is chosen by its own name together with its parent's name, since sections in
        // different drawers may share a name. The double click signal is emitted directly, without
        // moving a mouse.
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
    // Counts the manager itself and everything below it, which is what the picker is expected to
    // list: one row for each object.
    count(dm.get());
    EXPECT_EQ(listed, all) << "every object at once";
    EXPECT_EQ(current, cabinet->GetName());
    EXPECT_EQ(window->currentObject(), target);

    const QRect screen(0, 0, 1000, 800);
    const QSize size(250, 360);
    // Each case is the rectangle the picker hangs on and the place expected for a picker of 250 by
    // 360 on a screen of 1000 by 800. Below the first anchor, 120 + 360 = 480 fits. Below the
    // second, 720 + 360 = 1080 does not, so the picker goes above it at 700 - 360 = 340.
    struct Case
    {
        QRect anchor;
        // For the third anchor neither side has 360: there are 300 above it and 300 below, from
        // 500 to 800. The tie goes to the space below, and the height is cut to 300. For the
        // fourth, 900 + 250 would pass the right edge, so the left side moves to 1000 - 250 = 750;
        // the fifth is moved from -50 to 0.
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
    // The cabinet just needs something registered as a panel to count as active. The address of a
    // local variable serves as that identity and is taken back below, before the variable goes out
    // of scope.
    int panelFake = 0;
    shown->AddPanel(&panelFake);
    select(shown);
    // The refusal is tested with a second cabinet present, so the text about the active cabinet
    // cannot be mixed up with the rule that the last cabinet stays.
    key(Qt::Key_Delete);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0],
        QStringLiteral("Cabinet is active and cannot be deleted.\nDeactivate Cabinet and try again!"));
    EXPECT_EQ(cabinets()->children().size(), 2u);
    shown->RemovePanel(&panelFake);

    // Fills the cabinet through the object itself until it holds exactly 30 drawers. Each way of
    // adding one more is then tried against the same full cabinet.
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
        // Both records are cleared for each row, so the single message expected afterwards belongs
        // to the action of that row.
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

TEST_F(ObjectManagerWindow, NewCabinet_FromTheTemplateResetsTheTemplatesIcons)
{
    open();
    CZRO_TemplateManager *templates = content().templates;
    ASSERT_TRUE(templates);
    struct Row
    {
        const char *what;
        std::function<void()> act;
    };
    // The four ways a user can create a cabinet. Each one is followed by the same checks, because
    // each must leave the template behind with its default icons.
    const Row rows[] = {
        { "Alt+Insert on the node",
            [&] {
                select(cabinets());
                key(Qt::Key_Insert, Qt::AltModifier);
            } },
        { "New Cabinet from the menu", [&] { menu(cabinets(), QStringLiteral("New Cabinet")); } },
        { "Add Cabinet on a cabinet",
            [&] { menu(cabinets()->cabinetAt(0), QStringLiteral("Add Cabinet")); } },
        { "Insert on a cabinet",
            [&] {
                select(cabinets()->cabinetAt(0));
                key(Qt::Key_Insert);
            } },
    };
    for (const Row &row : rows) {
        const size_t before = cabinets()->children().size();
        // The template's drawer is fetched again in each round and given icons that are not the
        // default. Without this step the checks at the end of the round would pass even if nothing
        // had been reset.
        CZRO_Drawer *drawer = templates->GetNewObjectTemplateChild();
        ASSERT_TRUE(drawer && drawer->sectionAt(0)) << row.what;
        drawer->SetUseDefaultIcon(false);
        drawer->sectionAt(0)->SetUseDefaultIcon(false);
        row.act();
        if (labelEditorOpen()) {
            // The name is built from the row's description and therefore differs in each round. A
            // repeated name would be refused because a cabinet of that name exists.
            ASSERT_TRUE(typeLabel(QStringLiteral("%1 typed").arg(QLatin1String(row.what)))) << row.what;
        }
        EXPECT_EQ(cabinets()->children().size(), before + 1) << row.what;
        EXPECT_TRUE(drawer->GetUseDefaultIcon()) << row.what;
        EXPECT_TRUE(drawer->sectionAt(0)->GetUseDefaultIcon()) << row.what;
    }
}

TEST_F(ObjectManagerWindow, TemplateManager_ListsItsTemplatesOnItsOnePage)
{
    open();
    CZRO_TemplateManager *templates = content().templates;
    ASSERT_TRUE(templates);
    select(templates);
    CCtrlTab2DDlg *dialog = window->dialog();
    ASSERT_EQ(dialog->rowCount(), 1);
    EXPECT_EQ(dialog->container()->GetRowText(0), QStringLiteral("General"));
    auto *page = dialog->findChild<CDP_Object_ChildList *>();
    ASSERT_TRUE(page && page->list());
    // The page lists the direct children, one row for each template, so the two counts have to
    // agree.
    EXPECT_EQ(page->list()->topLevelItemCount(), int(templates->children().size()));
    // Rows and tree items show their kinds' pictures.
    for (int i = 0; i < page->list()->topLevelItemCount(); ++i)
        EXPECT_FALSE(page->list()->topLevelItem(i)->icon(0).isNull()) << i;
    ASSERT_GT(window->tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(window->tree()->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(dialog->container()->isTabStripShown()) << "one page: no tab to choose";
}

TEST_F(ObjectManagerWindow, CabinetMenu_TellsThePanels_TheKeysDoNot)
{
    open();
    contenttest::RecordingPanel panel;
    // The array holds a plain pointer to the local recorder, so the entry is cleared at the end of
    // the test, before the recorder is destroyed.
    content().panels[0] = &panel;
    CZRO_Cabinet *first = cabinets()->cabinetAt(0);
    CZRO_Cabinet *second = cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(first && second);
    struct Row
    {
        const char *what;
        std::function<void()> act;
        int code; // 0: no notice
        std::function<qintptr()> argument1;
        qintptr argument2;
    };
    const auto none = [] { return qintptr(0); };
    const auto last = [] { return qintptr(INSERT_LAST); };
    // The rows build on each other. "Add Cabinet" on the second cabinet, which is last, reports
    // INSERT_LAST. "Insert Cabinet" on the second reports the first, the cabinet standing right
    // before it. "Move Down" of the first then reports 0 and a step of 1. The two rows with keys
    // expect no such notice.
    const Row rows[] = {
        { "Add Cabinet", [&] { menu(second, QStringLiteral("Add Cabinet")); }, 2, last, 0 },
        { "Insert Cabinet", [&] { menu(second, QStringLiteral("Insert Cabinet")); }, 2,
            [&] { return qintptr(first); }, 0 },
        { "Move Down", [&] { menu(first, QStringLiteral("Move Down")); }, 4, none, 1 },
        { "Alt+A",
            [&] {
                select(second);
                key(Qt::Key_A, Qt::AltModifier);
            },
            0, none, 0 },
        { "Alt+Down",
            [&] {
                select(first);
                key(Qt::Key_Down, Qt::AltModifier);
            },
            0, none, 0 },
    };
    for (const Row &row : rows) {
        panel.notices.clear();
        // The expected argument is worked out before the action runs, so it describes the state
        // the command starts from.
        const qintptr argument1 = row.argument1();
        row.act();
        if (labelEditorOpen()) {
            ASSERT_TRUE(typeLabel(QStringLiteral("%1 typed").arg(QLatin1String(row.what)))) << row.what;
        }
        std::vector<contenttest::Notice> cabinetNotices;
        // Selecting and renaming may send notices of other kinds. Just the two codes that the rows
        // name are kept, so the count of one is not disturbed by them.
        for (const contenttest::Notice &n : panel.notices)
            if (n.code == 2 || n.code == 4)
                cabinetNotices.push_back(n);
        if (row.code == 0) {
            EXPECT_TRUE(cabinetNotices.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(cabinetNotices.size(), 1u) << row.what;
        EXPECT_EQ(cabinetNotices[0].code, row.code) << row.what;
        EXPECT_EQ(cabinetNotices[0].argument1, argument1) << row.what;
        EXPECT_EQ(cabinetNotices[0].argument2, row.argument2) << row.what;
    }
    content().panels[0] = nullptr;
}

TEST_F(ObjectManagerWindow, DrawersList_ButtonStates)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    selectOnTab(c, 2);
    auto *page = window->dialog()->findChild<CDP_Object_Children *>();
    ASSERT_TRUE(page);
    QTreeWidget *list = page->list();
    // Finds a button through its action's object name, which is the command id written in decimal.
    // A button that is missing also gives false, so the columns expecting true are the ones that
    // prove the button exists.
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
    // The rows go from few drawers to many, because the loop adds drawers and takes none away: 1,
    // then 3, then 30. A new row with a smaller number would have to stand before the larger ones.
    const Row rows[] = {
        { "the only drawer", 1, 0, true, false, false, false, true },
        { "the first of three", 3, 0, true, true, false, true, true },
        { "the last of three", 3, 2, true, true, true, false, true },
        { "thirty drawers", 30, 5, false, true, true, true, true },
    };
    for (const Row &row : rows) {
        while (int(c->children().size()) < row.drawers)
            ASSERT_TRUE(c->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0));
        // The drawers were added behind the page, so the list is filled again before a row in it
        // is made current.
        page->FillList();
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(row.selected));
        // The button states are brought up to date in the program's idle time. The test calls that
        // step itself so that it does not depend on when the event loop becomes idle.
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
    // The dialog is constructed and operated without being shown, which is enough for the states
    // of its buttons.
    CDlg_MoveCopy dialog(home, false);
    auto *positions = dialog.findChild<QComboBox *>(QStringLiteral("positions"));
    auto *move = dialog.findChild<QPushButton *>(QStringLiteral("4144"));
    auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("4145"));
    EXPECT_FALSE(move->isEnabled()) << "nothing chosen yet";
    positions->setCurrentIndex(positions->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
    EXPECT_FALSE(move->isEnabled()) << "the only section";
    EXPECT_FALSE(copy->isEnabled()) << "a Home section";
    // The from-rows show each container's icon, as the lists do.
    auto *cabinetList = dialog.findChild<QComboBox *>(QStringLiteral("cabinets"));
    auto *drawerList = dialog.findChild<QComboBox *>(QStringLiteral("drawers"));
    const struct
    {
        const char *label;
        QComboBox *list;
    } fromRows[] = { { "fromCabinetIcon", cabinetList }, { "fromDrawerIcon", drawerList } };
    for (const auto &row : fromRows) {
        auto *icon = dialog.findChild<QLabel *>(QLatin1String(row.label));
        ASSERT_TRUE(icon && row.list) << row.label;
        // The icon beside the fixed "from" row has to match the one of the entry chosen in the
        // list. Both are turned into images of 16 by 16 pixels, since images can be compared by
        // their content.
        const QIcon listed = row.list->itemIcon(row.list->currentIndex());
        ASSERT_FALSE(listed.isNull()) << row.label;
        EXPECT_EQ(icon->pixmap().toImage(), listed.pixmap(16, 16).toImage()) << row.label;
    }

    CZRO_Drawer *drawer = home->drawer();
    // The second section lifts both restrictions met above: the drawer now has more than one
    // section, and this one is not a Home section.
    CZRO_Section *plain = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    CDlg_MoveCopy second(plain, false);
    auto *p2 = second.findChild<QComboBox *>(QStringLiteral("positions"));
    // Choosing the Home section as the place puts the new section right after it, where it stands
    // already. Such a move would change nothing, so the button stays disabled; making it the first
    // is a real move.
    p2->setCurrentIndex(p2->findText(home->GetName()));
    EXPECT_FALSE(second.findChild<QPushButton *>(QStringLiteral("4144"))->isEnabled())
        << "where it is already";
    p2->setCurrentIndex(p2->findText(pf::StringTable::text(IDS_MAKE_FIRST)));
    EXPECT_TRUE(second.findChild<QPushButton *>(QStringLiteral("4144"))->isEnabled());
    EXPECT_TRUE(second.findChild<QPushButton *>(QStringLiteral("4145"))->isEnabled());
}

// A folder committed on the Link page renames the section; the General page
// shown next has the new name and caption, not the ones it opened with.
TEST_F(ObjectManagerWindow, LinkPage_TheGeneralPageShowsTheNamesTheLinkGave)
{
    QDir().mkpath(dir.file(QStringLiteral("Reports")));
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    selectOnTab(section, 2);
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(address);
    address->setFocus();
    address->setText(dir.file(QStringLiteral("Reports")));
    QTest::keyClick(address, Qt::Key_Return);
    // The name was not typed anywhere: it comes from the last part of the folder's path. The
    // checks that follow show that the General page loads it on return and does not write its
    // older values back.
    ASSERT_EQ(section->GetName(), QStringLiteral("Reports"));
    window->dialog()->container()->SelectTab(0, 0);
    QApplication::processEvents();
    CDP_Object_General *general = window->editor()->generalPage();
    ASSERT_TRUE(general);
    EXPECT_EQ(general->values().name, QStringLiteral("Reports"));
    EXPECT_EQ(general->values().caption, section->caption());
    EXPECT_EQ(general->values().tooltip, section->GetTooltip());
    QTreeWidgetItem *item = window->FindItem(section);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(0), QStringLiteral("Reports")) << "the tree names it too";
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
    // The link the section has before any change is kept for later. The commits made further down
    // are not applied, so this is the state to which the failed Apply has to return.
    const QString opening = section->link() ? section->link()->GetDisplayPath(true, false) : QString();
    selectOnTab(section, 2);
    auto *type = find<QComboBox>("4101");
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(type && address);
    EXPECT_EQ(type->count(), 6);

    // Two committed folders; the section follows each (renamed after it).
    for (const char *name : { "One", "Two" }) {
        address->setFocus();
        address->setText(dir.file(QLatin1String(name)));
        QTest::keyClick(address, Qt::Key_Return);
        // Each committed folder replaces the link at once and also renames the section, so the
        // second round has to follow the first just as the first followed the original name.
        EXPECT_EQ(section->link()->GetDisplayPath(true, false), dir.file(QLatin1String(name)));
        EXPECT_EQ(section->GetName(), QLatin1String(name));
    }
    // An emptied address is never shared: the section keeps its link.
    address->setText(QString());
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_EQ(section->link()->GetDisplayPath(true, false), dir.file(QStringLiteral("Two")));
    EXPECT_EQ(address->text(), dir.file(QStringLiteral("Two")));

    // "Web Link" with no address is invalid on Apply: the message, and the
    // link of the last Apply comes back on the page; "RSS Container" is
    // valid without one.
    type->setCurrentIndex(CPPSectionLink::Web);
    // Setting the index from code does not emit activated, which Qt sends when the user makes the
    // choice. The signal is called by hand here so that the page reacts to the new type.
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Web)));
    texts.clear();
    window->dialog()->OnApply();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0], pf::StringTable::text(IDS_LINK_SETTINGS_INVALID));
    // Two folders have been committed since the page opened, but neither was applied. The link
    // that comes back is therefore the one from the opening and not the folder "Two".
    EXPECT_EQ(section->link()->GetDisplayPath(true, false), opening);
    EXPECT_EQ(type->currentIndex(), CPPSectionLink::typeIndexOf(section->link()->kind(), true));
    EXPECT_NE(type->currentIndex(), int(CPPSectionLink::Web));
    type->setCurrentIndex(CPPSectionLink::Web);
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Web)));
    // The drop button of a web link drops the typed-URL history under the
    // address; the address chosen is committed.
    QWidget *anchor = nullptr;
    const auto savedHistory = content().ui.urlHistory;
    // The hook answers with an address at once and notes the widget it was to open under. It
    // captures local variables, so the saved hook is put back right after the click.
    content().ui.urlHistory = [&](QWidget *w) {
        anchor = w;
        return QStringLiteral("https://example.org/h");
    };
    auto *drop = find<QToolButton>("4104_drop");
    ASSERT_TRUE(drop && drop->isEnabled());
    drop->click();
    content().ui.urlHistory = savedHistory;
    EXPECT_EQ(anchor, address);
    EXPECT_EQ(address->text(), QStringLiteral("https://example.org/h"));
    EXPECT_EQ(section->link()->GetAddressOrPath(), QStringLiteral("https://example.org/h"));
    type->setCurrentIndex(CPPSectionLink::Container);
    QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Container)));
    // Changing the type replaces the link immediately, before Apply. The Apply that follows has to
    // accept it without a message even though it has no address.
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
    // The container was the link at the last Apply. Cancel goes back to that one, past the folder
    // committed after it and not as far as the link the page opened with.
    EXPECT_EQ(section->link()->kind(), pf::u32(LinkKind::RssContainer));
}

// The Link page's type test tells what the links library found the address
// to be and switches the page to that type, keeping the address; a server
// that cannot be reached or no connection leaves the type as it was.
TEST_F(ObjectManagerWindow, LinkPage_TheTypeTestTellsItsAnswerAndChoosesTheTypeFound)
{
    struct ClassifyingLibrary : CContentLinkLibrary
    {
        int answer = 0;
        QStringList asked;
        // Answers with the number set by the test and records the address it was asked about. The
        // page's reaction can be tested this way without any connection.
        int ClassifyAddress(const QString &address) override
        {
            asked << address;
            return answer;
        }
    };
    ClassifyingLibrary library;
    // The library below is a local object. The original pointer is kept here and put back at the
    // end, so the content does not keep pointing to it.
    CContentLinkLibrary *saved = content().linkLibrary;
    content().linkLibrary = &library;
    QStringList texts, captions;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        texts << r.text;
        captions << r.caption;
        return pf::ui::IDOK;
    });
    const QString existing = dir.file(QStringLiteral("present.txt"));
    // The temporary file object creates an empty file and closes it at the end of the statement.
    // The path then exists, which separates the "a file" row from the "a missing file" row.
    QFile(existing).open(QIODevice::WriteOnly);
    open();
    CZRO_Section *section
        = cabinets()->cabinetAt(0)->drawerAt(0)->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    selectOnTab(section, 2);
    auto *type = find<QComboBox>("4101");
    auto *address = find<QLineEdit>("4104");
    auto *test = find<QToolButton>("4105");
    ASSERT_TRUE(type && address && test);
    const QString web = QStringLiteral("http://127.0.0.1:9/feed");
    struct Row
    {
        const char *name;
        int startType;
        QString address;
        int answer;
        int text;
        int typeAfter;
        pf::u32 kindAfter; // 0: the link the start type made stays
    };
    // The two file rows get the same answer, 3, from the library. The message differs by whether
    // the path exists, while the type becomes File in both. The rows for no server, no connection
    // and an unknown result keep the type they started with.
    const Row rows[] = {
        { "a feed", CPPSectionLink::Web, web, 2, IDS_LINK_TEST_FEED, CPPSectionLink::Feed,
            pf::u32(LinkKind::RssFeed) },
        { "a web page", CPPSectionLink::Feed, web, 1, IDS_LINK_TEST_WEB, CPPSectionLink::Web,
            pf::u32(LinkKind::Web) },
        { "no server", CPPSectionLink::Web, web, -19, IDS_LINK_TEST_NO_SERVER, CPPSectionLink::Web, 0 },
        { "offline", CPPSectionLink::Feed, web, -7, IDS_LINK_TEST_OFFLINE, CPPSectionLink::Feed, 0 },
        { "unknown", CPPSectionLink::Web, web, 0, IDS_LINK_TEST_UNKNOWN, CPPSectionLink::Web, 0 },
        { "a file", CPPSectionLink::Web, existing, 3, IDS_LINK_TEST_FILE, CPPSectionLink::File, 0 },
        { "a missing file", CPPSectionLink::Web, dir.file(QStringLiteral("gone.txt")), 3,
            IDS_LINK_TEST_FILE_MISSING, CPPSectionLink::File, 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts by choosing its type and committing its address, so the result of the
        // previous row does not influence it.
        type->setCurrentIndex(r.startType);
        QMetaObject::invokeMethod(type, "activated", Q_ARG(int, r.startType));
        address->setFocus();
        address->setText(r.address);
        QTest::keyClick(address, Qt::Key_Return);
        // The kind of link that the start type produced is noted before the test runs. Rows whose
        // kindAfter is 0 are checked against it, which means the test must have left the link's
        // kind alone.
        const pf::u32 made = section->link()->kind();
        ASSERT_TRUE(test->isVisible());
        EXPECT_EQ(test->toolTip(), pf::StringTable::text(IDS_LINK_CHECK_TYPE));
        texts.clear();
        captions.clear();
        library.asked.clear();
        library.answer = r.answer;
        test->click();
        // Exactly one question with exactly the typed address: the page must neither alter the
        // address nor ask twice.
        EXPECT_EQ(library.asked, QStringList { r.address });
        ASSERT_EQ(texts.size(), 1);
        EXPECT_EQ(texts[0], pf::StringTable::text(r.text));
        EXPECT_EQ(captions[0], pf::StringTable::text(IDS_LINK_TEST_RESULT));
        EXPECT_EQ(type->currentIndex(), r.typeAfter);
        EXPECT_EQ(section->link()->kind(), r.kindAfter ? r.kindAfter : made);
        if (r.kindAfter) {
            EXPECT_EQ(section->link()->address(), r.address) << "the address is kept under its new type";
        }
    }
    // Folders and containers have no test; a query's button runs its wizard.
    for (int index : { int(CPPSectionLink::Folder), int(CPPSectionLink::Container) }) {
        type->setCurrentIndex(index);
        QMetaObject::invokeMethod(type, "activated", Q_ARG(int, index));
        EXPECT_FALSE(test->isVisible()) << index;
    }
    content().linkLibrary = saved;
}

// "News Query" on the Link page runs the links library's query wizard: its
// query becomes the section's link; a cancelled wizard changes nothing.
TEST_F(ObjectManagerWindow, LinkPage_TheQueryTypeTakesTheQueryOfTheWizard)
{
    struct QueryLibrary : CContentLinkLibrary
    {
        QString answer;
        int runs = 0;
        CGuid section;
        QString start;
        // Takes part in both directions: text holds the query to start from and receives the new
        // one. A result of 0 accepts the query, and 1, given when the test has set no answer, is a
        // cancelled wizard.
        int RunQueryWizard(QWidget *, const CGuid *id, QString *text) override
        {
            ++runs;
            section = id ? *id : CGuid();
            start = *text;
            if (answer.isEmpty())
                return 1;
            *text = answer;
            return 0;
        }
    };
    QueryLibrary library;
    CContentLinkLibrary *saved = content().linkLibrary;
    content().linkLibrary = &library;
    QDir().mkpath(dir.file(QStringLiteral("One")));
    open();
    CZRO_Section *section
        = cabinets()->cabinetAt(0)->drawerAt(0)->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    selectOnTab(section, 2);
    auto *type = find<QComboBox>("4101");
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(type && address);
    address->setFocus();
    address->setText(dir.file(QStringLiteral("One")));
    // Gives the section a folder link first, so that the cancelled wizard has something definite
    // to leave in place.
    QTest::keyClick(address, Qt::Key_Return);
    struct Row
    {
        QString answer;
        pf::u32 kind;
    };
    const QString query = QStringLiteral("http://news.test/page?query=velunor&o=rss002");
    // The cancelled run comes first, while the folder is still the link. The accepted run then
    // replaces it, and the tests on the wizard button below build on that query.
    for (const Row &row : { Row { QString(), 0u }, Row { query, pf::u32(LinkKind::NewsQuery) } }) {
        SCOPED_TRACE(row.answer.toStdString());
        library.answer = row.answer;
        type->setCurrentIndex(CPPSectionLink::Query);
        QMetaObject::invokeMethod(type, "activated", Q_ARG(int, int(CPPSectionLink::Query)));
        if (row.answer.isEmpty()) {
            EXPECT_EQ(section->link()->GetDisplayPath(true, false), dir.file(QStringLiteral("One")));
            EXPECT_EQ(type->currentIndex(), int(CPPSectionLink::Folder)) << "the page shows the link it kept";
        } else {
            EXPECT_EQ(section->link()->kind(), row.kind);
            EXPECT_EQ(section->link()->address(), query);
            EXPECT_EQ(address->text(), query);
        }
    }
    EXPECT_EQ(library.runs, 2);
    // The page's wizard button starts from the section's query, for the
    // section.
    auto *wizard = find<QToolButton>("4105");
    ASSERT_TRUE(wizard && wizard->isVisible());
    EXPECT_EQ(wizard->toolTip(), pf::StringTable::text(IDS_LINK_OPEN_QUERY_WIZARD));
    // The new answer is longer than the stored query, so a button that started the wizard but did
    // not take over its result would be noticed.
    library.answer = query + QStringLiteral("&more");
    wizard->click();
    EXPECT_EQ(library.runs, 3);
    // The wizard was started with the section's present query and GUID, which the test reads back
    // from what the library recorded. The answer it then gave has become the link's address.
    EXPECT_EQ(library.start, query);
    EXPECT_EQ(library.section, section->objectGuid());
    EXPECT_EQ(section->link()->address(), library.answer);
    content().linkLibrary = saved;
}

// A panel showing a section follows the target chosen on its Link page:
// Apply and Cancel each tell the panels that the link changed.
TEST_F(ObjectManagerWindow, LinkPage_ApplyAndCancelTellThePanelsOfTheNewTarget)
{
    for (const char *name : { "One", "Two" })
        QDir().mkpath(dir.file(QLatin1String(name)));
    contenttest::RecordingPanel panel;
    content().panels[0] = &panel;
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    selectOnTab(section, 2);
    auto *address = find<QLineEdit>("4104");
    ASSERT_TRUE(address);
    // Counts the notices that report a changed link for this very section: the code, the drawer as
    // the sender and the section as the first argument must all agree. Notices about other changes
    // are passed over.
    auto linkNotices = [&] {
        int n = 0;
        for (const contenttest::Notice &notice : panel.notices)
            n += notice.code == 14 && notice.object == drawer && notice.argument1 == qintptr(section);
        return n;
    };
    // Commits a folder as a user would, with the focus in the field and Return at the end. The
    // link changes at once, but nothing is applied yet.
    auto enter = [&](const char *name) {
        address->setFocus();
        address->setText(dir.file(QLatin1String(name)));
        QTest::keyClick(address, Qt::Key_Return);
    };

    enter("One");
    // The record is cleared after the commit, so the count that follows covers just what Apply
    // sends.
    panel.notices.clear();
    window->dialog()->OnApply();
    EXPECT_EQ(linkNotices(), 1) << "Apply of a new target";
    const QString one = section->link()->GetDisplayPath(true, false);

    enter("Two");
    ASSERT_NE(section->link()->GetDisplayPath(true, false), one);
    panel.notices.clear();
    window->dialog()->reject();
    // The applied link is back before the panels are counted. The single notice therefore tells
    // them about "One" and lets them leave "Two" again.
    EXPECT_EQ(section->link()->GetDisplayPath(true, false), one);
    EXPECT_EQ(linkNotices(), 1) << "Cancel brings the applied target back";
    content().panels[0] = nullptr;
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
    // The selection is placed in the event queue and not carried out yet. The deletion on the next
    // lines happens before the event loop runs, so the request arrives when its object is gone.
    window->PostSelectObject(gone, true);
    c->DeleteChild(gone);
    // Purges the child removed on the line above, so the queued request cannot find the drawer as
    // a removed child that is still held.
    c->PurgeRemovedChild(true);
    QApplication::processEvents();
    EXPECT_EQ(window->currentObject(), c);
    // The same call with a living object shows that a queued selection does work, so the first
    // check did not pass just because nothing is ever selected this way.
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
        // Read after the second list has been set and before the first one has. OK must still be
        // disabled at this moment, and it becomes enabled when the remaining choice is made on the
        // next line.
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
    // The drawer and the section get settings that differ from the defaults. After the reset the
    // section's alignment must be 0, while the drawer's alignment and its colour have to be the
    // ones set here.
    drawer->SetDisplaySetting(1, 0x112233);
    drawer->setIconAlignment(5);
    section->setIconAlignment(7);
    select(c);
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *reset = find<QPushButton>("4259");
    ASSERT_TRUE(reset);
    // The click opens the reset dialog, which the responder completes, and returns after the
    // success message. The results can be checked right away.
    reset->click();
    EXPECT_TRUE(okWaited) << "OK waits for what to reset";
    EXPECT_EQ(section->iconAlignment(), 0);
    EXPECT_EQ(drawer->iconAlignment(), 5) << "drawers were not chosen";
    EXPECT_EQ(drawer->GetDisplaySetting(1), 0x112233);
    EXPECT_EQ(texts, QStringList { QStringLiteral("Cabinet Drawers and/or Sections reset successfully!") });
}

TEST_F(ObjectManagerWindow, PageControls_CarryTheirTooltips)
{
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    CZRO_BaseObject *drawer = cabinet->drawerAt(0);
    const struct
    {
        CZRO_BaseObject *object;
        int row;
        const char *id;
        const char *tip;
    } rows[] = {
        { cabinet, 1, "4241", "Add text to TreeView Caption" },
        { cabinet, 1, "4242", "Assign a different icon to TreeView" },
        { cabinet, 1, "4243", "Add text to ListView Caption" },
        { cabinet, 1, "4244", "Assign a different icon to ListView" },
        { cabinet, 1, "4245", "Add text to PreView Caption" },
        { cabinet, 1, "4246", "Assign a different icon to PreView" },
        { cabinet, 1, "4247", "Icon shown in TreeView Caption " },
        { cabinet, 1, "4248", "Icon shown in TreeView Caption " },
        { cabinet, 1, "4249", "Icon shown in ListView Caption" },
        { cabinet, 1, "4250", "Icon shown in ListView Caption" },
        { cabinet, 1, "4251", "Icon shown in PreView Caption" },
        { cabinet, 1, "4252", "Icon shown in PreView Caption" },
        { cabinet, 1, "4253", "Assign a default Skin to this Cabinet" },
        { drawer, 1, "4021", "Select text color of inactive tab" },
        { drawer, 1, "4045", "Select background color of inactive tab" },
        { drawer, 1, "4022", "Select text color of active tab" },
        { drawer, 1, "4024", "Select background color of active tab" },
        { drawer, 1, "4025", "Select text color of tab for mouse roll over " },
        { drawer, 1, "4033", "Use Skin default icon alignment" },
        { drawer, 1, "4032", "Place icon to the left of the Tab text" },
        { drawer, 1, "4030", "Place icon to the right of the Tab text" },
        { drawer, 1, "4029", "Place icon above the Tab text." },
        { drawer, 1, "4031", "Place icon below the Tab text" },
        { drawer, 0, "4001", "Internal name of tab, must be unique" },
        { drawer, 0, "4002", "Name as it appears on the tab" },
        { drawer, 0, "4003", "Mouse-over visible text " },
        { drawer, 0, "4004",
            "Text to be used for RSS headline description and email comments when sending links and link "
            "groups" },
        { drawer, 0, "4005", "Adapt Caption to Name" },
        { drawer, 0, "4006", "Adapt Tooltip to Name" },
        { drawer, 0, "4026", "Small icon" },
        { drawer, 0, "4027", "Large icon" },
        { drawer, 0, "4028", "Assign a different icon" },
        { drawer, 0, "4012",
            "When checked default icon associated with this object will be used, otherwise you can select "
            "object icon from icon pool." },
    };
    for (const auto &row : rows) {
        select(row.object);
        window->dialog()->container()->SelectTab(row.row, 0);
        QApplication::processEvents();
        auto *control = find<QWidget>(row.id);
        // The controls are of different classes, so they are looked up as plain widgets; the
        // tooltip is a property of that base class.
        ASSERT_TRUE(control) << row.id;
        // A page's tooltips hold at most 79 characters.
        EXPECT_EQ(control->toolTip(), QString::fromLatin1(row.tip).left(79)) << row.id;
    }
    select(cabinet);
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *skins = find<QComboBox>("4253");
    ASSERT_TRUE(skins && skins->count() > 0);
    EXPECT_FALSE(skins->itemIcon(0).isNull()) << "each skin shows its icon";
}

// The new pages and dialogs as a developer sees them: VR_SHOT_DIR names
// where the pictures go (run under Xvfb for a real window system).
TEST_F(ObjectManagerWindow, Screenshots_OfThePages)
{
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    CZRO_Drawer *drawer = cabinet->drawerAt(0);
    // Each entry names an object and the row of its pages to be shown. Between them they cover the
    // cabinet, the list of cabinets, a drawer, a section and the templates.
    const struct
    {
        const char *file;
        CZRO_BaseObject *object;
        int row;
    } shots[] = {
        { "object-manager-cabinet.png", cabinet, 1 },
        { "object-manager-cabinets.png", cabinets(), 0 },
        { "object-manager-drawer-tabs.png", drawer, 1 },
        { "object-manager-drawer-location.png", drawer, 2 },
        { "object-manager-section-location.png", drawer->GetChildAt(0), 3 },
        { "object-manager-templates.png", content().templates, 0 },
    };
    const QString dirName = qEnvironmentVariable("VR_SHOT_DIR");
    for (const auto &shot : shots) {
        select(shot.object);
        window->dialog()->container()->SelectTab(shot.row, 0);
        QApplication::processEvents();
        // Without a folder for the pictures this still works as a check that each of the pages can
        // be built, selected and painted.
        ASSERT_TRUE(window->dialog()->GetActivePage()) << shot.file;
        const QImage picture = window->dialog()->grab().toImage();
        EXPECT_GT(picture.width(), 300);
        if (!dirName.isEmpty())
            picture.save(dirName + QLatin1Char('/') + QLatin1String(shot.file));
    }
    // The dialog is shown without running modally, so the test goes on and can paint it itself. No
    // responder is needed for it.
    CDlg_MoveCopy moveCopy(drawer->GetChildAt(0), false, window->dialog());
    moveCopy.show();
    QApplication::processEvents();
    const QImage picture = moveCopy.grab().toImage();
    EXPECT_GT(picture.width(), 100);
    if (!dirName.isEmpty())
        picture.save(dirName + QStringLiteral("/move-copy-section.png"));
}

// A label's "&" marks its access key only when the label has a buddy;
// without one the user reads a literal "&" on the page.
TEST_F(ObjectManagerWindow, PageLabels_WithAnAccessKeyHaveABuddy)
{
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    CZRO_Drawer *drawer = cabinet->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    // Matches a single "&" that is followed by something else. "&Name" matches, while "Tips &&
    // Tricks" does not, because each of its two signs has another one as a neighbour; Qt shows
    // such a pair as one literal sign.
    const QRegularExpression accessKey(QStringLiteral("(^|[^&])&[^&]"));
    // The element type is written out because the three pointers have different types, from which
    // the compiler could not deduce a common one.
    for (CZRO_BaseObject *object : std::initializer_list<CZRO_BaseObject *> { cabinet, drawer, section }) {
        select(object);
        CCtrlTab2D *tabs = window->dialog()->container();
        // Goes through every page of every row, since a page may be built when it is first shown.
        // Labels that the page hides are skipped further down.
        for (int row = 0; row < tabs->GetRowCount(); ++row)
            for (int tab = 0; tab < tabs->GetTabCount(row); ++tab) {
                tabs->SelectTab(row, tab);
                QApplication::processEvents();
                QWidget *page = window->dialog()->GetActivePage();
                ASSERT_TRUE(page) << object->GetName().toStdString() << " row " << row;
                for (QLabel *label : page->findChildren<QLabel *>()) {
                    if (!label->isVisibleTo(page) || !accessKey.match(label->text()).hasMatch())
                        continue;
                    EXPECT_TRUE(label->buddy()) << object->GetName().toStdString() << " row " << row << ": "
                                                << label->text().toStdString();
                }
            }
    }
}

// The Tabs page of drawers and sections: each alignment code opens on its
// radio, a click and a colour take at once, "Default" stores -1, Cancel
// goes back, and an object without looks of its own keeps the skin's.
TEST_F(ObjectManagerWindow, TabsPage_AlignmentColoursDefaultAndCancel)
{
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_BaseObject *section = drawer->GetChildAt(0);
    const struct
    {
        int stored;
        const char *checked;
    } openings[] = { { -1, "4033" }, { 0, "4033" }, { 5, "4029" }, { 6, "4031" }, { 7, "4032" },
        { 8, "4030" }, { 42, "4033" } };
    for (const auto &o : openings) {
        // The alignment is stored directly in the object, so the page has to load it again.
        // Selecting the section and then the drawer forces that for each value.
        drawer->setIconAlignment(o.stored);
        select(section);
        select(drawer);
        window->dialog()->container()->SelectTab(1, 0);
        QApplication::processEvents();
        auto *radio = find<QRadioButton>(o.checked);
        ASSERT_TRUE(radio) << o.checked;
        // The values 5 to 8 each have a radio of their own. The others in the table, -1, 0 and the
        // unknown 42, all open on the radio for the skin's default.
        EXPECT_TRUE(radio->isChecked()) << "alignment " << o.stored;
    }

    drawer->setIconAlignment(0);
    select(section);
    // Apply fixes the state that Cancel has to restore at the end: an alignment of 0 and colours
    // that are still the default.
    window->dialog()->OnApply();
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    find<QRadioButton>("4032")->click();
    EXPECT_EQ(section->iconAlignment(), 7) << "Left takes at once";
    auto *foreground = find<CCtrlColorPickerButton>("4021");
    auto *flyby = find<CCtrlColorPickerButton>("4025");
    ASSERT_TRUE(foreground && flyby);
    foreground->setColor(QColor(0x11, 0x22, 0x33));
    // A COLORREF holds red in its lowest byte and blue in its third, so red 0x11, green 0x22 and
    // blue 0x33 become 0x332211. Storing the value in the order of QColor would give 0x112233 and
    // fail here.
    EXPECT_EQ(section->GetDisplaySetting(1), 0x332211) << "stored as COLORREF";
    flyby->setColor(QColor(1, 2, 3));
    // An explicit colour is set on the line before, so the return to the default has something to
    // replace. Without it the stored -1 could simply be the value from the start.
    flyby->chooseDefault();
    EXPECT_EQ(section->GetDisplaySetting(5), -1) << "the default entry is -1, not its colour";
    EXPECT_TRUE(window->dialog()->IsModified());
    window->dialog()->reject();
    EXPECT_EQ(section->iconAlignment(), 0) << "Cancel restores the alignment";
    EXPECT_EQ(section->GetDisplaySetting(1), -1) << "and the colours";
}

TEST_F(ObjectManagerWindow, TabsPage_WithoutLooksOfItsOwnOnlyTheSkinChoiceStays)
{
    open();
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    select(drawer);
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *page = window->dialog()->findChild<CDP_Object_Tabs *>();
    ASSERT_TRUE(page);
    page->SetEditable(false);
    for (int id : CDP_Object_Tabs::pickerIds) {
        // The name is built for this one call. The temporary byte array lives until the end of the
        // statement, so the pointer passed to find stays valid for as long as the lookup needs it.
        auto *picker = find<CCtrlColorPickerButton>(QByteArray::number(id).constData());
        ASSERT_TRUE(picker) << id;
        EXPECT_FALSE(picker->isEnabled()) << id;
    }
    for (const char *id : { "4032", "4030", "4029", "4031" }) {
        ASSERT_TRUE(find<QRadioButton>(id)) << id;
        EXPECT_FALSE(find<QRadioButton>(id)->isEnabled()) << id;
    }
    // The radio for the skin's default has to stay usable, since it is the one choice left to an
    // object without looks of its own.
    EXPECT_TRUE(find<QRadioButton>("4033")->isEnabled());
}

// "Change Icon" and the cabinet's pane icons go through the icon store's
// chooser; the chosen icon is stored on Apply, the default icon as null.
TEST_F(ObjectManagerWindow, IconChoosers_GeneralAndPaneIcons)
{
    // An icon the store knows: the drawers' default.
    const CGuid chosen = cabinets()->cabinetAt(0)->drawerAt(0)->GetDefaultIconGuid();
    QStringList titles;
    // The chooser is installed for the whole program and captures variables of this test, so it is
    // cleared below before they go. It writes the icon and returns true, as if the user had picked
    // one and confirmed.
    setIconChooser([&](QWidget *, const QString &title, CGuid *icon) {
        titles << title;
        *icon = chosen;
        return true;
    });
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    select(cabinet);
    // While the default icon is in use there is nothing to choose. Clearing the box is expected to
    // enable the button that is pressed next.
    find<QCheckBox>("4012")->setChecked(false);
    auto *change = find<QPushButton>("4028");
    ASSERT_TRUE(change && change->isEnabled());
    change->click();
    window->dialog()->OnApply();
    window->dialog()->container()->SelectTab(1, 0);
    QApplication::processEvents();
    auto *paneIcon = find<QPushButton>("4244");
    ASSERT_TRUE(paneIcon);
    paneIcon->click();
    window->dialog()->OnApply();
    setIconChooser({});
    // The two titles also show which chooser ran first: the image for the object itself and then
    // the icon for the pane.
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Select Image"), QStringLiteral("Select Icon") }));
    EXPECT_FALSE(cabinet->GetUseDefaultIcon());
    EXPECT_TRUE(cabinet->ownIconGuid() == chosen) << "the General page's icon is stored";
    EXPECT_TRUE(cabinet->paneIcon(CZRO_Cabinet::ListPane) == chosen) << "the ListView pane took the icon";
}

// The Duzeved Oruzoza's one page: the cabinets with New, Delete, Move and
// Create Copy, their limits and the panels' codes.
TEST_F(ObjectManagerWindow, CabinetsPage_ListCommandsLimitsAndCodes)
{
    contenttest::RecordingPanel panel;
    content().panels[0] = &panel;
    open();
    select(cabinets());
    auto *page = window->dialog()->findChild<CDP_Object_Children *>();
    ASSERT_TRUE(page);
    QTreeWidget *list = page->list();
    // Returns null for a button that does not exist. This tells a missing button from a disabled
    // one, which the page for cabinets needs, as its buttons differ from those of the other lists.
    auto button = [&](unsigned id) -> QAction * {
        for (QAction *a : page->toolbar()->actions())
            if (a->objectName() == QString::number(id))
                return a;
        return nullptr;
    };
    ASSERT_TRUE(button(CDP_Object_Children::CreateCopy)) << "the cabinet list copies, it does not move/copy";
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("   1"));
    EXPECT_FALSE(list->topLevelItem(0)->icon(1).isNull()) << "the name column shows the cabinet's icon";
    EXPECT_FALSE(button(CDP_Object_Children::MoveCopy));

    // One cabinet: Delete is grey, the key beeps.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    page->OnKickIdle();
    EXPECT_FALSE(button(CDP_Object_Children::Delete)->isEnabled());
    beeps = 0;
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(cabinets()->children().size(), 1u);

    // Create Copy puts a fresh copy last and selects its row; code 2.
    CZRO_BaseObject *first = cabinets()->GetChildAt(0);
    QTest::keyClick(list, Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(cabinets()->children().size(), 2u);
    CZRO_BaseObject *copy = cabinets()->GetChildAt(1);
    EXPECT_NE(copy->objectGuid(), first->objectGuid());
    // The names are compared without regard to case, so a copy that differed from the original
    // just in capital letters would not count as having a name of its own.
    EXPECT_NE(copy->GetName().compare(first->GetName(), Qt::CaseInsensitive), 0);
    EXPECT_EQ(page->selectedChild(), copy);
    ASSERT_FALSE(panel.notices.empty());
    EXPECT_EQ(panel.notices.back().code, 2);

    // Move Up of the copy, code 4 with the move's result -1 as its second
    // argument (as a cabinet's context menu raises it).
    button(CDP_Object_Children::MoveUp)->trigger();
    // The copy has changed places with the original. The button works on the row selected by
    // Create Copy, so no further selection was needed.
    EXPECT_EQ(cabinets()->GetChildAt(0), copy);
    EXPECT_EQ(panel.notices.back().code, 4);
    EXPECT_EQ(panel.notices.back().argument1, 0);
    EXPECT_EQ(panel.notices.back().argument2, -1);

    // At 128 New is grey and the keys refuse with the warning.
    QStringList warned;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        warned << r.text;
        return pf::ui::IDOK;
    });
    // Adds cabinets directly until the limit is reached. Doing it through the window would open a
    // name editor for each of them.
    while (int(cabinets()->children().size()) < CZRO_CabinetManager::cabinetLimit)
        ASSERT_TRUE(cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0));
    page->FillList();
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    page->OnKickIdle();
    EXPECT_FALSE(button(CDP_Object_Children::New)->isEnabled());
    // This key goes to the page's list and the next one to the tree. The two refusals come from
    // different places in the window, and together they account for the two warnings expected
    // below.
    QTest::keyClick(list, Qt::Key_Insert, Qt::ControlModifier | Qt::AltModifier);
    key(Qt::Key_Insert, Qt::AltModifier);
    EXPECT_EQ(int(cabinets()->children().size()), CZRO_CabinetManager::cabinetLimit);
    ASSERT_EQ(warned.size(), 2);
    EXPECT_TRUE(warned[0].contains(QStringLiteral("128"))) << warned[0].toStdString();
    content().panels[0] = nullptr;
}

TEST_F(ObjectManagerWindow, CabinetsNode_SortByNameAndRestore)
{
    CZRO_Cabinet *z = cabinets()->cabinetAt(0);
    z->SetName(QStringLiteral("Zeta"), true);
    CZRO_Cabinet *a = cabinets()->InsertCabinet(INSERT_LAST, nullptr, nullptr, 0);
    // The small first letter matters. By character codes "Zeta" would come before "alpha", since
    // capital letters have lower codes, so the expected order shows that sorting ignores the case.
    a->SetName(QStringLiteral("alpha"), true);
    open();
    menu(cabinets(), QStringLiteral("Sort Cabinets by Name"));
    EXPECT_EQ(cabinets()->GetChildAt(0), a);
    select(z);
    QTreeWidgetItem *node = window->FindItem(cabinets());
    ASSERT_TRUE(node && node->childCount() == 2);
    // The order in the tree is checked separately from the order in the manager, because the rows
    // are items of their own that have to be moved as well.
    EXPECT_EQ(node->child(0), window->FindItem(a)) << "the tree sorts too";
    EXPECT_TRUE(lastMenu.contains(QStringLiteral("Restore Deleted Cabinet (grey)")));
    beeps = 0;
    select(cabinets());
    // The menu recorded earlier showed the restore command in grey. The key for the same command
    // must beep instead of doing something.
    key(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(beeps, 1) << "nothing held to restore";
}

// Location rows: an existing drawer shows its cabinet and place; a section
// being created gets the New Position page, which cannot be left without a
// place and moves the section there on Apply.
TEST_F(ObjectManagerWindow, LocationPages_ShowThePlace_NewPositionMovesOnApply)
{
    open();
    CZRO_Cabinet *cabinet = cabinets()->cabinetAt(0);
    CZRO_Drawer *first = cabinet->drawerAt(0);
    CZRO_Drawer *second = cabinet->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(second);
    selectOnTab(second, 2);
    ASSERT_TRUE(find<QLabel>("cabinet"));
    EXPECT_EQ(find<QLabel>("cabinet")->text(), cabinet->GetName());
    EXPECT_EQ(find<QLabel>("position")->text(), QStringLiteral("2"));

    CZRO_Section *section = second->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(section);
    // Marks the section as still being created, which gives it the page for choosing a new
    // position in place of the one that just shows its place. The mark is taken off again after
    // Apply.
    setBeingCreated(section, true);
    select(section);
    window->dialog()->container()->SelectTab(3, 0);
    QApplication::processEvents();
    auto *cabinetsList = find<QComboBox>("cabinets");
    auto *drawers = find<QComboBox>("drawers");
    auto *positions = find<QComboBox>("positions");
    ASSERT_TRUE(cabinetsList && drawers && positions);
    EXPECT_EQ(drawers->currentText(), second->GetName()) << "the first fill shows where it is";
    // Choosing another drawer makes the old position meaningless. The list of positions goes back
    // to its request to select one, and the page is incomplete until that is done.
    drawers->setCurrentIndex(drawers->findText(first->GetName()));
    EXPECT_EQ(positions->currentText(), QStringLiteral("Select Section"));
    QStringList warned;
    {
        // This responder covers just the attempt to leave the page. It ends with the block, so the
        // warnings counted afterwards come from that attempt.
        const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
            if (auto *w = dynamic_cast<CDlgWarningQuestion *>(r.dialog))
                warned << w->m_strMessage;
            return int(CDlgWarningQuestion::IDOK);
        });
        // Tries to go to the General page while the position is still open. The page has to refuse
        // the change, so the active page is still the same one after this call.
        window->dialog()->container()->SelectTab(0, 0);
        QApplication::processEvents();
    }
    ASSERT_EQ(warned.size(), 1);
    EXPECT_TRUE(warned[0].startsWith(QStringLiteral("New Section position not specified!")));
    EXPECT_EQ(window->dialog()->GetActivePage(), window->dialog()->findChild<CDP_NewPosition *>())
        << "the page stays";
    positions->setCurrentIndex(positions->findText(QStringLiteral("Make First")));
    window->dialog()->OnApply();
    setBeingCreated(section, false);
    // The section had been put into the second drawer when it was inserted. The move happens with
    // Apply and not when the position is chosen.
    EXPECT_EQ(section->parentObject(), first) << "moved on Apply";
    EXPECT_EQ(first->GetChildAt(0), section);
}

// The Alias Manager's pages open beside the tree.
TEST_F(ObjectManagerWindow, AliasManager_PagesBesideTheTree)
{
    InstallAliasManagerUi();
    dm = std::make_unique<Desktop>();
    window = std::make_unique<CZR_ObjectManagerWindow>(dm.get());
    open();
    select(dm->managers().aliasManager());
    EXPECT_TRUE(window->dialog()->findChild<CDP_Alias_UserAliases *>());
    EXPECT_TRUE(window->dialog()->findChild<CDP_Alias_RemovableOptions *>());
    select(cabinets()->cabinetAt(0));
    EXPECT_FALSE(window->dialog()->findChild<CDP_Alias_UserAliases *>()) << "released when left";
    // The factory is set for the whole program and not for this window, so it is emptied again for
    // the tests that follow.
    CZRO_AliasManager::SetUiFactory({});
}

// The folder chooser of the content is the namespace's folder dialog.
TEST_F(ObjectManagerWindow, FolderChooser_IsTheNamespaceDialog)
{
    QStringList seen;
    // Recognises the dialog by a control that it contains and then answers 2, which the chooser
    // reports as a cancelled choice.
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.dialog && r.dialog->findChild<QWidget *>(QStringLiteral("14145")))
            seen << QStringLiteral("tree");
        return 2;
    });
    // The hook is emptied first, so the function called below can just be the one that
    // fillContentUi has put in.
    content().ui.chooseItem = {};
    fillContentUi(content().ui);
    const IdList chosen = content().ui.chooseItem(nullptr, nullptr, false);
    EXPECT_TRUE(chosen.isNull()) << "cancelled";
    EXPECT_EQ(seen, QStringList { QStringLiteral("tree") });
}

// A recorder double: the mode is the header's first byte; the password is
// "secret"; encoding writes the mode, the action and the new password.
class FakeRecorder : public IRecordingAccess
{
public:
    // A recording shorter than 20 bytes has no readable mode and gives an empty result. The helper
    // below makes 24 bytes, which is enough.
    std::optional<int> GetRecordingMode(const QByteArray &recording) override
    {
        if (recording.size() < 20)
            return std::nullopt;
        return int(recording[0]);
    }
    // Records the prompt and returns whatever the test has put into answer. No comparison takes
    // place: an empty optional plays the refused or cancelled entry, and a text plays the accepted
    // one.
    std::optional<QString> AskPassword(const QString &prompt, QWidget *, const QByteArray &) override
    {
        prompts << prompt;
        return answer;
    }
    // Writes down its arguments in one line, in the order mode, action, old password and new
    // password. On success the result is the old recording with a new first byte; with fail set
    // there is no result and the caller has to keep what it had.
    std::optional<QByteArray> ReEncode(const QByteArray &recording, int mode, int action,
        const QString &oldPassword, const QString &newPassword) override
    {
        calls << QStringLiteral("%1 %2 %3 %4").arg(mode).arg(action).arg(oldPassword, newPassword);
        if (fail)
            return std::nullopt;
        QByteArray out = recording;
        out[0] = char(mode);
        return out;
    }
    QStringList prompts;
    QStringList calls;
    std::optional<QString> answer;
    bool fail = false;
};

// Builds a minimal recording that the double can read back: the mode in the first byte and zeros
// in the rest.
QByteArray recordingBytes(int mode)
{
    QByteArray bytes(24, '\0');
    bytes[0] = char(mode);
    return bytes;
}

// A recording's Link row: the password is asked before the page opens, the
// mode and password choices are encoded on Apply, a failure keeps the
// recording, Cancel forgets the choices.
TEST_F(ObjectManagerWindow, RecordingPage_PasswordModeAndApply)
{
    FakeRecorder recorder;
    // The access is set for the whole program and points to a local object, so it has to be set
    // back to null before the test ends.
    setRecordingAccess(&recorder);
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->SetRecordingLink(
        QStringLiteral("https://example.org/login"), recordingBytes(IRecordingAccess::Visible), true, true));
    open();
    QStringList boxes;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (r.kind == pf::ui::ModalRequest::Kind::MessageBox) {
            boxes << r.text;
            return pf::ui::IDYES;
        }
        return 2;
    });

    // Refused password: the page does not open.
    select(section);
    // The page exists as soon as the section is selected. Whether it may be shown is decided
    // later, when its row is chosen and the password is asked for.
    auto *page = window->dialog()->findChild<CDP_Section_Recording *>();
    ASSERT_TRUE(page) << "a recording gets the Recording page";
    window->dialog()->container()->SelectTab(2, 0);
    QApplication::processEvents();
    EXPECT_NE(window->dialog()->GetActivePage(), page);
    // One prompt for one attempt. The refused entry must leave another page active and tell the
    // user so.
    ASSERT_EQ(recorder.prompts.size(), 1);
    EXPECT_TRUE(recorder.prompts[0].contains(QStringLiteral("change  your"))) << "the two blanks stay";
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("You have cancelled password entry")));

    // The right password opens it; Silent and removing the password are
    // encoded on Apply.
    recorder.answer = QStringLiteral("secret");
    window->dialog()->container()->SelectTab(2, 0);
    QApplication::processEvents();
    ASSERT_EQ(window->dialog()->GetActivePage(), page);
    auto *state = find<QLabel>("6883");
    EXPECT_EQ(state->text(), QStringLiteral("Recorder data are encrypted"));
    auto *mode = find<QComboBox>("6891");
    EXPECT_EQ(mode->currentText(), QStringLiteral("Visible"));
    mode->setCurrentIndex(1);
    // The index set from code does not count as a choice by the user, so the signal is emitted by
    // hand as well.
    emit mode->activated(1);
    find<QPushButton>("6881")->click();
    // The page already shows the result the user has asked for, although nothing has been encoded
    // yet. That happens with Apply, which is made to fail first.
    EXPECT_EQ(state->text(), QStringLiteral("Recorder data are not encrypted"));
    EXPECT_EQ(find<QPushButton>("6882")->text(), QStringLiteral("Set &Password"));
    recorder.fail = true;
    window->dialog()->OnApply();
    EXPECT_TRUE(section->link()->recordingProtected()) << "a failed encoding keeps the recording";
    EXPECT_EQ(state->text(), QStringLiteral("Recorder data are encrypted")) << "and the page shows it";
    EXPECT_EQ(mode->currentText(), QStringLiteral("Visible"));
    recorder.fail = false;
    // The failed Apply has put the page back to the recording's real state, so mode and password
    // have to be chosen a second time before the next Apply.
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    find<QPushButton>("6881")->click();
    window->dialog()->OnApply();
    // The line ends in a blank because the new password, its last part, is empty: the protection
    // is being removed. The old password is the one given when the page was opened.
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("4 0 secret "));
    EXPECT_FALSE(section->link()->recordingProtected());
    EXPECT_EQ(int(section->link()->recording()[0]), IRecordingAccess::Silent);
    setRecordingAccess(nullptr);
}
// A holder of links for the dialogs.
class Holder : public ILinkUser
{
public:
    // The dialogs need a user on whose behalf a link is held. These tests ask the links themselves
    // for the outcome, so the notice is ignored.
    void OnLinkChanged(CZR_Link *, int) override { }
};

// The dialogs in these tests are not shown, so they get no real focus changes. A line edit reports
// that editing has finished when it receives this event; the Tab reason is given because Qt does
// not report it when the focus leaves for a popup or another window.
void leaveFocus(QWidget *widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

// Modify Link: a typed path is shared when the edit is left, OK right after
// typing refuses with "Specified path is not valid!", an emptied path keeps
// the link, Check tells an unreachable target, Select picks from the pool.
TEST_F(ObjectManagerWindow, ModifyLink_TypedSharedOnLeaving_EmptyKept_CheckAndSelect)
{
    CZRO_LinkManager *links = dm->managers().linkManager();
    const QString one = dir.file(QStringLiteral("One"));
    const QString two = dir.file(QStringLiteral("Two"));
    QDir().mkpath(one);
    QDir().mkpath(two);
    Holder holder;
    // Holder is the user of this link, and the dialog goes on in its name. When the dialog takes
    // another link, holder becomes the user of that one.
    CZR_Link *start = links->ShareLinkFromText(one, nullptr, &holder, 0, {}, {}, CGuid());
    ASSERT_TRUE(start);
    QStringList boxes;
    int selectAnswer = QDialog::Rejected;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        // Puts the current row on the first folder and ends the dialog with the prepared answer.
        // The row is set even for a cancelled dialog, so the test can see that a choice without
        // confirmation is ignored.
        if (auto *select = dynamic_cast<CDlgSelectLink *>(r.dialog)) {
            auto *list = select->findChild<QTreeWidget *>(QStringLiteral("1232"));
            for (int i = 0; list && i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(0) == one)
                    list->setCurrentItem(list->topLevelItem(i));
            return selectAnswer;
        }
        boxes << r.text;
        return pf::ui::IDOK;
    });
    CDlgModifyLink dialog(links, start, &holder);
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("4181"));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->text(), one);

    // OK right after typing refuses; leaving the edit shares the text.
    path->selectAll();
    QTest::keyClicks(path, two);
    dialog.findChild<QPushButton *>(QStringLiteral("1"))->click();
    EXPECT_EQ(boxes, QStringList { QStringLiteral("Specified path is not valid!") });
    // The dialog has to stay open after the refusal. The same text is then accepted when the edit
    // loses the focus, so it is the missing commit that was refused and not the path.
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);
    leaveFocus(path);
    ASSERT_TRUE(dialog.link());
    EXPECT_EQ(dialog.link()->GetDisplayPath(false, false), two);
    EXPECT_TRUE(dialog.link()->HasUser(&holder));

    // An emptied path is not shared.
    CZR_Link *kept = dialog.link();
    path->selectAll();
    QTest::keyClick(path, Qt::Key_Delete);
    leaveFocus(path);
    // The same pointer as before: the emptied text must not lead to a new link, nor to the old one
    // being given up.
    EXPECT_EQ(dialog.link(), kept);
    EXPECT_EQ(path->text(), two) << "the edit shows the link again";

    // Check: a folder that went away is reported, an existing one is not.
    const QString three = dir.file(QStringLiteral("Three"));
    QDir().mkpath(three);
    boxes.clear();
    path->selectAll();
    QTest::keyClicks(path, three);
    leaveFocus(path);
    // The folder is removed after its link has been shared. What Check has to notice is the target
    // going away later and not a path that was wrong from the start.
    QDir(three).removeRecursively();
    dialog.findChild<QPushButton *>(QStringLiteral("4182"))->click();
    EXPECT_EQ(boxes, QStringList { QStringLiteral("Specified path is not valid!") });
    boxes.clear();
    path->selectAll();
    QTest::keyClicks(path, two);
    // This time the button is pressed without leaving the edit first. The typed path exists, so no
    // message may appear.
    dialog.findChild<QPushButton *>(QStringLiteral("4182"))->click();
    EXPECT_TRUE(boxes.isEmpty());

    // Select: Cancel changes nothing, OK takes the chosen pooled link.
    CZR_Link *before = dialog.link();
    dialog.findChild<QPushButton *>(QStringLiteral("4183"))->click();
    EXPECT_EQ(dialog.link(), before);
    Holder other;
    // A second holder shares the first folder, which makes sure that the pool offers it for
    // selection whatever the dialog has done with its earlier link.
    CZR_Link *pooled = links->ShareLinkFromText(one, nullptr, &other, 0, {}, {}, CGuid());
    selectAnswer = QDialog::Accepted;
    dialog.findChild<QPushButton *>(QStringLiteral("4183"))->click();
    EXPECT_EQ(dialog.link(), pooled);
    EXPECT_TRUE(pooled->HasUser(&holder));
    // After the selection both holders use the same link, so it is released once for each of them.
    links->ReleaseLink(dialog.link(), &holder);
    links->ReleaseLink(pooled, &other);
}

// The link's icon shows in the path edit until the user types, and comes
// back with the link; the Select Link rows carry their links' icons.
TEST_F(ObjectManagerWindow, LinkIcons_InThePathEditAndTheSelectList)
{
    CZRO_LinkManager *links = dm->managers().linkManager();
    const QString folder = dir.file(QStringLiteral("Iconed"));
    QDir().mkpath(folder);
    Holder holder;
    CZR_Link *link = links->ShareLinkFromText(folder, nullptr, &holder, 0, {}, {}, CGuid());
    ASSERT_TRUE(link);
    CDlgModifyLink dialog(links, link, &holder);
    auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("4181"));
    ASSERT_TRUE(path);
    // The icon is placed in the line edit as an action, so it is looked for there. An action that
    // is hidden or has no picture does not count.
    auto shownIcon = [&] {
        for (QAction *a : path->actions())
            if (a->isVisible() && !a->icon().isNull())
                return true;
        return false;
    };
    EXPECT_TRUE(shownIcon());
    // One typed letter is enough to part the text from the link. The old link's icon would be
    // misleading beside a text that is no longer its path.
    path->selectAll();
    QTest::keyClicks(path, QStringLiteral("x"));
    EXPECT_FALSE(shownIcon()) << "typed text has no icon";
    const QString other = dir.file(QStringLiteral("Other"));
    QDir().mkpath(other);
    path->selectAll();
    QTest::keyClicks(path, other);
    leaveFocus(path);
    ASSERT_TRUE(dialog.link());
    EXPECT_EQ(dialog.link()->GetDisplayPath(false, false), other);
    EXPECT_TRUE(shownIcon()) << "the new link brings its icon";

    Holder keeper;
    // The dialog has moved on to another folder, so a second holder shares the first one again and
    // the list has a row for it.
    link = links->ShareLinkFromText(folder, nullptr, &keeper, 0, {}, {}, CGuid());
    CDlgSelectLink select(links, link);
    auto *list = select.findChild<QTreeWidget *>(QStringLiteral("1232"));
    ASSERT_TRUE(list);
    bool found = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == folder) {
            found = true;
            EXPECT_FALSE(list->topLevelItem(i)->icon(0).isNull());
        }
    EXPECT_TRUE(found);
    links->ReleaseLink(dialog.link(), &holder);
    links->ReleaseLink(link, &keeper);
}

// Feeds and news queries show the manager's own pictures: two different
// icons with a masked background; a container shows none.
TEST_F(ObjectManagerWindow, LinkIcons_FeedsAndQueriesTakeTheManagersOwn)
{
    CZRO_LinkManager *links = dm->managers().linkManager();
    Holder holder;
    CZR_Link *feed = links->ShareLinkFromText(
        QStringLiteral("http://f.example/rss"), nullptr, &holder, LinkKind::RssFeed, {}, {}, CGuid());
    Holder asker;
    CZR_Link *query = links->ShareLinkFromText(
        QStringLiteral("velunor news"), nullptr, &asker, LinkKind::NewsQuery, {}, {}, CGuid());
    Holder keeper;
    CZR_Link *container
        = links->ShareLinkFromText({}, nullptr, &keeper, LinkKind::RssContainer, {}, {}, CGuid());
    ASSERT_TRUE(feed && query && container);
    // Opens a dialog on the link just to read the picture from its path edit. It is converted to a
    // format with an alpha channel, so that pictures can be compared and single pixels tested for
    // transparency. A link without an icon gives a null image.
    auto imageOf = [&](CZR_Link *link) {
        CDlgModifyLink dialog(links, link, &holder);
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("4181"));
        for (QAction *a : path ? path->actions() : QList<QAction *>())
            if (a->isVisible() && !a->icon().isNull())
                return a->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        return QImage();
    };
    const QImage feedIcon = imageOf(feed);
    const QImage queryIcon = imageOf(query);
    ASSERT_FALSE(feedIcon.isNull());
    ASSERT_FALSE(queryIcon.isNull());
    EXPECT_NE(feedIcon, queryIcon);
    // The point is the upper right corner of a picture of 16 by 16 pixels. An alpha of 0 means the
    // background colour has been removed and is not painted.
    EXPECT_EQ(qAlpha(queryIcon.pixel(15, 0)), 0) << "the magenta corner is masked";
    const QColor middle = feedIcon.pixelColor(8, 8);
    EXPECT_GT(middle.red(), middle.blue()) << "the feed's tile";
    EXPECT_TRUE(imageOf(container).isNull());
    links->ReleaseLink(feed, &holder);
    links->ReleaseLink(query, &asker);
    links->ReleaseLink(container, &keeper);
}

TEST_F(ObjectManagerWindow, SelectLink_EmptyPoolHasNoRowsAndNoOk)
{
    // A manager of its own is used, since the pool of the desktop's manager may already hold links
    // of the default sections.
    CZRO_LinkManager empty { vrtest::unpromptedServices() };
    CDlgSelectLink dialog(&empty, nullptr);
    EXPECT_EQ(dialog.findChild<QTreeWidget *>(QStringLiteral("1232"))->topLevelItemCount(), 0);
    EXPECT_FALSE(dialog.findChild<QPushButton *>(QStringLiteral("1"))->isEnabled());
}

// The Link Manager's Link Tools page: New runs the properties (Cancel takes
// the tool back), the 128 tools limit, Delete, the moves, and Cancel of the
// properties gives the tool its link back.
TEST_F(ObjectManagerWindow, LinkTools_NewCancelLimitDeleteMoveAndProperties)
{
    CZR_LinkToolList *tools = dm->managers().linkTools();
    ASSERT_TRUE(tools);
    const QString folder = dir.file(QStringLiteral("Tools"));
    QDir().mkpath(folder);
    QString name;
    bool accept = true;
    QStringList boxes;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        // Fills in the properties dialog in place of the user. The link field is followed by its
        // signal for finished editing, since a text set from code does not emit it, and the folder
        // would not be shared.
        if (auto *d = dynamic_cast<CDlgLinkToolProperties *>(r.dialog)) {
            d->findChild<QLineEdit *>(QStringLiteral("4190"))->setText(name);
            auto *link = d->findChild<QLineEdit *>(QStringLiteral("4191"));
            link->setText(folder);
            emit link->editingFinished();
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        }
        boxes << r.text;
        return pf::ui::IDOK;
    });
    open();
    select(dm->managers().linkManager());
    auto *page = window->dialog()->findChild<CPPLinkTools *>();
    ASSERT_TRUE(page) << "the Link Manager shows its Link Tools";

    name = QStringLiteral("First");
    // Each command opens the properties, which the responder fills with the present value of name.
    // That value is therefore set before each call.
    EXPECT_TRUE(page->Execute(CPPLinkTools::New));
    name = QStringLiteral("Second");
    EXPECT_TRUE(page->Execute(CPPLinkTools::New));
    ASSERT_EQ(tools->tools().size(), 2u);
    EXPECT_EQ(tools->tools()[1]->name, QStringLiteral("Second"));
    ASSERT_TRUE(tools->tools()[1]->link());
    EXPECT_EQ(tools->tools()[1]->link()->GetDisplayPath(false, false), folder);
    EXPECT_EQ(page->list()->topLevelItemCount(), 2);
    EXPECT_EQ(page->list()->currentItem()->text(1), folder) << "the new row is selected";

    accept = false;
    EXPECT_FALSE(page->Execute(CPPLinkTools::New));
    // A new tool is added before its properties are shown, so a cancelled dialog has to remove it
    // again. The count stays at the two accepted tools.
    EXPECT_EQ(tools->tools().size(), 2u) << "Cancel takes the new tool back";

    // Move Up the selected second; Delete the selected one.
    CZR_LinkTool *second = tools->tools()[1].get();
    EXPECT_TRUE(page->Execute(CPPLinkTools::MoveUp));
    EXPECT_EQ(tools->tools()[0].get(), second);
    // Execute tells whether the command did something. The tool is at the top after the first
    // move, so the second one reports false.
    EXPECT_FALSE(page->Execute(CPPLinkTools::MoveUp)) << "the first goes no higher";

    // Properties cancelled: the typed link is taken back.
    CZR_Link *before = second->link();
    const QString elsewhere = dir.file(QStringLiteral("Elsewhere"));
    QDir().mkpath(elsewhere);
    {
        // The inner responder answers while it exists, and the outer one is in charge again
        // afterwards. It checks from within the open dialog that the new link is already in use,
        // which is what Cancel then has to undo.
        const pf::ui::ModalResponderScope inner([&](const pf::ui::ModalRequest &r) {
            auto *link = r.dialog->findChild<QLineEdit *>(QStringLiteral("4191"));
            link->setText(elsewhere);
            emit link->editingFinished();
            EXPECT_EQ(second->link()->GetDisplayPath(false, false), elsewhere) << "shared while typing";
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(page->Execute(CPPLinkTools::Properties));
    }
    EXPECT_EQ(second->link(), before);
    EXPECT_TRUE(page->Execute(CPPLinkTools::Delete));
    EXPECT_EQ(tools->tools().size(), 1u);

    // Every id taken: the warning with the range's size.
    while (tools->AddTool())
        ;
    // AddTool returns null when no id is left, and that has ended the loop above. The dialog would
    // now be accepted, so the refusal can just come from the missing id.
    accept = true;
    EXPECT_FALSE(page->Execute(CPPLinkTools::New));
    EXPECT_EQ(boxes, QStringList { QStringLiteral("All 128 Link Tools are used!") });
}
// The Usage column: the buttons the toolbars count for each tool.
TEST_F(ObjectManagerWindow, LinkTools_UsageCountsTheToolbarButtons)
{
    CZR_LinkToolList *tools = dm->managers().linkTools();
    ASSERT_TRUE(tools);
    CZR_LinkTool *first = tools->AddTool();
    CZR_LinkTool *second = tools->AddTool();
    ASSERT_TRUE(first && second);
    const int firstCommand = first->command;
    // The toolbars are replaced by a function that reports three buttons for the first tool's
    // command and none for others. The command is captured by value, and the function is removed
    // at the end of the test.
    tools->countButtons = [firstCommand](int command) { return command == firstCommand ? 3 : 0; };
    open();
    select(dm->managers().linkManager());
    auto *page = window->dialog()->findChild<CPPLinkTools *>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->list()->topLevelItemCount(), 2);
    EXPECT_EQ(page->list()->topLevelItem(0)->text(2), QStringLiteral("3"));
    EXPECT_EQ(page->list()->topLevelItem(1)->text(2), QStringLiteral("0"));
    tools->countButtons = {};
}

// Link Modification: the text names the place, "&Remove Section" is grey
// for an only section, Retry stays while the target is missing and ends the
// check with 1 once it is back; Remove deletes a section that has
// siblings; Cancel answers 0.
TEST_F(ObjectManagerWindow, LinkModification_RetryRemoveAndCancel)
{
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *section = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(section);
    const QString folder = dir.file(QStringLiteral("Gone"));
    QDir().mkpath(folder);
    ASSERT_TRUE(section->ShareText(folder, 0, {}, {}, CGuid()));
    section->SetName(QStringLiteral("Reports"), true);
    // The folder is deleted after the section has linked to it, so the section now points to a
    // missing target. The name given above it is the one expected in the dialog's text.
    QDir(folder).removeRecursively();

    QString text;
    bool removeEnabled = true;
    bool stayedOnRetry = false;
    std::function<int(CDlg_LinkModification *)> act;
    // The program holds its idle work while the dialog shows.
    int modalDepth = 0;
    int depthWhileShown = -1;
    // Counts how deep the program is inside modal dialogs: one up when a dialog opens and one down
    // when it closes. It must read 1 while the dialog is shown and 0 after the check.
    content().modalScope = [&modalDepth](bool open) { modalDepth += open ? 1 : -1; };
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        if (dynamic_cast<CDlgDeleteWarning *>(r.dialog))
            return 1; // Yes to "Delete %s?"
        auto *d = dynamic_cast<CDlg_LinkModification *>(r.dialog);
        if (!d)
            return int(QDialog::Rejected);
        depthWhileShown = modalDepth;
        text = d->findChild<QLabel *>(QStringLiteral("1110"))->text();
        removeEnabled = d->findChild<QPushButton *>(QStringLiteral("1018"))->isEnabled();
        // The part of the user is played by the function in act, which the test exchanges between
        // the steps. The lines above it record the dialog's state before that function changes
        // anything.
        return act(d);
    });
    fillContentUi(content().ui);

    // The first Retry finds no folder and leaves the result at 0, so the dialog stays. After the
    // folder has been made again, the second Retry ends the dialog, and its result of 1 is passed
    // on as the answer of the check.
    act = [&](CDlg_LinkModification *d) {
        d->Retry();
        stayedOnRetry = d->result() == 0;
        QDir().mkpath(folder);
        d->Retry();
        return d->result();
    };
    EXPECT_EQ(section->CheckLinkAvailability(nullptr), 1);
    EXPECT_TRUE(stayedOnRetry) << "Retry stays while the target is missing";
    EXPECT_TRUE(text.contains(
        QStringLiteral("Section:  \"Reports\"\nSection link does not exist or is unavailable!")))
        << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Cabinet:  \"")));
    EXPECT_TRUE(removeEnabled) << "the drawer has another section";
    EXPECT_EQ(depthWhileShown, 1);
    EXPECT_EQ(modalDepth, 0);

    QDir(folder).removeRecursively();
    act = [](CDlg_LinkModification *) { return int(CDlg_LinkModification::Cancel); };
    EXPECT_EQ(section->CheckLinkAvailability(nullptr), 0);

    act = [](CDlg_LinkModification *) { return int(CDlg_LinkModification::Remove); };
    const size_t before = drawer->children().size();
    // Removing the section also answers 0, the same as Cancel, since the target cannot be opened
    // in either case. The two are told apart by the number of sections left.
    EXPECT_EQ(section->CheckLinkAvailability(nullptr), 0);
    EXPECT_EQ(drawer->children().size(), before - 1) << "removed";

    // The only section of its drawer cannot be removed.
    CZRO_Drawer *lonely = cabinets()->cabinetAt(0)->InsertDrawer(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(lonely && lonely->children().size() == 1);
    auto *only = static_cast<CZRO_Section *>(lonely->GetChildAt(0));
    only->ShareText(dir.file(QStringLiteral("Nowhere")), 0, {}, {}, CGuid());
    // The function in act still answers with Remove, although the button is grey for an only
    // section. The drawer must keep its section even then.
    EXPECT_EQ(only->CheckLinkAvailability(nullptr), 0);
    EXPECT_FALSE(removeEnabled);
    EXPECT_EQ(lonely->children().size(), 1u) << "even when asked, the only section stays";
    EXPECT_EQ(modalDepth, 0);
    content().modalScope = {};
}
// The Desktop Manager's own row lists its managers; Enter on one chooses
// it in the tree.
TEST_F(ObjectManagerWindow, DesktopManagerPage_ListsTheManagers_EnterChooses)
{
    open();
    select(dm.get());
    auto *page = window->dialog()->findChild<CDP_Object_ChildList *>();
    ASSERT_TRUE(page);
    QTreeWidget *list = page->list();
    ASSERT_EQ(list->topLevelItemCount(), int(dm->children().size()));
    // Starts at -1, so a list without the Link Manager is caught by the assertion and the row is
    // not used as an index.
    int row = -1;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == dm->managers().linkManager()->GetName())
            row = i;
    ASSERT_GE(row, 0);
    list->setCurrentItem(list->topLevelItem(row));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    // The switch of the pages may still be waiting for the timer after Enter. It is carried out
    // here directly, so the test does not have to wait.
    window->SwitchToSelection();
    EXPECT_EQ(window->currentObject(), dm->managers().linkManager());
}

// A manager's list of children is its one row: the tab over it names it and
// no strip of rows under it repeats the name; an object with rows of pages
// has its strip again.
TEST_F(ObjectManagerWindow, ChildListPage_OneRowShowsNoStripOfRows)
{
    open();
    const auto rowStrip = [this] { return window->dialog()->container()->isRowStripShown(); };
    // The change is made twice, since the strip has to disappear again after it has come back, and
    // not just the first time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        select(dm.get());
        window->SwitchToSelection();
        ASSERT_NE(window->dialog()->findChild<CDP_Object_ChildList *>(), nullptr);
        EXPECT_FALSE(rowStrip());
        EXPECT_TRUE(window->dialog()->container()->isTabStripShown());
        select(cabinets()->cabinetAt(0));
        window->SwitchToSelection();
        EXPECT_TRUE(rowStrip()) << "a cabinet's rows of pages";
    }
}

// ShowObjectManager: the title with its suffix, a branch window with
// Cancel only, one window at a time, the chosen object on OK.
TEST_F(ObjectManagerWindow, ShowObjectManager_TitleBranchAndOneAtATime)
{
    window.reset();
    CZRO_BaseObject *section = cabinets()->cabinetAt(0)->drawerAt(0)->GetChildAt(0);
    int dialogs = 0;
    QString caption;
    bool cancel = false;
    bool apply = true;
    // These variables start with the opposite of what is expected. If the responder did not run,
    // or the second call returned an object, the checks at the end would fail.
    CZRO_BaseObject *second = section;
    const pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &r) {
        auto *d = dynamic_cast<CCtrlTab2DDlg *>(r.dialog);
        if (!d)
            return 2;
        ++dialogs;
        caption = d->Caption;
        cancel = d->ShowCancel;
        apply = d->ShowApply;
        // The second call is made while the first window is still open. It must return null
        // without showing a dialog, which the count of dialogs confirms.
        second = dm->ShowObjectManager(nullptr, nullptr, -1, -1, true, true, 0);
        return int(CCtrlTab2DDlg::IDOK);
    });
    CZRO_BaseObject *chosen
        = dm->ShowObjectManager(cabinets(), section, -1, -1, false, true, IDS_CUSTOMIZE_SECTION);
    // The first call has returned by now because the responder ended its dialog with OK. The
    // object it returns is the section it was opened on, as nothing else was selected.
    EXPECT_EQ(dialogs, 1) << "a second call while it is open does nothing";
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(caption, QStringLiteral("Velunor Desktop Management - Customize Section"));
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(apply) << "a branch window has no Apply";
    EXPECT_EQ(chosen, section);
    EXPECT_FALSE(dm->GetObjectManager()) << "closed again";
}
// The window comes back where the user left it: the Desktop Manager hands
// the place in at each opening and takes it back at the close. The place is
// the pages' left edge, so the tree pane shown or not keeps the pages where
// they were; a place off the screen is brought back onto it.
TEST_F(ObjectManagerWindow, Place_LeftAtTheCloseIsWhereTheNextOpeningShows)
{
    window.reset();
    // Opens the window through the manager, which then owns it, and waits until it is visible.
    // Each way of failing gives null, so the caller needs a single assertion.
    auto openWindow = [&](bool treeShown) -> CZR_ObjectManagerWindow * {
        dm->ShowObjectManager(nullptr, nullptr, -1, -1, treeShown, false, 0);
        auto *open = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        if (!open || !open->dialog() || !vrtest::waitUntil([&] { return open->dialog()->isVisible(); }))
            return nullptr;
        return open;
    };
    // The manager lets go of its window after the dialog has closed, which takes a run of the
    // event loop. Values read after this wait are the ones taken back from the closed window.
    auto closeWindow = [&](CZR_ObjectManagerWindow *open) {
        open->dialog()->close();
        return vrtest::waitUntil([&] { return !dm->GetObjectManager(); });
    };
    // Points into the manager's own values and is not a copy. Each read after a close shows the
    // place that has just been stored.
    const int *kept = dm->values().objectManagerValues;
    EXPECT_EQ(kept[0], -1);
    EXPECT_EQ(kept[1], -1);

    CZR_ObjectManagerWindow *open = openWindow(false);
    ASSERT_TRUE(open);
    int handed[2] = {};
    open->GetSavedValues(&handed[0], &handed[1]);
    EXPECT_EQ(handed[0], -1) << "nothing remembered yet: centred";
    const QRect area = open->dialog()->screen()->availableGeometry();
    // Kept on the screen as the dialog keeps a placed window.
    auto onScreen = [&](QPoint at, QSize size) {
        // Works on the rectangle of the window with its frame. Right and bottom are pulled in
        // first and left and top last, so for a window larger than the screen the upper left
        // corner is the one that stays visible.
        QRect g(at, size);
        g.moveRight(std::min(g.right(), area.right()));
        g.moveBottom(std::min(g.bottom(), area.bottom()));
        g.moveLeft(std::max(g.left(), area.left()));
        g.moveTop(std::max(g.top(), area.top()));
        return g.topLeft();
    };
    // A small offset from the corner gives a place that differs from the centred one. It is
    // limited to the screen as well, so the expected value also holds on a small screen.
    const QPoint movedTo = onScreen(area.topLeft() + QPoint(37, 11), open->dialog()->frameGeometry().size());
    open->dialog()->move(movedTo);
    ASSERT_TRUE(closeWindow(open));
    EXPECT_EQ(kept[0], movedTo.x()) << "taken back at the close";
    EXPECT_EQ(kept[1], movedTo.y());

    // Each opening gets back what the last one left; the tree pane opens to
    // the left of the pages.
    struct Step
    {
        // The steps follow one another, each starting from the place the previous one left. They
        // open without the tree and with it, move one window far off the screen, and then open
        // twice without the tree.
        bool treeShown;
        QPoint moveTo; // (-1, -1): left where it opened
    } steps[] = { { false, { -1, -1 } }, { true, { -1, -1 } }, { true, { 5000, 5000 } },
        { false, { -1, -1 } }, { false, { -1, -1 } } };
    QPoint pages(kept[0], kept[1]);
    for (const Step &step : steps) {
        open = openWindow(step.treeShown);
        ASSERT_TRUE(open);
        CCtrlTab2DDlg *d = open->dialog();
        // The stored place is that of the pages. With the tree shown, the window begins one pane
        // width further left, and without it the two places are the same.
        const int tree = step.treeShown ? CZR_ObjectManagerWindow::treePaneWidth : 0;
        const QSize size = d->frameGeometry().size();
        // If the pages stand closer to the left edge than the pane is wide, the window is held at
        // the edge. The pages then move to the right, which is why their place is worked out anew
        // from the real position after each opening.
        EXPECT_EQ(d->pos(), onScreen(pages - QPoint(tree, 0), size))
            << "tree " << step.treeShown << " at " << pages.x() << "," << pages.y();
        if (step.moveTo != QPoint(-1, -1))
            d->move(step.moveTo);
        pages = d->pos() + QPoint(tree, 0);
        ASSERT_TRUE(closeWindow(open));
        // What the manager has stored must be the place of the pages and not that of the window. A
        // mistake here would let the window wander by one pane width with each opening.
        EXPECT_EQ(QPoint(kept[0], kept[1]), pages);
    }

    // Settings reset to their defaults: the next window is centred again.
    dm->ResetDesktopSettings(true);
    open = openWindow(true);
    ASSERT_TRUE(open);
    open->GetSavedValues(&handed[0], &handed[1]);
    EXPECT_EQ(handed[0], -1);
    EXPECT_EQ(handed[1], -1);
    ASSERT_TRUE(closeWindow(open));
}

// A manager window that remembers its mode opens with the tree pane as the
// last such window was left; one that does not remember shows the
// remembered mode but leaves it as it was, even right after a window that
// remembered (the flag goes with that window's close).
TEST_F(ObjectManagerWindow, Mode_TheTreePaneLeftByAManagerWindowIsTheNextOnesMode)
{
    window.reset();
    struct Step
    {
        unsigned command; // 0: opened directly, not by a manager command
        bool opensWithTree;
        // Each step flips the pane before it closes the window. The first opens with the tree,
        // hides it and stores 0; the second opens without it, shows it and stores 1. The step with
        // the alias command in fourth place starts from a stored 0, shows the tree, and leaves the
        // 0 as it was.
        int modeAfter; // the tree pane shown or hidden before the close
    } steps[] = {
        { ID_DESKTOP_MANAGER, true, 0 },
        { ID_DESKTOP_MANAGER, false, 1 },
        { ID_DESKTOP_MANAGER, true, 0 },
        { ID_ALIAS_MANAGER, false, 0 },
        { ID_DESKTOP_MANAGER, false, 1 },
        { 0, true, 1 },
        { ID_ALIAS_MANAGER, true, 1 },
    };
    EXPECT_EQ(dm->values().objectManagerMode, 1);
    int i = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(i++);
        // A command opens the window as the menu does and settles whether the mode is remembered.
        // The direct call takes no part in that and brings its own wish for the tree.
        if (step.command)
            EXPECT_TRUE(dm->OnCommand(step.command, 0));
        else
            dm->ShowObjectManager(nullptr, nullptr, -1, -1, true, false, 0);
        auto *open = dynamic_cast<CZR_ObjectManagerWindow *>(dm->GetObjectManager());
        ASSERT_TRUE(open && open->dialog());
        ASSERT_TRUE(vrtest::waitUntil([&] { return open->dialog()->isVisible(); }));
        EXPECT_EQ(open->treeShown(), step.opensWithTree);
        auto *toggle = open->dialog()->findChild<QAction *>(QStringLiteral("51123"));
        ASSERT_TRUE(toggle);
        // Uses the window's own toggle action and so the same path as the toolbar. The pane is
        // left in the state opposite to the one it opened with, so a mode that was wrongly stored
        // shows up.
        toggle->trigger();
        EXPECT_NE(open->treeShown(), step.opensWithTree);
        open->dialog()->close();
        ASSERT_TRUE(vrtest::waitUntil([&] { return !dm->GetObjectManager(); }));
        EXPECT_EQ(dm->values().objectManagerMode, step.modeAfter);
        EXPECT_EQ(dm->values().rememberMode, 0) << "the flag goes with the window";
    }
}

// The other new pages and the dialogs, for a developer's look (VR_SHOT_DIR).
TEST_F(ObjectManagerWindow, Screenshots_OfTheOtherPagesAndDialogs)
{
    const QString dirName = qEnvironmentVariable("VR_SHOT_DIR");
    // Paints the widget in any case and checks that something of a plausible width came out. The
    // file is written just when a folder has been named.
    auto save = [&](QWidget *widget, const char *file) {
        const QImage picture = widget->grab().toImage();
        EXPECT_GT(picture.width(), 100) << file;
        if (!dirName.isEmpty())
            picture.save(dirName + QLatin1Char('/') + QLatin1String(file));
    };
    FakeRecorder recorder;
    recorder.answer = QStringLiteral("secret");
    setRecordingAccess(&recorder);
    CZRO_Drawer *drawer = cabinets()->cabinetAt(0)->drawerAt(0);
    CZRO_Section *recording = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, 0);
    ASSERT_TRUE(recording->SetRecordingLink(
        QStringLiteral("https://example.org/login"), recordingBytes(IRecordingAccess::Silent), true, true));
    const QString folder = dir.file(QStringLiteral("Reports"));
    QDir().mkpath(folder);
    CZR_LinkTool *tool = dm->managers().linkTools()->AddTool();
    tool->name = QStringLiteral("Reports");
    // The tool itself is the user of the link here, so the link is shared in its name before it is
    // handed over.
    tool->SetLink(dm->managers().linkManager()->ShareLinkFromText(folder, nullptr, tool, 0, {}, {}, CGuid()));
    open();
    selectOnTab(recording, 2);
    save(window->dialog(), "object-manager-recording.png");
    select(dm->managers().linkManager());
    QApplication::processEvents();
    save(window->dialog(), "object-manager-link-tools.png");
    select(dm.get());
    QApplication::processEvents();
    save(window->dialog(), "object-manager-desktop-manager.png");
    setRecordingAccess(nullptr);

    Holder holder;
    CZR_Link *link
        = dm->managers().linkManager()->ShareLinkFromText(folder, nullptr, &holder, 0, {}, {}, CGuid());
    {
        CDlgModifyLink dialog(dm->managers().linkManager(), link, &holder);
        dialog.show();
        QApplication::processEvents();
        save(&dialog, "dialog-modify-link.png");
        // The dialog may have exchanged the link while it was open, so the one to be released
        // later is taken from it before it is destroyed.
        link = dialog.link();
    }
    {
        CDlgSelectLink dialog(dm->managers().linkManager(), link);
        dialog.show();
        QApplication::processEvents();
        save(&dialog, "dialog-select-link.png");
    }
    {
        // The text is made for another section of the same drawer than the one passed to the
        // dialog. For the picture it just matters that the dialog has a real text to lay out.
        CDlg_LinkModification dialog(
            recording, linkUnavailableText(static_cast<CZRO_Section *>(drawer->GetChildAt(0))), false);
        dialog.show();
        QApplication::processEvents();
        save(&dialog, "dialog-link-modification.png");
    }
    {
        CDlgLinkToolProperties dialog(dm->managers().linkManager(), tool);
        dialog.show();
        QApplication::processEvents();
        save(&dialog, "dialog-link-tool-properties.png");
    }
    dm->managers().linkManager()->ReleaseLink(link, &holder);
}

// The skins in the window: the Skin Manager's Skins page, a skin's pages
// with one-page rows hiding the tab strip, and the skin rows counted while
// the tree shows them.
TEST_F(ObjectManagerWindow, Skins_TheSkinsPageASkinsPagesAndTheirRows)
{
    CSkinEditor::Register();
    // The editor remembers which page was shown last. Forgetting it makes the test start the same
    // way whether or not another test has used the editor before.
    CSkinEditor::ForgetRememberedPage();
    CZRO_SkinManager *skins = dm->managers().skinManager();
    ASSERT_TRUE(skins);
    ASSERT_FALSE(skins->children().empty());
    // The count is shared by the whole program, so the test remembers where it started and
    // compares differences.
    const int before = CSkinEditor::treeItemCount();
    open();
    select(skins);
    auto *page = window->dialog()->findChild<CDP_Object_Children *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->list()->topLevelItemCount(), int(skins->children().size()));
    // New from the page: a row in the list and in the tree.
    const size_t count = skins->children().size();
    for (QAction *a : page->toolbar()->actions())
        if (a->objectName() == QStringLiteral("50040")) {
            // The loop ends right after the command has run. The command selects the new skin,
            // whose pages take the place of this one, so neither the page nor its actions are used
            // afterwards.
            a->trigger();
            break;
        }
    QApplication::processEvents();
    EXPECT_EQ(skins->children().size(), count + 1);
    EXPECT_TRUE(window->FindItem(skins->children().back())) << "the tree has the new skin";
    EXPECT_EQ(window->tree()->currentItem(), window->FindItem(skins->children().back()))
        << "and shows it selected";

    // A skin's pages: the Captions row shows no second strip, the Drawers row does.
    select(skins->children().front());
    // The new skin is included, since the number of children is read again here. One more row than
    // skins would mean that a row had been created twice.
    EXPECT_EQ(CSkinEditor::treeItemCount(), before + int(skins->children().size()))
        << "the skins' rows are counted once the manager's row is opened";
    CCtrlTab2DDlg *d = window->dialog();
    d->container()->SelectTab(1, 0);
    QApplication::processEvents();
    EXPECT_FALSE(d->container()->tabStrip()->isVisible());
    d->container()->SelectTab(3, 2);
    QApplication::processEvents();
    EXPECT_TRUE(d->container()->tabStrip()->isVisible());

    window->Close();
    // Qt deletes such objects later, when the event loop handles their deferred deletion. The
    // events are delivered here directly, so the rows are gone before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSkinEditor::treeItemCount(), before) << "the rows went with the tree";
}
} // namespace

// "New" on a Children page selects the new object, whose own pages replace
// the page that ran the command: the page must not touch itself afterwards
// (from the toolbar, the list's menu or a key). Run under AddressSanitizer.
TEST_F(ObjectManagerWindow, ChildrenPage_NewReplacesThePageThatRanIt)
{
    open();
    CZRO_Cabinet *c = cabinets()->cabinetAt(0);
    CZRO_Drawer *d = c->drawerAt(0);
    // Each entry is one way to run the command, with the object whose children are listed. The
    // function gets the page as a plain pointer, which may no longer be valid once the command has
    // run.
    struct Way
    {
        const char *what;
        CZRO_BaseObject *owner;
        std::function<void(CDP_Object_Children *)> run;
    };
    const Way ways[] = {
        { "a drawer's Sections page, New (Ins) on its toolbar", d,
            [](CDP_Object_Children *page) {
                // The button is searched for first and triggered after the loop, so the list of
                // actions is no longer being walked when the page is replaced.
                QAction *add = nullptr;
                for (QAction *a : page->toolbar()->actions())
                    if (a->objectName() == QString::number(CDP_Object_Children::New))
                        add = a;
                ASSERT_TRUE(add);
                add->trigger();
            } },
        { "a cabinet's Drawers page, New from the list's menu", c,
            [this](CDP_Object_Children *page) {
                QTreeWidget *list = page->list();
                menuChoice = QStringLiteral("New");
                const QRect row = list->visualItemRect(list->topLevelItem(0));
                // The list's menu is asked for at the middle of its first row, and the fixture's
                // menu hook answers with "New". The whole command has run when this call returns,
                // and so the choice can be cleared.
                emit list->customContextMenuRequested(row.center());
                menuChoice.clear();
            } },
    };
    for (const Way &way : ways) {
        const size_t before = way.owner->children().size();
        // The tab that shows the children.
        QPointer<CDP_Object_Children> page;
        // The row holding the children differs between cabinets and drawers, so the rows are tried
        // one after the other. The search stops at the first page whose list is visible; the
        // guarded pointer becomes null again if a later selection destroys the page.
        for (int tab = 0; tab < 8 && !page; ++tab) {
            selectOnTab(way.owner, tab);
            for (CDP_Object_Children *p : window->dialog()->findChildren<CDP_Object_Children *>())
                if (p->list() && p->isVisibleTo(window->dialog()))
                    page = p;
        }
        ASSERT_TRUE(page) << way.what;
        page->list()->setFocus();
        page->list()->setCurrentItem(page->list()->topLevelItem(0));
        // The page may be destroyed during this call. The checks below therefore ask the owner and
        // the window and do not touch the page again.
        way.run(page.data());
        QApplication::processEvents();
        EXPECT_EQ(way.owner->children().size(), before + 1) << way.what;
        // Completes a switch that may still be waiting for the timer. The new object stands last
        // among the owner's children and must now be the one the window shows.
        window->SwitchToSelection();
        EXPECT_EQ(window->currentObject(), way.owner->children().back()) << way.what;
    }
}
