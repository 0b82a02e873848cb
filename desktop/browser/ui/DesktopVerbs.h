#pragma once
// The dialogs the engine's menus and view verbs open, installed on the
// engine by the widget layer: the "Rename" dialog of item menus and the
// "Create New Folder" dialog of the list views; the desktop's icon store
// and its "Select Image" chooser for the links library's items; the icons
// of its items; and the system clipboard its pastes read.

#include "platform/shell/IVerbHandler.h"

class CShellBrowserEngine;

void InstallBrowserPrompts(CShellBrowserEngine *engine);
// The file-system menus' verbs that need the desktop: "open" starts the
// item with the desktop's opener (a program runs), "properties" shows the
// properties window, deleting for good asks first, and cut, copy and paste
// are the drag-and-drop layer's. An opener that fails is told through
// prompts, which must outlive the handler. The views rename in place before
// the verb reaches a menu, so "rename" has no prompt of its own here.
class CDesktopVerbs final : public pf::shell::IVerbHandler
{
public:
    explicit CDesktopVerbs(pf::IUserPrompts &prompts)
        : m_prompts(prompts)
    {
    }
    int execute(const QString &target, const QString &verb, const QString &args, const QString &dir) override;
    pf::IUserPrompts &prompts() override { return m_prompts; }
    pf::HResult showProperties(QWidget *owner, const QStringList &paths) override;
    pf::HResult rename(QWidget *owner, const QString &path, QString *newName) override;
    bool offersClipboard() override { return true; }
    bool putOnClipboard(const QString &folder, const QList<QByteArray> &names, bool cut) override;
    pf::HResult paste(QWidget *owner, const QString &folder) override;
    bool canPaste() override;

private:
    pf::IUserPrompts &m_prompts;
};
// The engine's icon indexes are those of the program's file icons: files
// by their extension alone, archive folders and ZIP files by the archive
// library's icons (a folder's and the file's own without them).
void InstallBrowserIconSource(CShellBrowserEngine *engine);
// The index InstallBrowserIconSource gives the engine for an item.
int browserIconIndex(const unsigned char *list, bool open, int kind);
