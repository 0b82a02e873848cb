#pragma once
// The system check before the main window is built: the running system's
// name (the distribution), the Qt and Qt WebEngine versions against the 6.4
// the program needs, and whether the sibling classes the desktop creates at
// once can be created: the previewer of VrView (its library must also export
// GetPreviewerInstance) and the links namespace folder of VrLink. The archive
// folder class is shown but decides nothing.
//
// A required sibling library that is missing from the program folder, or
// that is there but cannot give its class, fails the check and the start.
//
// Threading: the UI thread (libraries are loaded). Never throws.

#include "platform/core/Guid.h"

#include "desktop/panels/Previewer.h"

#include <QString>
#include <QStringList>

class QWidget;

// The previewer class of VrView (the panels' previewer object).
inline constexpr pf::Guid CLSID_Previewer = CLSID_PreviewerObject;

class CSystemCheck
{
public:
    // Availability of one sibling class.
    enum class State { Available, NotInstalled, Failed };
    struct Extension
    {
        QString name;
        QString library;
        pf::Guid clsid;
        pf::Guid iid;
        bool required = true;
        State state = State::NotInstalled;
    };
    struct Library
    {
        QString name;
        QString version;
        QString required;
        bool sufficient = true;
    };

    CSystemCheck();

    // Fills the fields; true when everything required is there.
    bool Run();
    // Run, then the dialog when showAlways, or on failure when showOnFailure.
    bool Run(bool showAlways, bool showOnFailure, QWidget *owner);

    QString m_strSystem;
    QString m_strBrowser;
    QList<Library> m_libraries;
    QList<Extension> m_extensions;
    bool m_bResult = false;
};

// The class can be created, asked for the interface and released. For the
// previewer interface the library must also load and export
// GetPreviewerInstance. A library file that is absent gives NotInstalled.
CSystemCheck::State IsComObjectAvailable(const QString &library, const pf::Guid &clsid, const pf::Guid &iid);

// The start-up calls (false, true); the About dialog (true, true).
bool RunSystemCheck(bool showAlways, bool showOnFailure, QWidget *owner = nullptr);
