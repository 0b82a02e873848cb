#pragma once
// A user command: the kit's user tool with an optional shell item (a
// folder or file the command opens), a drop-down flag (its button lists the
// folder) and a web-link flag. Its record is the element of "ZR UserTools":
// version byte 3, label, command text, arguments, initial folder, int32
// command id, int32 has-item-list, the list (u32 size and bytes), int32
// drop-down, int32 web link. Older versions read what they hold; a damaged
// item list is dropped and the tool keeps its command text.
//
// Starting a tool never goes through a shell: a program starts with its
// arguments split as a command line does (QProcess::splitCommand) in its
// initial folder; anything else is handed to the desktop's opener as one
// file: URL, so no file name reads as an option or a second command.

#include "desktop/pidl/PidlHelpers.h"
#include "platform/ui/bars/UserTool.h"

#include <QIcon>

#include <functional>

class QPainter;

class CQXHUserTool : public pf::ui::UserTool
{
    PF_DECLARE_RUNTIME_CLASS(CQXHUserTool)
public:
    // How a tool starts what it names: pf::shell::execute's shape with the
    // arguments as a list; above 32 is success. Tests install a recording one.
    using Launcher = std::function<int(
        const QString &target, const QString &verb, const QStringList &args, const QString &dir)>;

    CQXHUserTool();
    ~CQXHUserTool() override;

    void Serialize(pf::Archive &ar) override;
    // A folder path becomes the tool's item list (placeholders left as
    // they are).
    void SetCommand(const QString &command) override;
    void SetCommand(const QString &command, bool usePlaceholders);
    // The command text as typed, with no folder or placeholder change (a
    // command line being edited); SetCommand makes the final form.
    void SetCommandText(const QString &command);
    // Frees the item list; a list naming an existing file or folder becomes
    // the command, any other item is kept as a copy. Null clears the item.
    int SetItem(pidl_t item, bool usePlaceholders);
    bool Invoke() override;
    bool drawsOwnIcon() const override { return true; }

    // The item list; for a plain folder text the list parsed from it (kept);
    // for a placeholder text the resolved item; else null.
    pidl_t GetItem();
    pidl_t GetResolvedItem();
    bool ResetResolvedItem();
    bool IsFolder();
    // Whether the command text begins with a %placeholder%.
    bool isPlaceholderText() const;
    // Always false here: no control panel applets on this system.
    bool IsControlPanelApplet() const;
    // "Open Folder ..." or "Open object ..." with the item's name; empty
    // without an item.
    QString GetOpenText() const;
    // The tool's icon: the theme icon of the program's name, else the icon
    // of its type (a web address: a web page's), else the default icon.
    QIcon SetToolIcon();
    QIcon icon() const { return m_icon; }
    void DrawIcon(QPainter &p, QRect rect, bool large);

    const IdList &itemList() const { return m_itemList; }
    void setItemList(IdList list) { m_itemList = std::move(list); }

    static void setLauncher(Launcher launcher);
    static int launch(
        const QString &target, const QString &verb, const QStringList &args, const QString &dir);

    bool m_bDropDown = false;
    bool m_bWebLink = false;
    int m_iSysImage = -1; // cached system image, reloaded with the icon

private:
    void reloadIcon();
    // The start of a file or program that no step before took; false when
    // it failed.
    bool start(const QString &path);

    IdList m_itemList;
    IdList m_resolved;
    QIcon m_icon;
};

// The kit's user-tools manager making CQXHUserTool objects.
class CQXHUserToolsManager : public pf::ui::UserToolsManager
{
public:
    CQXHUserToolsManager();

protected:
    std::unique_ptr<pf::ui::UserTool> makeTool() const override;
};

// The icon of a file's type (a folder's for a folder), by extension when
// the file does not exist.
QIcon ItemTypeIcon(const QString &path);
// The theme's folder icon, else the fallback's.
QIcon FolderIcon();
// Where icons come from when the icon theme has none (the UI's file icons;
// an empty path asks for a plain file's or a program's icon).
void SetItemIconFallback(std::function<QIcon(const QString &path, bool folder)> fallback);
// Whether a tool's path lies at or under a prefix: whole components only
// ("/data" holds "/data" and "/data/x", not "/database"); a placeholder
// prefix ("%NAME%") compares without case, "%" alone holds every
// placeholder text.
bool IsUserToolPathUnder(const QString &prefix, const QString &path);
// The path with the prefix replaced by another (whole components; runs of
// "/" made one); the path itself when it does not lie under the prefix.
QString ReplaceUserToolPathPrefix(const QString &path, const QString &prefix, const QString &replacement);
