/*
 * Puts one replaceable function in front of each command hook of the desktop manager. A test takes
 * hooks(), gives it to the manager's wiring, and then fills or empties slots in `on` while the
 * manager runs. Each override looks at its slot at the moment of the call and passes the arguments
 * unchanged either to that function or to the same method of the wrapped hooks. A scope guard
 * remembers the hooks a wiring had and puts them back, and it has to be created before the test
 * installs its own.
 */
#pragma once
// Command hooks a test changes call by call: each call runs the function the
// test set in `on`, or else the hooks it was made over (the program's own,
// or TestCommandUi's answers of a program without windows). It must outlive
// the manager it is handed to, or the test hands the hooks before back.

#include "tests/support/TestCommandUi.h"

#include "desktop/manager/DesktopManagerWiring.h"

#include <functional>

// One object stands behind five interfaces, so a single `on` covers them and functions for
// different interfaces can share the test's local state. A method added to one of these interfaces
// needs three things here: a slot, an override, and a fallback to the matching member of m_inner.
class HookedCommandUi : public IDesktopFrame,
                        public IDesktopAddressEdit,
                        public IDesktopOpener,
                        public IDesktopFileCommands,
                        public IDesktopDialogs
{
public:
    // Reads m_defaults while the members are still being initialised, which works only because
    // m_defaults is declared ahead of m_inner.
    HookedCommandUi()
        : m_inner(m_defaults.hooks())
    {
    }
    // The set of hooks is copied, but not the objects that do the work behind it, so these must
    // live as long as calls can arrive here. Wrapping another HookedCommandUi's hooks() chains the
    // two: a call tries the outer slot, then the inner slot, then what the inner one wraps.
    explicit HookedCommandUi(const DesktopCommandHooks &inner)
        : m_inner(inner)
    {
    }
    // A copy of a default-made object would keep hooks taken from the first object's m_defaults,
    // and hooks already given to a manager would go on calling the first object, not the copy.
    HookedCommandUi(const HookedCommandUi &) = delete;
    HookedCommandUi &operator=(const HookedCommandUi &) = delete;

    // The same object is given five times, and each time it is taken as another of its base
    // interfaces. Slots can be changed after this call without asking for the hooks again, because
    // the calls come back to this object.
    DesktopCommandHooks hooks() { return { *this, *this, *this, *this, *this }; }

    // The slots sit in a struct of their own because a class cannot have a data member and a
    // method of the same name. Assigning `{}` or nullptr to a slot brings the wrapped hook back
    // from the next call on. A function that captures a test's locals by reference must be cleared
    // before those locals go if calls can still come. It must not reassign its own slot while it
    // runs, since that destroys the function being executed.
    struct On
    {
        std::function<void(unsigned, qintptr)> postCommand;
        std::function<void(unsigned)> postSystemCommand;
        std::function<int()> frameState;
        std::function<void()> raiseFrame;
        std::function<bool()> isFullScreen;
        std::function<void(bool)> setFullScreen;
        std::function<bool()> isStatusBarVisible;
        std::function<void(bool)> showStatusBar;
        std::function<QRect()> frameNormalGeometry;
        std::function<void(const QRect &, int)> setFramePlacement;
        std::function<bool()> isFrameVisible;
        std::function<void(bool)> setFrameUpdatesEnabled;
        std::function<QByteArray(int)> saveFrameDockState;
        std::function<bool(const QByteArray &, int)> restoreFrameDockState;
        std::function<QString()> frameTitle;
        std::function<void(const QString &)> setFrameTitle;
        std::function<QWidget *()> popupOwner;
        std::function<void(unsigned)> runMenuCommand;
        std::function<QWidget *()> statusWindow;
        std::function<bool()> modalRunning;
        std::function<bool()> popupOpen;
        std::function<bool(const QString &)> clipboardOffers;
        std::function<bool(QObject *)> inDialogWindow;
        std::function<QString()> addressText;
        std::function<void(const QString &)> setAddressText;
        std::function<bool()> addressTyped;
        std::function<void()> clearAddressTyped;
        std::function<void()> markAddressTyped;
        std::function<void()> selectAddress;
        std::function<bool()> addressBarVisible;
        std::function<bool()> addressHasFocus;
        // The rectangle is an output that the function has to fill itself; nothing is written to
        // it here before or after the call.
        std::function<QWidget *(QRect *)> addressEdit;
        std::function<void()> addressDropEnded;
        std::function<void(const QString &, int)> showAddress;
        std::function<bool(const QString &)> engineSelectFolder;
        std::function<void(const QString &)> engineRefreshFolder;
        std::function<void()> engineRefreshTree;
        // The list arrives as a bare pointer with no length beside it, so a test that wants to
        // keep the bytes has to know their extent from elsewhere.
        std::function<bool(const pf::u8 *, const QByteArray &)> engineInvokeVerb;
        std::function<int(int)> engineViewSetting;
        // Reading and writing are separate slots. With only this one set, engineViewSetting still
        // asks the wrapped hooks and does not see the value the test caught here.
        std::function<void(int, int)> setEngineViewSetting;
        std::function<bool(int)> engineArchiveType;
        std::function<bool(int, bool)> setEngineArchiveType;
        std::function<bool()> engineArchiveWatching;
        std::function<bool(bool)> setEngineArchiveWatching;
        std::function<void()> engineApplyArchiveOptions;
        std::function<bool()> engineBusy;
        std::function<bool(const QString &)> openWithDesktop;
        std::function<bool()> isReadOnly;
        std::function<void()> saveDesktop;
        std::function<void()> openDesktop;
        std::function<void()> saveDesktopAs;
        std::function<void()> newDesktop;
        std::function<void(int)> openRecentDesktop;
        std::function<bool(pf::ui::Menu *, pf::u32, pf::u32)> buildRecentDesktops;
        std::function<void()> saveIfModified;
        std::function<bool(bool)> setBusy;
        std::function<void()> reloadDesktop;
        std::function<QString()> desktopName;
        std::function<pf::u32(pf::u32)> defaultBrowserState;
        std::function<void(pf::u32, pf::u32)> registerDefaultBrowser;
        std::function<bool()> desktopProtected;
        std::function<void(const QString &)> setDesktopPassword;
        std::function<std::pair<int, int>()> autosave;
        std::function<void(int, int)> setAutosave;
        std::function<int(const QString &, bool)> handOverPage;
        // The node comes by reference, so changes a function makes reach the caller's tree. A
        // lambda that declares the parameter by value works on a copy, and its changes are lost.
        std::function<int(MailLinkNode &, int, int)> mailLinksDialog;
        std::function<bool(const QString &, const QString &)> sendMail;
        std::function<bool()> canSendMail;
        std::function<int()> aboutDialog;
        std::function<void(bool)> tipOfTheDay;
        std::function<QString()> openLocation;
        // The two int pointers are the caller's own variables; a function that leaves them alone
        // leaves the caller's numbers as they were.
        std::function<QString(QWidget *, const QString &, const QString &, int *, int *)> folderDropDown;
    } on;

    // The pattern of the overrides below: an empty std::function tests as false, and calling one
    // would throw std::bad_function_call, hence the test before each call. Returning a void
    // expression from a void method is legal C++ and lets methods with and without a result share
    // one form. A set function replaces the wrapped hook and is not run in addition to it. It also
    // runs at once on the caller's stack, so a test that needs a delayed command has to queue it
    // itself.
    void postCommand(unsigned id, qintptr lParam) override
    {
        return this->on.postCommand ? this->on.postCommand(id, lParam)
                                    : m_inner.frame.postCommand(id, lParam);
    }
    void postSystemCommand(unsigned systemCommand) override
    {
        return this->on.postSystemCommand ? this->on.postSystemCommand(systemCommand)
                                          : m_inner.frame.postSystemCommand(systemCommand);
    }
    // A const method can call its slot because std::function's call operator is const. The
    // function may still change what it captured by reference, such as a call counter.
    int frameState() const override
    {
        return this->on.frameState ? this->on.frameState() : m_inner.frame.frameState();
    }
    void raiseFrame() override
    {
        return this->on.raiseFrame ? this->on.raiseFrame() : m_inner.frame.raiseFrame();
    }
    bool isFullScreen() const override
    {
        return this->on.isFullScreen ? this->on.isFullScreen() : m_inner.frame.isFullScreen();
    }
    // The parameter `on` hides the member of the same name, which is why the slots are reached
    // through `this->on`. In setFullScreen(true), plain `on` is the bool true and `this->on` is
    // the struct of slots.
    void setFullScreen(bool on) override
    {
        return this->on.setFullScreen ? this->on.setFullScreen(on) : m_inner.frame.setFullScreen(on);
    }
    bool isStatusBarVisible() const override
    {
        return this->on.isStatusBarVisible ? this->on.isStatusBarVisible()
                                           : m_inner.frame.isStatusBarVisible();
    }
    // Setting this slot does not change what isStatusBarVisible answers. A test that wants the two
    // to agree sets both over one shared flag.
    void showStatusBar(bool show) override
    {
        return this->on.showStatusBar ? this->on.showStatusBar(show) : m_inner.frame.showStatusBar(show);
    }
    QRect frameNormalGeometry() const override
    {
        return this->on.frameNormalGeometry ? this->on.frameNormalGeometry()
                                            : m_inner.frame.frameNormalGeometry();
    }
    void setFramePlacement(const QRect &rect, int showState) override
    {
        return this->on.setFramePlacement ? this->on.setFramePlacement(rect, showState)
                                          : m_inner.frame.setFramePlacement(rect, showState);
    }
    bool isFrameVisible() const override
    {
        return this->on.isFrameVisible ? this->on.isFrameVisible() : m_inner.frame.isFrameVisible();
    }
    // Here too the bare `on` is the bool argument, not the slots.
    void setFrameUpdatesEnabled(bool on) override
    {
        return this->on.setFrameUpdatesEnabled ? this->on.setFrameUpdatesEnabled(on)
                                               : m_inner.frame.setFrameUpdatesEnabled(on);
    }
    QByteArray saveFrameDockState(int version) const override
    {
        return this->on.saveFrameDockState ? this->on.saveFrameDockState(version)
                                           : m_inner.frame.saveFrameDockState(version);
    }
    // The bool comes from whichever side took the call. With the slot set, the wrapped frame never
    // sees the state, so its docks stay as they are even when the function answers true.
    bool restoreFrameDockState(const QByteArray &state, int version) override
    {
        return this->on.restoreFrameDockState ? this->on.restoreFrameDockState(state, version)
                                              : m_inner.frame.restoreFrameDockState(state, version);
    }
    QString frameTitle() const override
    {
        return this->on.frameTitle ? this->on.frameTitle() : m_inner.frame.frameTitle();
    }
    void setFrameTitle(const QString &title) override
    {
        return this->on.setFrameTitle ? this->on.setFrameTitle(title) : m_inner.frame.setFrameTitle(title);
    }
    QWidget *popupOwner() const override
    {
        return this->on.popupOwner ? this->on.popupOwner() : m_inner.frame.popupOwner();
    }
    void runMenuCommand(unsigned id) override
    {
        return this->on.runMenuCommand ? this->on.runMenuCommand(id) : m_inner.frame.runMenuCommand(id);
    }
    QWidget *statusWindow() const override
    {
        return this->on.statusWindow ? this->on.statusWindow() : m_inner.frame.statusWindow();
    }
    // A slot that answers true makes callers believe a modal dialog is running with no window
    // opened, which lets a test reach such branches without an event loop.
    bool modalRunning() const override
    {
        return this->on.modalRunning ? this->on.modalRunning() : m_inner.frame.modalRunning();
    }
    bool popupOpen() const override
    {
        return this->on.popupOpen ? this->on.popupOpen() : m_inner.frame.popupOpen();
    }
    bool clipboardOffers(const QString &mimeType) const override
    {
        return this->on.clipboardOffers ? this->on.clipboardOffers(mimeType)
                                        : m_inner.frame.clipboardOffers(mimeType);
    }
    bool inDialogWindow(QObject *target) const override
    {
        return this->on.inDialogWindow ? this->on.inDialogWindow(target)
                                       : m_inner.frame.inDialogWindow(target);
    }
    // From here to showAddress the fallback is m_inner.addressBar instead of the frame.
    QString addressText() const override
    {
        return this->on.addressText ? this->on.addressText() : m_inner.addressBar.addressText();
    }
    void setAddressText(const QString &text) override
    {
        return this->on.setAddressText ? this->on.setAddressText(text)
                                       : m_inner.addressBar.setAddressText(text);
    }
    // The typed mark is spread over three slots. A test that answers this one from a flag of its
    // own also sets clearAddressTyped and markAddressTyped, or those calls go to the wrapped
    // address bar and the flag never moves.
    bool addressTyped() const override
    {
        return this->on.addressTyped ? this->on.addressTyped() : m_inner.addressBar.addressTyped();
    }
    void clearAddressTyped() override
    {
        return this->on.clearAddressTyped ? this->on.clearAddressTyped()
                                          : m_inner.addressBar.clearAddressTyped();
    }
    void markAddressTyped() override
    {
        return this->on.markAddressTyped ? this->on.markAddressTyped()
                                         : m_inner.addressBar.markAddressTyped();
    }
    void selectAddress() override
    {
        return this->on.selectAddress ? this->on.selectAddress() : m_inner.addressBar.selectAddress();
    }
    bool addressBarVisible() const override
    {
        return this->on.addressBarVisible ? this->on.addressBarVisible()
                                          : m_inner.addressBar.addressBarVisible();
    }
    bool addressHasFocus() const override
    {
        return this->on.addressHasFocus ? this->on.addressHasFocus() : m_inner.addressBar.addressHasFocus();
    }
    QWidget *addressEdit(QRect *globalRect) const override
    {
        return this->on.addressEdit ? this->on.addressEdit(globalRect)
                                    : m_inner.addressBar.addressEdit(globalRect);
    }
    void addressDropEnded() override
    {
        return this->on.addressDropEnded ? this->on.addressDropEnded()
                                         : m_inner.addressBar.addressDropEnded();
    }
    void showAddress(const QString &text, int kind) override
    {
        return this->on.showAddress ? this->on.showAddress(text, kind)
                                    : m_inner.addressBar.showAddress(text, kind);
    }
    // From here to openWithDesktop the fallback is m_inner.opener.
    bool engineSelectFolder(const QString &folder) override
    {
        return this->on.engineSelectFolder ? this->on.engineSelectFolder(folder)
                                           : m_inner.opener.engineSelectFolder(folder);
    }
    void engineRefreshFolder(const QString &folder) override
    {
        return this->on.engineRefreshFolder ? this->on.engineRefreshFolder(folder)
                                            : m_inner.opener.engineRefreshFolder(folder);
    }
    void engineRefreshTree() override
    {
        return this->on.engineRefreshTree ? this->on.engineRefreshTree() : m_inner.opener.engineRefreshTree();
    }
    // Both arguments go on untouched; a null list or an empty verb is for the receiver to deal
    // with.
    bool engineInvokeVerb(const pf::u8 *list, const QByteArray &verb) override
    {
        return this->on.engineInvokeVerb ? this->on.engineInvokeVerb(list, verb)
                                         : m_inner.opener.engineInvokeVerb(list, verb);
    }
    int engineViewSetting(int n) const override
    {
        return this->on.engineViewSetting ? this->on.engineViewSetting(n)
                                          : m_inner.opener.engineViewSetting(n);
    }
    void setEngineViewSetting(int n, int value) override
    {
        return this->on.setEngineViewSetting ? this->on.setEngineViewSetting(n, value)
                                             : m_inner.opener.setEngineViewSetting(n, value);
    }
    bool engineArchiveType(int type) const override
    {
        return this->on.engineArchiveType ? this->on.engineArchiveType(type)
                                          : m_inner.opener.engineArchiveType(type);
    }
    bool setEngineArchiveType(int type, bool shown) override
    {
        return this->on.setEngineArchiveType ? this->on.setEngineArchiveType(type, shown)
                                             : m_inner.opener.setEngineArchiveType(type, shown);
    }
    bool engineArchiveWatching() const override
    {
        return this->on.engineArchiveWatching ? this->on.engineArchiveWatching()
                                              : m_inner.opener.engineArchiveWatching();
    }
    // Once more `on` is the bool to set, and `this->on` holds the slots. The result is the
    // receiver's answer, not the new state.
    bool setEngineArchiveWatching(bool on) override
    {
        return this->on.setEngineArchiveWatching ? this->on.setEngineArchiveWatching(on)
                                                 : m_inner.opener.setEngineArchiveWatching(on);
    }
    void engineApplyArchiveOptions() override
    {
        return this->on.engineApplyArchiveOptions ? this->on.engineApplyArchiveOptions()
                                                  : m_inner.opener.engineApplyArchiveOptions();
    }
    bool engineBusy() const override
    {
        return this->on.engineBusy ? this->on.engineBusy() : m_inner.opener.engineBusy();
    }
    bool openWithDesktop(const QString &target) override
    {
        return this->on.openWithDesktop ? this->on.openWithDesktop(target)
                                        : m_inner.opener.openWithDesktop(target);
    }
    // From here to handOverPage the fallback is m_inner.application, the member that takes the
    // IDesktopFileCommands side.
    bool isReadOnly() const override
    {
        return this->on.isReadOnly ? this->on.isReadOnly() : m_inner.application.isReadOnly();
    }
    // Over the program's own hooks an unset slot means the program's own save runs. A test that
    // must not touch a file sets this one, and likewise saveDesktopAs and saveIfModified.
    void saveDesktop() override
    {
        return this->on.saveDesktop ? this->on.saveDesktop() : m_inner.application.saveDesktop();
    }
    void openDesktop() override
    {
        return this->on.openDesktop ? this->on.openDesktop() : m_inner.application.openDesktop();
    }
    void saveDesktopAs() override
    {
        return this->on.saveDesktopAs ? this->on.saveDesktopAs() : m_inner.application.saveDesktopAs();
    }
    void newDesktop() override
    {
        return this->on.newDesktop ? this->on.newDesktop() : m_inner.application.newDesktop();
    }
    void openRecentDesktop(int index) override
    {
        return this->on.openRecentDesktop ? this->on.openRecentDesktop(index)
                                          : m_inner.application.openRecentDesktop(index);
    }
    // The caller's menu is passed as it is, so a function set here adds its entries to that very
    // menu. Nothing here holds it to the numbers from `first` to `last`.
    bool buildRecentDesktops(pf::ui::Menu *menu, pf::u32 first, pf::u32 last) override
    {
        return this->on.buildRecentDesktops ? this->on.buildRecentDesktops(menu, first, last)
                                            : m_inner.application.buildRecentDesktops(menu, first, last);
    }
    void saveIfModified() override
    {
        return this->on.saveIfModified ? this->on.saveIfModified() : m_inner.application.saveIfModified();
    }
    bool setBusy(bool busy) override
    {
        return this->on.setBusy ? this->on.setBusy(busy) : m_inner.application.setBusy(busy);
    }
    void reloadDesktop() override
    {
        return this->on.reloadDesktop ? this->on.reloadDesktop() : m_inner.application.reloadDesktop();
    }
    QString desktopName() const override
    {
        return this->on.desktopName ? this->on.desktopName() : m_inner.application.desktopName();
    }
    // The answer is not cut down to the mask here: asked with mask 1, a function that returns 3
    // gives the caller 3.
    pf::u32 defaultBrowserState(pf::u32 mask) const override
    {
        return this->on.defaultBrowserState ? this->on.defaultBrowserState(mask)
                                            : m_inner.application.defaultBrowserState(mask);
    }
    void registerDefaultBrowser(pf::u32 word, pf::u32 changed) override
    {
        return this->on.registerDefaultBrowser ? this->on.registerDefaultBrowser(word, changed)
                                               : m_inner.application.registerDefaultBrowser(word, changed);
    }
    bool desktopProtected() const override
    {
        return this->on.desktopProtected ? this->on.desktopProtected()
                                         : m_inner.application.desktopProtected();
    }
    void setDesktopPassword(const QString &password) override
    {
        return this->on.setDesktopPassword ? this->on.setDesktopPassword(password)
                                           : m_inner.application.setDesktopPassword(password);
    }
    std::pair<int, int> autosave() const override
    {
        return this->on.autosave ? this->on.autosave() : m_inner.application.autosave();
    }
    void setAutosave(int mode, int minutes) override
    {
        return this->on.setAutosave ? this->on.setAutosave(mode, minutes)
                                    : m_inner.application.setAutosave(mode, minutes);
    }
    int handOverPage(const QString &text, bool toLinks) override
    {
        return this->on.handOverPage ? this->on.handOverPage(text, toLinks)
                                     : m_inner.application.handOverPage(text, toLinks);
    }
    // From here on the fallback is m_inner.dialogs. A slot set for one of these answers in place
    // of a dialog, so the test need not drive a window.
    int mailLinksDialog(MailLinkNode &root, int dialog, int includeComment) override
    {
        return this->on.mailLinksDialog ? this->on.mailLinksDialog(root, dialog, includeComment)
                                        : m_inner.dialogs.mailLinksDialog(root, dialog, includeComment);
    }
    bool sendMail(const QString &subject, const QString &text) override
    {
        return this->on.sendMail ? this->on.sendMail(subject, text) : m_inner.dialogs.sendMail(subject, text);
    }
    bool canSendMail() const override
    {
        return this->on.canSendMail ? this->on.canSendMail() : m_inner.dialogs.canSendMail();
    }
    int aboutDialog() override
    {
        return this->on.aboutDialog ? this->on.aboutDialog() : m_inner.dialogs.aboutDialog();
    }
    void tipOfTheDay(bool forced) override
    {
        return this->on.tipOfTheDay ? this->on.tipOfTheDay(forced) : m_inner.dialogs.tipOfTheDay(forced);
    }
    QString openLocation() override
    {
        return this->on.openLocation ? this->on.openLocation() : m_inner.dialogs.openLocation();
    }
    // With the slot unset, the wrapped hooks get the same width and height pointers, so their
    // sizes reach the caller directly.
    QString folderDropDown(
        QWidget *anchor, const QString &root, const QString &current, int *width, int *height) override
    {
        return this->on.folderDropDown ? this->on.folderDropDown(anchor, root, current, width, height)
                                       : m_inner.dialogs.folderDropDown(anchor, root, current, width, height);
    }

private:
    // Must stay above m_inner: members are initialised in the order they are declared, whatever
    // the constructor's list says. It is also built when other hooks are passed in, though m_inner
    // then does not come from it.
    TestCommandUi m_defaults;
    // Fixed at construction; a test changes behaviour through `on`, not by exchanging this.
    DesktopCommandHooks m_inner;
};

// Hands a manager's hooks back as they were when the scope ends (also after
// a failed assertion left it early).
class KeepCommandHooks
{
public:
    // Reads the hooks at once, so it has to come before the test's setCommandHooks; created later,
    // it would keep the test's own hooks and put those back. Locals are destroyed in reverse
    // order: with the HookedCommandUi declared first and this guard second, the old hooks return
    // while the HookedCommandUi still exists.
    explicit KeepCommandHooks(CDesktopManagerWiring &wiring)
        : m_wiring(wiring)
        , m_before(wiring.commandHooks())
    {
    }
    // A second copy would put the hooks back once more at its own end, perhaps over hooks
    // installed in the meantime.
    KeepCommandHooks(const KeepCommandHooks &) = delete;
    KeepCommandHooks &operator=(const KeepCommandHooks &) = delete;
    // Whatever was installed during the scope is replaced without a look at it. Nested guards on
    // one wiring therefore unwind correctly, the inner one first.
    ~KeepCommandHooks() { m_wiring.setCommandHooks(m_before); }
    // Lets a test's function call the hook it replaces, for instance to count a call and then pass
    // it on. The reference is valid only while the guard lives.
    const DesktopCommandHooks &before() const { return m_before; }

private:
    // Held by reference, so the wiring must outlive the guard, whose destructor still calls it.
    CDesktopManagerWiring &m_wiring;
    DesktopCommandHooks m_before;
};
