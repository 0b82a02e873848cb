#pragma once
// The desktop program as the program that opens web pages.
//
// Each Windows shell type becomes the XDG MIME types that stand for it; being
// registered for a type means that "velunor-desktop.desktop" (written under
// $XDG_DATA_HOME/applications) is the default application of every MIME type
// of it, as `xdg-mime query default` reports:
//   0x1  htmlfile          text/html, application/xhtml+xml
//   0x2  mhtmlfile         multipart/related, application/x-mimearchive
//   0x4  http              x-scheme-handler/http
//   0x8  https             x-scheme-handler/https
//   0x10 ftp               never handled: always reported as registered
//   0x20 InternetShortcut  application/x-mswinurl
//   0x10000000             the setting "Settings"\"Ask Make Default Browser"
//
// The associations live in the user's mimeapps.list ($XDG_CONFIG_HOME), the
// file every XDG desktop and xdg-mime read: registering puts us first for a
// MIME type, unregistering removes only our own entries, so another
// program's choice is never undone. The state is read by the XDG rules (the
// desktop's own list before the common one, config before data folders, the
// first installed entry wins). Windows' second, machine-wide pass has no
// meaning for a user's XDG folders and is not made.
//
// Errors: a failed step is logged and makes SetDefaultBrowser answer false.
// Threads: the UI thread.

#include <QString>
#include <QStringList>

#include <functional>

namespace pf {
class Profile;
}

class DefaultBrowser
{
public:
    static constexpr unsigned kHtmlFile = 0x1;
    static constexpr unsigned kMhtmlFile = 0x2;
    static constexpr unsigned kHttp = 0x4;
    static constexpr unsigned kHttps = 0x8;
    static constexpr unsigned kFtp = 0x10;
    static constexpr unsigned kInternetShortcut = 0x20;
    static constexpr unsigned kAllTypes = 0x3F;
    static constexpr unsigned kAskBit = 0x10000000;

    // The dialog's answers (CDlgDefaultBrowser): 1 Yes, 7 No, anything else
    // is a close that changes nothing.
    static constexpr int kYes = 1;
    static constexpr int kNo = 7;
    // Shows the question; *alwaysCheck is the check box, ticked on entry and
    // read back after.
    using Question = std::function<int(bool *alwaysCheck)>;

    // `profile`: the program's profile (its key depends on portable mode).
    // `programPath`: the program to register; empty is this process's own.
    explicit DefaultBrowser(pf::Profile &profile, QString programPath = {});

    // The bits of `bits` that hold.
    unsigned GetDefaultBrowserState(unsigned bits) const;
    // Registers the types of `touch` that are in `registerSet` and unregisters
    // the other types of `touch`; with kAskBit in `touch` (and `touch` not all
    // ones) writes the ask setting as that bit of `registerSet`. False when
    // `touch` is empty or a step failed.
    bool SetDefaultBrowser(unsigned registerSet, unsigned touch, const QString &programPath = {});
    // The start-up offer: asks when the setting is on and a type is missing.
    // Answers true when the question was shown.
    bool AskDefaultBrowser(const Question &question);

    // The name of our .desktop file and where it is written.
    static QString desktopFileId();
    static QString desktopFilePath();
    // The MIME types of one type bit.
    static QStringList mimeTypesOf(unsigned typeBit);
    // The desktop file types (".zrd", ".zrx") share the entry: their MIME
    // package and types.
    static QString fileTypesPackage();
    static QStringList fileTypeMimes();
    // Writes the entry for what it is the default of now (the browser types
    // in the user's list, the file types while their package is there);
    // removes it when that is nothing. A program run from an installed
    // prefix writes the user's entry only while it is a browser default (the
    // entry then hides the installed one of the same id), else removes it.
    static bool WriteDesktopEntry(const QString &programPath);
    // The entry's text for those types; `browser` when they hold web types.
    static QString DesktopEntryText(const QString &programPath, const QStringList &mimes, bool browser);

private:
    bool updateTypes(const QStringList &add, const QStringList &remove, const QString &programPath);

    pf::Profile &m_profile;
    QString m_programPath;
};
