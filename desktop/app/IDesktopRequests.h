#pragma once
// What requests of other processes do in the desktop beyond opening desktop
// files. The program's document implements it when it can; without it such
// requests are logged and dropped.

#include <QString>

class QWidget;

class IDesktopRequests
{
public:
    virtual ~IDesktopRequests() = default;
    // A path or address from the command line: mode 2 for what start-up
    // left, `external` for one handed over by another instance.
    virtual void OpenRequestedPath(const QString &path, bool external) = 0;
    virtual void ImportExchangeFile(const QString &path) = 0;
    // A page for the active panel's current page, at the default position.
    virtual void AddLink(const QString &address, const QString &title, const QString &script,
        const QString &extraText, bool openProperties)
        = 0;
    // A page for the links library's add-item dialog.
    virtual void AddLinksItem(
        int kind, const QString &title, const QString &address, const QString &pageAddress, QWidget *owner)
        = 0;
};
