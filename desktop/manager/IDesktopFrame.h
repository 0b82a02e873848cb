#pragma once
// What the Desktop Manager's commands need of the program's main frame: its
// window states, posted commands, title, status bar, full screen, placement
// and dock layout, the owner and road of the panels' pop-up menus, and what
// the key filter asks of the running dialogs, menus and the clipboard. The
// program implements it (desktop/app); tests give recording fakes.
//
// Ownership: the program owns the implementation and keeps it alive as long
// as the Desktop Manager it handed it to.
// Threading: the main thread only.

#include <QByteArray>
#include <QRect>
#include <QString>

class QObject;
class QWidget;

class IDesktopFrame
{
public:
    // The frame's window states.
    enum FrameState { Normal = 0, Maximised = 1, Minimised = 2 };
    // System commands posted to the frame.
    static constexpr unsigned scClose = 0xF060;
    static constexpr unsigned scMaximize = 0xF030;
    static constexpr unsigned scRestore = 0xF120;

    virtual ~IDesktopFrame() = default;

    // A queued call of the frame's OnCommand (posted commands, the second
    // pass of the Desktop Wizard, the page-bar gestures).
    virtual void postCommand(unsigned id, qintptr lParam) = 0;
    virtual void postSystemCommand(unsigned systemCommand) = 0;
    // A FrameState (Normal when there is no frame).
    virtual int frameState() const = 0;
    // The frame brought to the top (after the posted system commands),
    // neither moved, sized nor activated.
    virtual void raiseFrame() = 0;
    virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool on) = 0;
    virtual bool isStatusBarVisible() const = 0;
    virtual void showStatusBar(bool show) = 0;
    // The frame's normal (restored) rectangle, and its placement: the
    // rectangle with show state 1 normal, 2 minimised, 3 maximised, 4 full
    // screen.
    virtual QRect frameNormalGeometry() const = 0;
    virtual void setFramePlacement(const QRect &rect, int showState) = 0;
    virtual bool isFrameVisible() const = 0;
    // The frame and its children stop painting (false) or paint again at
    // once (true).
    virtual void setFrameUpdatesEnabled(bool on) = 0;
    // The frame's dock layout of its bars, and its restore (false when the
    // block does not fit).
    virtual QByteArray saveFrameDockState(int version) const = 0;
    virtual bool restoreFrameDockState(const QByteArray &state, int version) = 0;
    virtual QString frameTitle() const = 0;
    virtual void setFrameTitle(const QString &title) = 0;
    // The window the panels' pop-up menus belong to and the road of their
    // chosen command (the frame's OnCommand); null without a frame.
    virtual QWidget *popupOwner() const = 0;
    virtual void runMenuCommand(unsigned id) = 0;
    // The main window's status window as previewers take it (a widget that
    // carries its sink, platform/shell/StatusWindow.h); null without one.
    virtual QWidget *statusWindow() const = 0;
    // Whether a modal dialog or a pop-up menu of the bar kit runs.
    virtual bool modalRunning() const = 0;
    virtual bool popupOpen() const = 0;
    // Whether the clipboard holds data of the MIME type.
    virtual bool clipboardOffers(const QString &mimeType) const = 0;
    // Whether the key's target is in a dialog window, which keeps its keys.
    virtual bool inDialogWindow(QObject *target) const = 0;
    // A small window with the text, centred over the frame and painted at
    // once, while a long step runs; an empty text takes it away.
    virtual void showWaitNotice(const QString &text) { Q_UNUSED(text); }
};
