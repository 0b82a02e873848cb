#pragma once
// The base of the desktop's managers below the Desktop Manager: the type code
// and name from the type table, the services the Desktop Manager hands over,
// the children deleted with the manager, joining the Desktop Manager and
// emptying the manager with a progress text. Each manager adds its own
// operations and record.
//
// Ownership: the manager owns its children; the services are not owned and
// outlive it. Threading: the main thread only.

#include "desktop/objects/ObjectTypes.h"
#include "desktop/objects/ZRO_BaseObject.h"

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CProgressSink;
class DesktopServices;

namespace pf {
class IUserPrompts;
}

// The pages a manager puts into the properties dialog itself (the UI makes
// them): which are its own, the strips hidden while a page alone in its row
// shows, and their removal.
class IManagerPages
{
public:
    virtual ~IManagerPages() = default;
    virtual bool isOwnPage(CCtrlTab2DDlgPage *page) const = 0;
    virtual bool hidesTabStrip(CCtrlTab2DDlgPage *page) const { return isOwnPage(page); }
    virtual void showTabStrip(CCtrlTab2DDlg *dialog, bool show) = 0;
    virtual void removeFromDialog(CCtrlTab2DDlg *dialog) = 0;
};

class CManagerObject : public CZRO_BaseObject
{
public:
    // Deletes the children, last first.
    ~CManagerObject() override;

    // Becomes the parent's last child unless it is one already.
    virtual bool Attach(CZRO_BaseObject *parent);
    // The settings' defaults; 1. Managers whose settings are not known to
    // the desktop yet have nothing to reset.
    virtual int ResetSettings(CProgressSink *progress);
    // How often the stand-in's reset was asked for (until its manager has
    // settings of its own).
    int resetCalls() const { return m_resetCalls; }

    // A command of the manager's own subsystem (its windows, lists and
    // dialogs). A manager whose subsystem is not built yet keeps this
    // stand-in: it cannot run any (false, logged) and its items are disabled.
    virtual bool RunCommand(unsigned id, qintptr lParam);
    virtual bool CanRunCommand(unsigned id) const;

    const DesktopServices &services() const { return *m_services; }
    // How the manager tells and asks the user.
    pf::IUserPrompts &prompts() const;

protected:
    CManagerObject(ObjectType::Code type, const DesktopServices &services);
    // Deletes every child; the sink shows the text meanwhile (0: none).
    void clearChildren(CProgressSink *progress, int actionText = 0);
    // OnPageNotify for the manager's own pages (others go to the base), and
    // their removal from the dialog unless they went already; nothing is
    // told while they go.
    bool notifyOwnPages(IManagerPages *pages, CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated);
    void removeOwnPages(IManagerPages *pages, CCtrlTab2DDlg *dialog, bool pagesRemoved);

private:
    bool m_releasingPages = false;
    const DesktopServices *m_services;
    int m_resetCalls = 0;
};
