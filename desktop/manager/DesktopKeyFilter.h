#pragma once
// The application's event filter ahead of every focus widget: key presses,
// shortcut overrides and context-menu requests go to the Desktop Manager's
// PreTranslateMessage first, so Ctrl+Tab beats Qt's focus chain.
//
// Ownership: the program installs it on the application and keeps it while
// the Desktop Manager lives. Threading: the main thread only.

#include <QObject>
#include <QPointer>

class CZRO_DesktopManager;

class CDesktopKeyFilter : public QObject
{
public:
    explicit CDesktopKeyFilter(CZRO_DesktopManager *manager, QObject *parent = nullptr)
        : QObject(parent)
        , m_manager(manager)
    {
    }
    void detach() { m_manager = nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CZRO_DesktopManager *m_manager;
};
