#pragma once
// What the program installs into every Toolbar Manager: what the
// customisation mode does to the main frame, the sound of a refused reset,
// the Button Appearance dialog, the dial-up connection's part in the bars,
// what the user-command services ask of the user, and the program-wide
// switches of the warnings. Also the dialog's row and tab when the pages
// were last released. Headless: the UI fills them in at start.
// Threading: the main thread only.

#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

class CQXHToolbarButton;
class CZRO_ToolbarManager;
class QWidget;

namespace pf::ui {
class ToolbarButton;
}

class CToolbarHooks
{
public:
    CToolbarHooks() = delete;

    // What the customisation mode does to the main frame (enables the bars
    // under the open dialog, disables everything else; off: back).
    static void setCustomizeModeHook(std::function<void(bool on)> hook);
    // The information sound of a refused reset.
    static void setBeepHook(std::function<void()> hook);

    // The Button Appearance dialog for a button (the widget target
    // installs it); false when cancelled.
    using ButtonAppearanceEditor = std::function<bool(
        pf::ui::ToolbarButton *button, bool inMenu, QWidget *parent, CZRO_ToolbarManager *manager)>;
    static void setButtonAppearanceEditor(ButtonAppearanceEditor editor);

    // The dial-up connection's part in the bars, given by the web tools:
    // the connect command's button (a plain one without them) and the
    // active connection's name for its tooltip (false while none is up).
    struct DialUpHooks
    {
        std::function<std::unique_ptr<CQXHToolbarButton>(const QString &label)> makeConnectButton;
        std::function<bool(QString *name)> activeConnectionName;
    };
    static DialUpHooks &dialUpHooks();

    // What the user-command services ask of the user; tests and the
    // program's UI set it. Without it nothing is asked (drops need no
    // dialog, deletions go ahead) and a full id range is only logged.
    struct AddUserCommandRequest
    {
        QString commandText; // "Open object ..." / "Open site ..."
        QString name;
        QIcon icon;
        bool dropDownAllowed = false;
        bool dropDown = false;
        bool showOnlyWithShift = false;
    };
    struct UserCommandUi
    {
        // "Add User Command"; false when cancelled.
        std::function<bool(AddUserCommandRequest &request)> addUserCommand;
    };
    static void setUserCommandUi(UserCommandUi ui);
    static UserCommandUi &userCommandUi();

    // The warnings' switches (program-wide; on until a box is ticked).
    struct Warnings
    {
        bool rebarStyle = true, iconSize = true, imageColor = true, resetToolbar = true, resetAll = true,
             resetUsage = true, reload = true, resetBasicCommands = true, deleteToolbar = true;
    };
    static Warnings &warnings();

    // The dialog's row and tab when the pages were last released.
    static int rememberedRow();
    static int rememberedTab();
};
