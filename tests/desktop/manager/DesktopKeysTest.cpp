// The desktop's keys through the application's event filter: Ctrl+Tab
// between the panes that take the focus, the hidden switch of the extended
// panel menus, and keys that are left to the focus widget.

#include "tests/desktop/manager/ManagerTestSupport.h"

#include "commands/CommandIds.h"
#include "desktop/manager/DesktopKeyFilter.h"
#include "desktop/manager/IDesktopSplitter.h"
#include "desktop/panels/ZR_PanelApp.h"
#include "desktop/panels/ZR_PanelView.h"
#include "desktop/toolbars/MenuResources.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/keys/Accelerator.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/HookedCommandUi.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

#include <array>

using namespace mgrtest;

namespace {

// A pane window that counts the keys it is given.
class KeyWindow : public QWidget
{
public:
    int presses = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

// Four real windows; a cell takes the focus when its window does.
class WindowSplitter : public FakeSplitter
{
public:
    WindowSplitter()
    {
        for (int cell = 0; cell < 4; ++cell) {
            keyWindows[size_t(cell)] = std::make_unique<KeyWindow>();
            windows[size_t(cell)] = keyWindows[size_t(cell)].get();
        }
        active = 0;
    }
    bool PaneTakesFocus(int cell) const override
    {
        return windows[size_t(cell)]->focusPolicy() != Qt::NoFocus;
    }

    std::array<std::unique_ptr<KeyWindow>, 4> keyWindows;
};

class ViewPanel : public CZR_PanelApp
{
public:
    using CZR_PanelApp::CZR_PanelApp;
    void showView(CZR_PanelView *view) { m_activeView = view; }
};

class KeysDesktop : public TestDesktopManager
{
public:
    ViewPanel *panel() const { return static_cast<ViewPanel *>(firstPanel()); }

protected:
    CZR_PanelApp *NewPanel(CShellBrowserEngine *engine) override
    {
        return new ViewPanel(&panelSide(), engine, services());
    }
};

constexpr PaneEntry E { 0, -1 };
constexpr PaneEntry A { 0, 0 }, B { 1, 0 }, D { 1, 1 };

class DesktopKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<KeysDesktop>();
        ASSERT_TRUE(dm->CreateManagers(nullptr, nullptr, 2));
        dm->panelSide().ShowPanels();
        view = std::make_unique<CZR_PanelView>(dm->panel());
        dm->panel()->showView(view.get());
        dm->OnActivatePanel(dm->panel());
        dm->paneLayout().setSplitter(&splitter);
        for (QWidget *w : splitter.windows)
            w->setFocusPolicy(Qt::StrongFocus);
        filter = std::make_unique<CDesktopKeyFilter>(dm.get());
        qApp->installEventFilter(filter.get());
    }
    void TearDown() override
    {
        qApp->removeEventFilter(filter.get());
        dm->paneLayout().setSplitter(nullptr);
        dm->panel()->showView(nullptr);
        view.reset();
        dm.reset();
    }
    // Sends a key press to a pane window; true when it was taken before
    // the window saw it.
    bool press(int key, Qt::KeyboardModifiers mods, int cell = 0)
    {
        KeyWindow *window = splitter.keyWindows[size_t(cell)].get();
        const int before = window->presses;
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(window, &event);
        return window->presses == before;
    }

    std::unique_ptr<KeysDesktop> dm;
    std::unique_ptr<CZR_PanelView> view;
    std::unique_ptr<CDesktopKeyFilter> filter;
    WindowSplitter splitter;
};

} // namespace

TEST_F(DesktopKeys, CtrlTab_CyclesThroughThePanesThatTakeTheFocus)
{
    dm->paneLayout().paneTable().entries = { A, B, E, D };
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(splitter.active, 1);
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier, 1));
    EXPECT_EQ(splitter.active, 3) << "the empty cell is skipped";
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier, 3));
    EXPECT_EQ(splitter.active, 0) << "round to the first";
    EXPECT_TRUE(press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(splitter.active, 3) << "Ctrl+Shift+Tab goes back";
}

TEST_F(DesktopKeys, CtrlTab_WithOneFocusablePaneIsTakenAndChangesNothing)
{
    dm->paneLayout().paneTable().entries = { A, B, E, D };
    splitter.windows[1]->setFocusPolicy(Qt::NoFocus);
    splitter.windows[3]->setFocusPolicy(Qt::NoFocus);
    EXPECT_TRUE(press(Qt::Key_Tab, Qt::ControlModifier)) << "the focus chain never sees it";
    EXPECT_EQ(splitter.active, 0);
    EXPECT_EQ(splitter.activations, 0);
}

TEST_F(DesktopKeys, ExtendedMenuSwitch_TwiceRestoresTheValue)
{
    pf::RegistryKey key;
    ASSERT_EQ(pf::Registry::program().createKey(
                  pf::RegistryRoot::CurrentUser, QStringLiteral("Software\\Corvana\\Velunor Desktop"), &key),
        0u);
    key.deleteValue(QStringLiteral("Panel Extended Menu"));
    const auto all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    EXPECT_TRUE(press(Qt::Key_Menu, all));
    EXPECT_EQ(dm->keys().extendedMenuSetting(), 1);
    EXPECT_TRUE(press(Qt::Key_Menu, all));
    EXPECT_EQ(dm->keys().extendedMenuSetting(), 0);
    pf::u32 stored = 7;
    EXPECT_EQ(key.readDword(QStringLiteral("Panel Extended Menu"), &stored), 0u);
    EXPECT_EQ(stored, 0u);
    key.deleteValue(QStringLiteral("Panel Extended Menu"));
}

TEST_F(DesktopKeys, ShortcutTable_PostsItsCommandToTheFrame)
{
    std::vector<unsigned> posted;
    HookedCommandUi hooks;
    hooks.on.postCommand = [&posted](unsigned id, qintptr) { posted.push_back(id); };
    KeepCommandHooks keep(dm->wiring());
    dm->wiring().setCommandHooks(hooks.hooks());
    const pf::ui::Accelerator f5 { pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Control, 0x74, 32803 };
    ASSERT_TRUE(dm->keys().hotkeys().SetShortcuts(&f5, 1));
    dm->keys().hotkeys().BuildAccelerators(true);
    EXPECT_TRUE(press(Qt::Key_F5, Qt::ControlModifier)) << "taken before the window";
    EXPECT_EQ(posted, std::vector<unsigned> { 32803 });
    EXPECT_FALSE(press(Qt::Key_F5, Qt::NoModifier)) << "another combination";
    EXPECT_EQ(posted.size(), 1u);
    // The default table: F1 is Help.
    dm->keys().hotkeys().SetShortcuts(CDesktopKeys::defaultShortcuts(), CDesktopKeys::defaultShortcutCount);
    dm->keys().hotkeys().BuildAccelerators(true);
    EXPECT_TRUE(press(Qt::Key_F1, Qt::NoModifier));
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1], 32821u);
    // Qt asks with a shortcut override before it lets a shortcut (a menu
    // bar's access key) have the key: a combination the table holds is
    // claimed, so Alt+N is "New Folder" and opens no "New" menu; the press
    // that follows runs it. A key the table does not hold is left alone.
    const auto claimed = [&](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent override(QEvent::ShortcutOverride, key, mods);
        override.ignore();
        QApplication::sendEvent(splitter.keyWindows[0].get(), &override);
        return override.isAccepted();
    };
    EXPECT_TRUE(claimed(Qt::Key_N, Qt::AltModifier));
    EXPECT_EQ(posted.size(), 2u) << "asking runs nothing";
    EXPECT_TRUE(press(Qt::Key_N, Qt::AltModifier));
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[2], unsigned(ID_NEW_FOLDER));
    EXPECT_FALSE(claimed(Qt::Key_Q, Qt::AltModifier));
}

namespace {

// The upper-cased access key of a menu text ("&&" is a plain "&").
QChar accessKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i) == QLatin1Char('&')) {
            if (text.at(i + 1) != QLatin1Char('&'))
                return text.at(i + 1).toUpper();
            ++i;
        }
    return {};
}

// "level: key shared by A and B" for every level of the menu and its
// sub-menus where two items share an access key.
void sharedAccessKeys(const pf::ui::Menu &menu, const QString &level, QStringList *out)
{
    QHash<QChar, QString> seen;
    for (int i = 0; i < menu.count(); ++i) {
        const pf::ui::Menu::Item *item = menu.itemAt(i);
        if (item->subMenu)
            sharedAccessKeys(*item->subMenu, level + QLatin1Char('/') + item->text, out);
        const QChar key = accessKey(item->text);
        if (key.isNull())
            continue;
        if (seen.contains(key))
            *out << QStringLiteral("%1: %2 in %3 and %4").arg(level, key, seen.value(key), item->text);
        seen.insert(key, item->text);
    }
}

} // namespace

// No two items of one menu level share an access key, and no menu of the
// main menu's bar takes a letter the default table gives Alt alone.
TEST(MenuAccessKeys, OneLevelNeverSharesAKeyNorTakesAnAltKeyOfTheTable)
{
    QStringList shared;
    for (int id : { menures::mainMenu, menures::webPageMenu }) {
        const auto menu = menures::LoadMenuResource(id);
        ASSERT_NE(menu, nullptr);
        sharedAccessKeys(*menu, QString::number(id), &shared);
    }
    EXPECT_EQ(shared, QStringList {});
    const auto main = menures::LoadMenuResource(menures::mainMenu);
    for (int i = 0; i < CDesktopKeys::defaultShortcutCount; ++i) {
        const pf::ui::Accelerator &a = CDesktopKeys::defaultShortcuts()[i];
        if (a.fVirt != (pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Alt) || a.key < 'A'
            || a.key > 'Z')
            continue;
        for (int pos = 0; pos < main->count(); ++pos)
            EXPECT_NE(accessKey(main->itemAt(pos)->text), QChar(a.key))
                << main->itemAt(pos)->text.toStdString();
    }
}

TEST_F(DesktopKeys, OtherKeysReachTheWindow)
{
    // F1 alone is the frame's help key when the shortcut table does not
    // hold it (the default table gives it Help, 32821).
    const pf::ui::Accelerator f5 { pf::ui::Accelerator::VirtKey | pf::ui::Accelerator::Control, 0x74, 32803 };
    ASSERT_TRUE(dm->keys().hotkeys().SetShortcuts(&f5, 1));
    dm->keys().hotkeys().BuildAccelerators(true);
    EXPECT_FALSE(press(Qt::Key_F1, Qt::NoModifier)) << "help is the frame's";
    EXPECT_FALSE(press(Qt::Key_A, Qt::NoModifier));
    EXPECT_FALSE(press(Qt::Key_Tab, Qt::NoModifier));
    EXPECT_EQ(splitter.activations, 0);
    // Without a view in the active panel Ctrl+Tab is the window's too.
    dm->panel()->showView(nullptr);
    EXPECT_FALSE(press(Qt::Key_Tab, Qt::ControlModifier));
}
