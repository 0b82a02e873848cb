#pragma once
// The desktop program's place in the user's Linux desktop: its two file
// types (".zrd" application/x-velunor-desktop, ".zrx"
// application/x-velunor-desktop-export) as a shared-mime-info package in
// $XDG_DATA_HOME/mime/packages, listed in "velunor-desktop.desktop" (whose
// Exec line quotes the program path by the Desktop Entry rules) and made its
// default in the user's mimeapps.list. A run that finds all of it in place
// writes nothing. In portable mode the exit removes what this run wrote. A
// program in an installed prefix writes only the user's defaults: its
// package installed the entry and the MIME package.
//
// Threading: the UI thread. Errors: logged; the start goes on.

#include "platform/shell/XdgAssociations.h"

#include <QList>
#include <QString>

class CSystemIntegration
{
public:
    // `programPath`: the program the entry starts; empty is this process.
    explicit CSystemIntegration(QString programPath = {});

    // True when the types are registered now; *wrote says whether this run
    // changed anything.
    bool RegisterFileTypes(bool *wrote = nullptr);
    // Takes the package, our defaults and (unless the browser still uses
    // it) the entry away again.
    bool UnregisterFileTypes();
    bool fileTypesRegisteredThisRun() const { return m_registeredThisRun; }

    // The two types as the MIME package declares them.
    static QList<pf::shell::xdg::MimeTypeInfo> FileTypes();

private:
    QString m_programPath;
    bool m_registeredThisRun = false;
    bool m_seen = false;
    bool m_listExisted = false;
    bool m_mimeExisted = false;
    bool m_appsExisted = false;
};
