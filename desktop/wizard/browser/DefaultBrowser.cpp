/*
 * Reads and changes which MIME types open with the desktop program by default, and keeps its
 * .desktop entry in step with them. The start-up offer reads the current state as type bits, asks,
 * and passes the answer on as a set of bits to register and a mask of bits to touch. Those bits
 * become MIME lists that go into the user's defaults first; the entry is then built by reading
 * those defaults back, so that order must stay.
 */
#include "desktop/wizard/browser/DefaultBrowser.h"

#include "desktop/objects/DesktopCoreLogging.h"
#include "platform/registry/Profile.h"
#include "platform/shell/XdgAssociations.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/StartWizard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kAskEntry = QStringLiteral("Ask Make Default Browser");

// The order in which the types are written.
constexpr unsigned kOrder[] = { DefaultBrowser::kHtmlFile, DefaultBrowser::kMhtmlFile, DefaultBrowser::kHttp,
    DefaultBrowser::kHttps, DefaultBrowser::kInternetShortcut };

} // namespace

// The profile is held by reference, so it must outlive this object.
DefaultBrowser::DefaultBrowser(pf::Profile &profile, QString programPath)
    : m_profile(profile)
    , m_programPath(std::move(programPath))
{
}

QString DefaultBrowser::desktopFileId()
{
    return QStringLiteral("velunor-desktop.desktop");
}

QString DefaultBrowser::desktopFilePath()
{
    return pf::shell::xdg::desktopEntryPath(desktopFileId());
}

QString DefaultBrowser::fileTypesPackage()
{
    return QStringLiteral("velunor-desktop");
}

QStringList DefaultBrowser::fileTypeMimes()
{
    return { QStringLiteral("application/x-velunor-desktop"),
        QStringLiteral("application/x-velunor-desktop-export") };
}

// Takes exactly one type bit: kFtp or a combination such as 0x3 falls to the default and gives an
// empty list.
QStringList DefaultBrowser::mimeTypesOf(unsigned typeBit)
{
    switch (typeBit) {
    case kHtmlFile:
        return { QStringLiteral("text/html"), QStringLiteral("application/xhtml+xml") };
    case kMhtmlFile:
        return { QStringLiteral("multipart/related"), QStringLiteral("application/x-mimearchive") };
    case kHttp:
        return { QStringLiteral("x-scheme-handler/http") };
    case kHttps:
        return { QStringLiteral("x-scheme-handler/https") };
    case kInternetShortcut:
        return { QStringLiteral("application/x-mswinurl") };
    default:
        return {};
    }
}

unsigned DefaultBrowser::GetDefaultBrowserState(unsigned bits) const
{
    unsigned state = 0;
    // A setting that was never written reads as 1, so the question is asked until someone turns it
    // off.
    if ((bits & kAskBit) && m_profile.GetProfileInt(kSettings, kAskEntry, 1) != 0)
        state |= kAskBit;
    for (const unsigned type : kOrder) {
        if (!(bits & type))
            continue;
        // A type counts only when all its MIME types are ours: with text/html ours and
        // application/xhtml+xml another program's, bit 0x1 stays clear.
        bool all = true;
        for (const QString &mime : mimeTypesOf(type))
            all = all && pf::shell::xdg::defaultApplication(mime) == desktopFileId();
        if (all)
            state |= type;
    }
    // kOrder has no ftp, yet kAllTypes includes its bit; without this the state could never equal
    // kAllTypes and the offer would come back at every start.
    if (bits & kFtp)
        state |= kFtp;
    return state;
}

bool DefaultBrowser::SetDefaultBrowser(unsigned registerSet, unsigned touch, const QString &programPath)
{
    if (touch == 0)
        return false;
    bool ok = true;
    // kAskBit is bit 28, hence the shift. A failed write is remembered in ok but does not keep the
    // types from being updated.
    if ((touch & kAskBit) && touch != ~0u)
        ok = m_profile.WriteProfileInt(kSettings, kAskEntry, (registerSet >> 28) & 1);
    QString path = programPath.isEmpty() ? m_programPath : programPath;
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    QStringList add;
    QStringList remove;
    // With touch 0x5 and registerSet 0x1, the two HTML types go to add and x-scheme-handler/http
    // to remove.
    for (const unsigned type : kOrder) {
        if (!(touch & type))
            continue;
        (registerSet & type ? add : remove) += mimeTypesOf(type);
    }
    // updateTypes stands first so that it runs even when ok is already false. It also runs with
    // both lists empty, which still refreshes the entry.
    return updateTypes(add, remove, path) && ok;
}

bool DefaultBrowser::AskDefaultBrowser(const Question &question)
{
    const unsigned state = GetDefaultBrowserState(kAllTypes | kAskBit);
    if (!(state & kAskBit) || (state & kAllTypes) == kAllTypes)
        return false;
    bool always = true;
    const int answer = question(&always);
    const unsigned registerSet = kAllTypes | (always ? kAskBit : 0);
    // Yes touches only the missing types: state 0x10000013 gives 0x2C plus kAskBit. No touches the
    // ask setting alone, so the type bits in registerSet have no effect there.
    if (answer == kYes)
        SetDefaultBrowser(registerSet, (kAllTypes & ~state) | kAskBit);
    else if (answer == kNo)
        SetDefaultBrowser(registerSet, kAskBit);
    return true;
}

bool DefaultBrowser::WriteDesktopEntry(const QString &programPath)
{
    // The entry offers only the browser types it is the default of: readers
    // that fall back to the MimeType lists would take it for the others too.
    // The desktop file types stay listed while their package is installed,
    // so unregistering the browser keeps the entry for them.
    const auto userDefaults = pf::shell::xdg::readMimeDefaults(pf::shell::xdg::userMimeAppsList());
    QStringList mimes;
    for (const unsigned type : kOrder) {
        for (const QString &mime : mimeTypesOf(type)) {
            // Only the first program in the user's own list counts, and one MIME type is enough,
            // unlike the state check. A type without a list yields an empty string and does not
            // match.
            if (userDefaults.value(mime).value(0) == desktopFileId())
                mimes.append(mime);
        }
    }
    // Taken before the file types are appended, so an entry that holds only those is not written
    // as a browser.
    const bool browser = !mimes.isEmpty();
    if (!browser && pf::shell::xdg::isInstalledProgramFolder(QFileInfo(programPath).absolutePath()))
        return pf::shell::xdg::writeDesktopEntry(desktopFileId(), {});
    // The file types count wherever their package is installed, the
    // system's data folders included.
    if (pf::shell::xdg::isMimePackageInstalled(fileTypesPackage()))
        mimes += fileTypeMimes();
    if (mimes.isEmpty())
        return pf::shell::xdg::writeDesktopEntry(desktopFileId(), {});
    return pf::shell::xdg::writeDesktopEntry(desktopFileId(), DesktopEntryText(programPath, mimes, browser));
}

QString DefaultBrowser::DesktopEntryText(const QString &programPath, const QStringList &mimes, bool browser)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Velunor Desktop\n");
    // The verb's menu text, without the Windows access-key mark.
    const QString verb = pf::loadString(IDS_SW_OPEN_WITH_VELUNOR_DESKTOP).remove(QLatin1Char('&'));
    if (!verb.isEmpty())
        text += QStringLiteral("GenericName=") + verb + QLatin1Char('\n');
    text += QStringLiteral("Icon=velunor-desktop\n");
    // Web addresses come as URLs, desktop files as paths.
    text += QStringLiteral("Exec=") + pf::shell::xdg::execArgument(programPath)
        + (browser ? QStringLiteral(" %u\n") : QStringLiteral(" %f\n"));
    text += browser ? QStringLiteral("Categories=Network;WebBrowser;\n")
                    : QStringLiteral("Categories=Office;\n");
    text += QStringLiteral("MimeType=") + mimes.join(QLatin1Char(';')) + QStringLiteral(";\n");
    return text;
}

bool DefaultBrowser::updateTypes(
    const QStringList &add, const QStringList &remove, const QString &programPath)
{
    // Must precede WriteDesktopEntry, which reads this list. The result is kept aside so the entry
    // is written even when the update failed.
    const bool listed = pf::shell::xdg::updateUserDefaults(add, remove, desktopFileId());
    return WriteDesktopEntry(programPath) && listed;
}
