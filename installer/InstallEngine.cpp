/*
 * Copies the portable desktop onto a drive, updates or removes it there, and keeps the drive's
 * start file and the desktop shortcut in step. The wizard fills the public members, then a run
 * hands installWorker or modifyWorker to run(), which executes it on a second thread while the
 * caller's event loop keeps turning. The steps share m_progress, m_nPosition and m_nRangeHigh, and
 * of the state used by both threads only m_nRunStatus is atomic, so the choices must not change
 * during a run. File work goes through copyEntry and CopyTree, which hand back an errno or an
 * error text; the engine's methods turn these into log lines and a bool.
 */
#include "installer/InstallEngine.h"

#include "desktop/helpers/PathHelpers.h"
#include "installer/InstallerLogging.h"
#include "installer/SharedLibraries.h"
#include "platform/core/SystemError.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/registry/IniFile.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/RDInst.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using pf::loadString;

namespace {

// These names are the layout on the drive: HasInstallation, the copy steps, DeleteInstallation and
// the ExePath in the start file all build on them. Changing one means drives installed earlier are
// no longer recognised or fully removed.
const QString kProgramFolder = QStringLiteral("Velunor Desktop");
const QString kDataFolder = QStringLiteral("Velunor Data");
const QString kTutorialFolder = QStringLiteral("Tutorial");
const QString kStartFile = QStringLiteral("Start.ini");

// Puts a into each "%s" of the string; a "%s" inside a itself is not expanded again.
QString fill(int id, const QString &a)
{
    return loadString(id).replace(QStringLiteral("%s"), a);
}

// Fills the first "%s" with a and the next one with b; a text with fewer placeholders just drops
// the rest.
QString fill(int id, const QString &a, const QString &b)
{
    QString text = loadString(id);
    const qsizetype first = text.indexOf(QLatin1String("%s"));
    if (first >= 0) {
        text.replace(first, 2, a);
        // The search resumes behind the inserted text, so a file name that contains "%s" is not
        // taken for the second placeholder. With "Copy %s: %s" and a = "x%s", first is 5 and the
        // search goes on at 8, past the inserted "%s".
        const qsizetype second = text.indexOf(QLatin1String("%s"), first + a.size());
        if (second >= 0)
            text.replace(second, 2, b);
    }
    return text;
}

QString errorText(int err)
{
    // The errno goes through its Win32 counterpart to reach the platform's own message; strerror
    // serves only where that gives no text.
    QString text = pf::systemErrorText(pf::win32FromErrno(err));
    if (text.isEmpty())
        text = QString::fromLocal8Bit(std::strerror(err));
    return text.trimmed();
}

bool isFolder(const QString &path)
{
    const QFileInfo info(path);
    // isDir() follows links, so a link to a folder must be ruled out apart. The recursive
    // functions rely on this to stay inside the tree they were given.
    return info.isDir() && !info.isSymLink();
}

// Makes one level only: the parent must exist, which is why CopyDataFiles makes the program folder
// before the data folder. A folder already there counts as success, and *err is written only on
// failure.
bool makeFolder(const QString &path, int *err)
{
    if (isFolder(path))
        return true;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    *err = errno;
    return false;
}

// The entries of a folder, without "." and "..", links not followed.
QFileInfoList listFolder(const QString &folder)
{
    QDir dir(folder);
    // Hidden brings in dot files and System brings in dangling links and special files. If
    // DeleteTree did not see them, its final rmdir would fail on a folder that is not empty.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name);
    return dir.entryInfoList();
}

// Copies one file, or re-creates one link, onto target. A file already
// there is written beside it and renamed over it, so a read-only one in the
// way is replaced and a failure leaves the old one.
int copyEntry(const QString &source, const QString &target)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    struct stat st
    {
    };
    // lstat describes the link itself; stat would describe what it names, and the link branch
    // below would never be taken.
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        char buffer[4096];
        const ssize_t n = ::readlink(from.constData(), buffer, sizeof buffer - 1);
        if (n < 0)
            return errno;
        // readlink writes no terminating zero, hence the one byte held back from the buffer size
        // above. The unlink that follows may fail because nothing is there; it is needed since
        // symlink refuses an existing name.
        buffer[n] = 0;
        ::unlink(to.constData());
        return ::symlink(buffer, to.constData()) == 0 ? 0 : errno;
    }
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // A new file is written under its own name (one the run made, so a
    // failure may remove it); an existing one is replaced by a rename.
    QByteArray name = to;
    // O_EXCL makes the open fail with EEXIST for any existing name, even a dangling link, so
    // nothing is written through a link or into an old file. Mode 0600 keeps the half-written file
    // private until fchmod sets the real mode.
    int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool replacing = fd < 0 && errno == EEXIST;
    if (replacing) {
        // The temporary file sits in the target's own folder because rename works only within one
        // file system. mkostemp replaces the six X characters in place, so name then holds the
        // real path for the rename or the unlink.
        name = QFile::encodeName(target + QStringLiteral(".rdinst-XXXXXX"));
        fd = ::mkostemp(name.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        // errno is saved first, as close may overwrite it. Nothing was created at this point, so
        // there is nothing to unlink.
        const int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    // The kernel copies between the files; plain reads and writes where it
    // cannot (another file system type, an old kernel).
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            // Null offsets make the call use and advance both descriptors' own positions. A copy
            // that falls back to read and write halfway therefore goes on where the kernel
            // stopped. One call may copy less than asked, so the loop runs until it returns 0.
            const ssize_t n = ::copy_file_range(in, nullptr, fd, nullptr, 1 << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            // These four codes mean the kernel cannot copy between this pair of files, which plain
            // reads and writes still may. Another code, such as ENOSPC, is a real failure and ends
            // the copy.
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                err = errno;
                break;
            }
            kernelCopy = false;
        }
        char buffer[1 << 16];
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (n == 0)
            break;
        // write may take only part of the buffer: of 65536 bytes it may accept 4096, and the next
        // pass continues at buffer + 4096. The break on an error leaves only this inner loop, so
        // err is tested again after it.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(fd, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                err = errno;
                break;
            }
            done += w;
        }
        if (err)
            break;
    }
    ::close(in);
    // Set through the descriptor, the mode is not cut by the umask, and a read-only source does
    // not hinder the writing already done. The result is not checked: a file system without such
    // modes does not fail the copy.
    if (!err)
        ::fchmod(fd, st.st_mode & 07777);
    // Some file systems report a failed write only at close, so its result counts. An earlier
    // error is kept because it is the cause.
    if (::close(fd) != 0 && !err)
        err = errno;
    // The rename comes after a successful close, so the old file gives way only to a complete one.
    // It also replaces a link at the target rather than the file the link names.
    if (!err && replacing && ::rename(name.constData(), to.constData()) != 0)
        err = errno;
    // name is either the file made in this call or the temporary one, never the file that was
    // there before.
    if (err)
        ::unlink(name.constData());
    return err;
}

} // namespace

// The file lists drive more than the copying: CheckLocalFiles looks for the program and root
// files, and DeleteInstallation unlinks the root files by name. A deliverable added here is
// thereby also required at the source.
CInstallEngine::CInstallEngine()
    : m_strInstallerFolder(GetInstallerFolder())
    , m_desktopFolder([] { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); })
{
    // The deliverables the build makes; each is copied when it is there.
#if VR_BUILDS_VRAVIEWER
    m_programFiles << QStringLiteral("VrAViewer");
#endif
    m_programFiles << QStringLiteral("vrdesktop") << QStringLiteral("libVrArchive.so");
#if VR_BUILDS_VRAXINT
    m_programFiles << QStringLiteral("libVrAxInt.so") << QStringLiteral("vraxint");
#endif
#if VR_BUILDS_VRLINK
    m_programFiles << QStringLiteral("libVrLink.so");
#endif
#if VR_BUILDS_VRVIEW
    m_programFiles << QStringLiteral("libVrView.so");
#endif
    // The shared libraries the programs above load.
    for (const char *library : { VR_SHARED_LIBRARY_FILES })
        m_programFiles << QLatin1String(library);
#if VR_BUILDS_VRAXINT
    m_programFiles << QStringLiteral("VrDesktop.htm") << QStringLiteral("VrDesktopF.htm")
                   << QStringLiteral("VrDesktopP.htm") << QStringLiteral("VrLink.htm")
                   << QStringLiteral("VrLinkF.htm") << QStringLiteral("VrLinkP.htm")
                   << QStringLiteral("VrLinkRSS.htm") << QStringLiteral("VrLinkRSSCont.htm");
#endif
    // The tips of the day the program shows beside itself.
    m_programFiles << QStringLiteral("VDTips.tip");
    // The drive's launcher and its icon files ("CleanRD" has no Linux
    // meaning: nothing is left on the host to clean).
    m_rootFiles << QStringLiteral("Start") << QStringLiteral("Roamdesk.ico") << QStringLiteral("Autorun.inf");
    // Kept apart from the program files because they are optional: CheckLocalFiles does not ask
    // for them and a failed copy does not stop CopyProgramFiles.
    m_helpFiles << QStringLiteral("VDHelp.chm") << QStringLiteral("ZRHelp.chm");
}

QString GetInstallerFolder()
{
    // applicationDirPath needs an application object. An engine built before one exists takes the
    // current folder instead, and keeps it, since the constructor stores the result.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

bool HasInstallation(const QString &root)
{
    return isFolder(CombinePath(root, kProgramFolder));
}

int CountFiles(const QString &folder, bool recurse)
{
    int count = 0;
    for (const QFileInfo &e : listFolder(folder)) {
        // A link to a folder counts as one file, matching CopyTree, which copies it as a link.
        if (e.isDir() && !e.isSymLink()) {
            if (recurse)
                count += CountFiles(e.absoluteFilePath(), true);
        } else {
            ++count;
        }
    }
    return count;
}

// Works depth first and stops at the first failure, leaving what was copied so far. A missing
// source lists as empty, so the target folder is still made and the result is 0.
int CopyTree(const QString &source, const QString &target, bool recurse, const std::function<void()> &advance,
    QString *failedPath, QString *error)
{
    int err = 0;
    if (!makeFolder(target, &err)) {
        *failedPath = target;
        *error = errorText(err);
        return -1;
    }
    int count = 0;
    for (const QFileInfo &e : listFolder(source)) {
        const QString from = e.absoluteFilePath();
        const QString to = CombinePath(target, e.fileName());
        if (e.isDir() && !e.isSymLink()) {
            // Without recurse, subfolders are left out altogether; not even an empty folder is
            // made for them.
            if (!recurse)
                continue;
            const int n = CopyTree(from, to, recurse, advance, failedPath, error);
            // The inner call has already stored the path and the error text, so they are passed up
            // untouched.
            if (n < 0)
                return -1;
            count += n;
            continue;
        }
        // The web engine's index files are the host's, not the desktop's.
        if (e.fileName().compare(QLatin1String("index.dat"), Qt::CaseInsensitive) != 0) {
            if (const int e2 = copyEntry(from, to); e2 != 0) {
                *failedPath = from;
                *error = errorText(e2);
                return -1;
            }
        }
        // A skipped index.dat advances the bar and is counted too, because CountFiles, which sets
        // the bar's range, includes it.
        if (advance)
            advance();
        ++count;
    }
    return count;
}

// The result has to depend on its two arguments alone: RemoveDesktopShortcut builds the text anew
// and compares it byte for byte. After a change of format, shortcuts already written are no longer
// recognised.
QByteArray shellLinkText(const QString &target, const QString &description)
{
    // The Exec field's quoting rules: the path in double quotes, with '"',
    // '`', '$' and '\' escaped.
    QString quoted = target;
    // The backslash must come first; later it would also double the ones just added for the other
    // characters.
    for (const char c : { '\\', '"', '`', '$' })
        quoted.replace(QLatin1Char(c), QString(QLatin1Char('\\')) + QLatin1Char(c));
    // A second level of escaping, as the entry's string values use the backslash themselves. The
    // path a$b becomes a\$b in the loop above and a\\$b here; a single backslash in the path ends
    // up as four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + description
        + QStringLiteral("\nExec=\"") + quoted + QStringLiteral("\"\nTerminal=false\n");
    return text.toUtf8();
}

bool CreateShellLink(const QString &target, const QString &linkPath, const QString &description)
{
    pf::fs::ReplaceOptions options;
    options.mode = 0755; // launchers want an executable entry
    options.keepExistingMode = false;
    return pf::fs::replaceFile(linkPath, shellLinkText(target, description), options) == 0;
}

QString CInstallEngine::GetProgramFolder() const
{
    return CombinePath(m_strTargetRoot, kProgramFolder);
}

// Replaces the contents of list and returns its new size. Remote volumes are never offered; fixed
// and optical ones only when removableOnly is false.
int CInstallEngine::EnumDrives(QStringList &list, bool removableOnly) const
{
    list.clear();
    for (const pf::fs::Volume &v : m_volumes()) {
        switch (v.type) {
        case pf::fs::Volume::Type::Removable:
            list << v.root;
            break;
        case pf::fs::Volume::Type::Fixed:
        case pf::fs::Volume::Type::CdRom:
            if (!removableOnly)
                list << v.root;
            break;
        case pf::fs::Volume::Type::Remote:
            break;
        }
    }
    return int(list.size());
}

QString CInstallEngine::GetDriveDisplayName(const QString &root) const
{
    for (const pf::fs::Volume &v : m_volumes())
        if (v.root == root && !v.label.isEmpty())
            return QStringLiteral("%1 (%2)").arg(v.label, root);
    return root;
}

pf::fs::Volume::Type CInstallEngine::GetDriveType(const QString &root) const
{
    for (const pf::fs::Volume &v : m_volumes())
        if (v.root == root)
            return v.type;
    // The fallback matters to StartFileBytes: a root that is not a mount point counts as Fixed and
    // so gets the "-m" switch.
    return pf::fs::Volume::Type::Fixed;
}

// Adds to missing without clearing it and answers whether the whole list is empty. One list can
// thus collect the results of both checks, but a list that already has entries gives false even if
// every file here is present.
bool CInstallEngine::CheckLocalFiles(QStringList &missing) const
{
    for (qsizetype i = m_programFiles.size() - 1; i >= 0; --i)
        if (!QFileInfo::exists(CombinePath(m_strInstallerFolder, m_programFiles[i])))
            missing << m_programFiles[i];
    for (qsizetype i = m_rootFiles.size() - 1; i >= 0; --i)
        if (!QFileInfo::exists(CombinePath(m_strInstallerFolder, m_rootFiles[i])))
            missing << m_rootFiles[i];
    return missing.isEmpty();
}

bool CInstallEngine::CheckLocalDataFiles(QStringList &missing) const
{
    // Only the Templates folder and the default desktop file are required; other data files may be
    // absent.
    const QString data = CombinePath(m_strInstallerFolder, kDataFolder);
    if (!isFolder(CombinePath(data, QStringLiteral("Templates"))))
        missing << QStringLiteral("Templates/");
    if (!QFileInfo(CombinePath(data, QStringLiteral("Default_Desktop.zrd"))).isFile())
        missing << QStringLiteral("Default_Desktop.zrd");
    return missing.isEmpty();
}

void CInstallEngine::log(const QString &text)
{
    // Without a sink the text is dropped, so methods that report only through log, such as
    // WriteStartFile and DeleteTree, also work outside a run.
    if (m_progress)
        m_progress->appendLine(text);
}

void CInstallEngine::resetBar()
{
    m_nPosition = 0;
    if (m_progress)
        m_progress->setPosition(0);
}

void CInstallEngine::finishBar(bool done)
{
    // A full bar says the work is done; an empty one, that it is not.
    if (!done) {
        resetBar();
    } else if (m_progress) {
        m_progress->setRange(0, 1);
        m_progress->setPosition(1);
    }
}

void CInstallEngine::setRange(int count)
{
    // Positions start at 0, so three files give the range 0 to 2. An empty list gives 0 rather
    // than -1.
    m_nRangeHigh = qMax(0, count - 1);
    if (m_progress)
        m_progress->setRange(0, m_nRangeHigh);
}

void CInstallEngine::advance()
{
    ++m_nPosition;
    // A data tree of thousands of files moves the bar in 200 steps, so the
    // window's thread is not woken for every file.
    const int step = qMax(1, m_nRangeHigh / 200);
    // With 5000 files m_nRangeHigh is 4999 and step is 24, so the bar moves at 24, 48, 72 and so
    // on. The second test lets the last positions through, which need not be multiples of step.
    if (m_progress && (m_nPosition % step == 0 || m_nPosition >= m_nRangeHigh))
        m_progress->setPosition(m_nPosition);
}

// Turns copyEntry's errno into a text for the log. *error is written only on failure, so callers
// may reuse one string for many files.
bool CInstallEngine::copyOne(const QString &source, const QString &target, QString *error)
{
    const int err = copyEntry(source, target);
    if (err == 0)
        return true;
    const QFileInfo existing(target);
    *error = existing.exists() && !existing.isWritable() ? loadString(IDS_TARGET_READ_ONLY) : errorText(err);
    return false;
}

// Copies the program files, the help files and the root files in turn, with a fresh bar range for
// each group. A failed program or root file ends the step at once. It sets positions on the sink
// directly and so needs m_progress to be set, as it is during a run.
bool CInstallEngine::CopyProgramFiles(const QString &root)
{
    const QString folder = CombinePath(root, kProgramFolder);
    int err = 0;
    if (!makeFolder(folder, &err)) {
        logEmpty();
        log(fill(IDS_CREATE_FOLDER_FAILED, folder, errorText(err)));
        resetBar();
        return false;
    }
    QString error;
    setRange(int(m_programFiles.size()));
    for (int i = 0; i < m_programFiles.size(); ++i) {
        const QString &name = m_programFiles[i];
        if (!copyOne(CombinePath(m_strInstallerFolder, name), CombinePath(folder, name), &error)) {
            logEmpty();
            log(fill(IDS_COPY_FAILED, name, error));
            resetBar();
            return false;
        }
        m_progress->setPosition(m_nPosition = i);
    }
    setRange(int(m_helpFiles.size()));
    for (int i = 0; i < m_helpFiles.size(); ++i) {
        const QString &name = m_helpFiles[i];
        const QString source = CombinePath(m_strInstallerFolder, name);
        if (!copyOne(source, CombinePath(folder, name), &error)) {
            // A help file never fails the step.
            if (QFileInfo::exists(source)) {
                logEmpty();
                log(fill(IDS_COPY_FAILED, name, error));
            } else {
                // A help file that was not delivered gets its own message; one that is there but
                // could not be copied is logged as a copy failure above.
                log(fill(IDS_HELP_MISSING, name));
            }
            resetBar();
        }
        m_progress->setPosition(m_nPosition = i);
    }
    setRange(int(m_rootFiles.size()));
    for (int i = 0; i < m_rootFiles.size(); ++i) {
        const QString &name = m_rootFiles[i];
        const QString target = CombinePath(root, name);
        // Links are left out because stat and chmod follow them and would change the mode of a
        // file elsewhere.
        if (QFileInfo(target).isFile() && !QFileInfo(target).isSymLink()) {
            // Clear read-only: an icon file left read-only is replaced too.
            struct stat st
            {
            };
            if (::stat(QFile::encodeName(target).constData(), &st) == 0)
                ::chmod(QFile::encodeName(target).constData(), st.st_mode | S_IWUSR);
        }
        if (!copyOne(CombinePath(m_strInstallerFolder, name), target, &error)) {
            logEmpty();
            log(fill(IDS_COPY_FAILED, name, error));
            resetBar();
            return false;
        }
        // "Roamdesk.ico" and "Autorun.inf" would be hidden: no Linux meaning.
        m_progress->setPosition(m_nPosition = i);
    }
    return true;
}

// The data tree decides the result and the tutorial is an extra. Both end up inside the program
// folder, so deleting that one folder removes them as well.
bool CInstallEngine::CopyDataFiles(const QString &root)
{
    const QString source = CombinePath(m_strInstallerFolder, kDataFolder);
    const int n = CountFiles(source, true);
    // An empty data folder is treated like a missing one. The test stands before the first
    // makeFolder, so nothing is created on the drive in that case.
    if (!isFolder(source) || n == 0) {
        logEmpty();
        log(loadString(IDS_NO_SOURCE_DATA));
        resetBar();
        return false;
    }
    setRange(n);
    m_nPosition = 0;
    const QString program = CombinePath(root, kProgramFolder);
    const QString target = CombinePath(program, kDataFolder);
    int err = 0;
    if (!makeFolder(program, &err) || !makeFolder(target, &err)) {
        logEmpty();
        log(fill(IDS_CREATE_FOLDER_FAILED, target, errorText(err)));
        resetBar();
        return false;
    }
    QString failed, error;
    if (CopyTree(
            source, target, true, [this] { advance(); }, &failed, &error)
        < 0) {
        logEmpty();
        log(fill(IDS_COPY_FAILED, failed, error));
        resetBar();
        return false;
    }
    const QString tutorialSource = CombinePath(m_strInstallerFolder, kTutorialFolder);
    const QString tutorial = CombinePath(program, kTutorialFolder);
    if (!makeFolder(tutorial, &err)) {
        logEmpty();
        log(fill(IDS_CREATE_FOLDER_FAILED, tutorial, errorText(err)));
        resetBar();
    } else if (CopyTree(
                   tutorialSource, tutorial, true, [this] { advance(); }, &failed, &error)
        < 0) {
        logEmpty();
        log(fill(IDS_TUTORIAL_FAILED, error));
        // Takes away a partly copied tutorial, so the drive has either all of it or none.
        DeleteTree(tutorial);
    }
    // The tutorial never fails the step.
    return true;
}

QByteArray CInstallEngine::StartFileBytes() const
{
    // With the archive option on and a fixed drive the last line reads "Parameter = -a0 -m"; on a
    // removable drive with the option off nothing follows the equals sign.
    QStringList switches;
    if (m_bArchiveOption)
        switches << QStringLiteral("-a0");
    if (GetDriveType(m_strTargetRoot) != pf::fs::Volume::Type::Removable)
        switches << QStringLiteral("-m");
    // A blank between the switches: back to back, the desktop would read
    // "-a" with the argument "0-m" and lose both.
    const QString text = QStringLiteral("[Velunor Desktop]\r\nExePath = \"") + kProgramFolder
        + QStringLiteral("/vrdesktop\"\r\nChangedir = 1\r\nParameter = ") + switches.join(QLatin1Char(' '))
        + QStringLiteral("\r\n");
    return text.toUtf8();
}

bool CInstallEngine::WriteStartFile()
{
    const QString path = CombinePath(m_strTargetRoot, kStartFile);
    // Written whole beside the old one and renamed over it.
    const int err = pf::fs::replaceFile(path, StartFileBytes());
    if (err != 0) {
        logEmpty();
        log(fill(IDS_START_FILE_FAILED, errorText(err)));
        return false;
    }
    return true;
}

bool CInstallEngine::ReadStartFile(const QString &root)
{
    // Cleared before the first return, so a drive without a start file, or with an empty
    // Parameter, leaves the option off instead of keeping the choice from a drive read earlier.
    m_bArchiveOption = false;
    const QString path = CombinePath(root, kStartFile);
    if (!QFileInfo::exists(path))
        return false;
    const QString value = pf::IniFile(path)
                              .readString(QStringLiteral("Velunor Desktop"), QStringLiteral("Parameter"))
                              .left(260);
    if (value.isEmpty())
        return false;
    const QString lower = value.toLower();
    // Either form counts as switched on, in upper or lower case, although StartFileBytes writes
    // only "-a0".
    m_bArchiveOption = lower.contains(QLatin1String("-a0")) || lower.contains(QLatin1String("-a1"));
    return true;
}

// Empties the folder depth first, then removes it, and stops at the first failure. A path that is
// missing or is not a real folder counts as done. The level where the failure happens logs it; the
// levels above only pass false on.
bool CInstallEngine::DeleteTree(const QString &path)
{
    if (!isFolder(path))
        return true;
    bool ok = true;
    int err = 0;
    for (const QFileInfo &e : listFolder(path)) {
        const QByteArray name = QFile::encodeName(e.absoluteFilePath());
        if (e.isDir() && !e.isSymLink()) {
            if (!DeleteTree(e.absoluteFilePath()))
                return false; // its own failure is logged already
            continue;
        }
        // A link goes as a link; what it names stays.
        if (::unlink(name.constData()) != 0) {
            err = errno;
            ok = false;
            break;
        }
        advance();
    }
    // rmdir takes only an empty folder, so it runs only if every entry went.
    if (ok && ::rmdir(QFile::encodeName(path).constData()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        logEmpty();
        log(fill(IDS_REMOVE_FAILED, errorText(err)));
        logEmpty();
    }
    return ok;
}

bool CInstallEngine::DeleteInstallation(const QString &root)
{
    const QString folder = CombinePath(root, kProgramFolder);
    if (!isFolder(folder)) {
        log(loadString(IDS_NO_INSTALLATION_TO_REMOVE));
        return false;
    }
    if (m_progress) {
        m_progress->setAction(loadString(IDS_STEP_DELETE));
        m_progress->setRange(0, CountFiles(folder, true));
    }
    m_nPosition = 0;
    bool ok = DeleteTree(folder);
    // Begins only if the program folder went completely, and stops at the first root file that
    // cannot be unlinked, one that is already gone included.
    for (const QString &name : std::as_const(m_rootFiles)) {
        if (!ok)
            break;
        const QString file = CombinePath(root, name);
        ok = ::unlink(QFile::encodeName(file).constData()) == 0;
    }
    // The start file goes whatever happened before; the removal only counts
    // as done when everything went.
    const bool startFileRemoved = ::unlink(QFile::encodeName(CombinePath(root, kStartFile)).constData()) == 0;
    // Both values are worked out beforehand: with the unlink written behind "ok &&", a failure
    // above would skip it and leave the start file.
    const bool result = ok && startFileRemoved;
    if (m_progress) {
        m_progress->setAction(QString());
        m_progress->appendLine(loadString(IDS_STEP_DELETE));
        m_progress->append(loadString(result ? IDS_STEP_OK : IDS_STEP_FAILED));
        m_progress->appendLine(QString());
    }
    return result;
}

bool CInstallEngine::CreateDesktopShortcut()
{
    const QString desktop = m_desktopFolder ? m_desktopFolder() : QString();
    if (desktop.isEmpty())
        return false;
    // Makes the desktop folder, with any missing parents, before the entry is written into it.
    QDir().mkpath(desktop);
    CreateShellLink(CombinePath(m_strTargetRoot, QStringLiteral("Start")),
        CombinePath(desktop, loadString(IDS_SHORTCUT_NAME)), loadString(IDS_SHORTCUT_DESCRIPTION));
    return true;
}

void CInstallEngine::RemoveDesktopShortcut(const QString &root)
{
    // Only the shortcut that starts this drive's Start: one made for another
    // drive under the same name stays.
    const QString desktop = m_desktopFolder ? m_desktopFolder() : QString();
    if (desktop.isEmpty())
        return;
    const QString link = CombinePath(desktop, loadString(IDS_SHORTCUT_NAME));
    QFile file(link);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = file.readAll();
    file.close();
    // The whole text must match, so an entry edited by the user stays, as does one with another
    // target path.
    if (text
        == shellLinkText(CombinePath(root, QStringLiteral("Start")), loadString(IDS_SHORTCUT_DESCRIPTION)))
        QFile::remove(link);
}

// Runs one worker to its end and returns its status. m_progress stays set afterwards because
// RunInstall and RunModify still have a message to send; they clear it.
int CInstallEngine::run(IInstallProgress &progress, void (CInstallEngine::*worker)())
{
    m_progress = &progress;
    // Set before the thread starts, so runStatus() gives kRunning until the worker stores its
    // result, and an old result is not seen.
    m_nRunStatus = kRunning;
    QEventLoop loop;
    QObject context;
    std::thread thread([&] {
        (this->*worker)();
        // The quit is queued to context, which lives on the calling thread. A worker that finishes
        // before exec() begins is therefore not missed: the call waits in the queue, whereas a
        // direct quit() on a loop not yet running would be lost and exec() would never return.
        QMetaObject::invokeMethod(
            &context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    loop.exec();
    // The thread refers to loop and context on this stack, so it must have ended before they go.
    // After the join the status is final and can be copied.
    thread.join();
    m_nLastRunStatus = m_nRunStatus.load();
    if (m_nLastRunStatus == 0) {
        progress.appendLine(QString());
        progress.appendLine(loadString(IDS_REMOVE_FAILURE_REASON));
    }
    return m_nLastRunStatus;
}

int CInstallEngine::RunInstall(IInstallProgress &progress)
{
    const int status = run(progress, &CInstallEngine::installWorker);
    progress.setMessage(loadString(status == 0 ? IDS_INSTALL_FAILED : IDS_INSTALL_SUCCESS));
    m_progress = nullptr;
    return status;
}

int CInstallEngine::RunModify(IInstallProgress &progress)
{
    const int status = run(progress, &CInstallEngine::modifyWorker);
    progress.setMessage(loadString(m_nAction == Delete && status != 0 ? IDS_DELETE_DONE : IDS_MODIFY_DONE));
    m_progress = nullptr;
    return status;
}

// A failure of the program files ends the run at once. A failure of the data files does not: the
// start file is still written, and the two results are joined at the end.
void CInstallEngine::installWorker()
{
    m_progress->clearLog();
    m_progress->setAction(loadString(IDS_STEP_PROGRAM_FILES));
    if (!CopyProgramFiles(m_strTargetRoot)) {
        m_nRunStatus = 0;
        return;
    }
    log(loadString(IDS_STEP_PROGRAM_FILES));
    m_progress->append(loadString(IDS_STEP_OK));

    m_progress->setAction(loadString(IDS_STEP_DATA_FILES));
    resetBar();
    const bool data = CopyDataFiles(m_strTargetRoot);
    log(loadString(IDS_STEP_DATA_FILES));
    m_progress->append(loadString(data ? IDS_STEP_OK : IDS_STEP_FAILED));
    if (!data)
        logEmpty();

    m_progress->setAction(loadString(IDS_STEP_START_FILES));
    const bool start = WriteStartFile();
    log(loadString(IDS_STEP_START_FILES));
    m_progress->append(loadString(start ? IDS_STEP_OK : IDS_STEP_FAILED));

    m_progress->setAction(QString());
    // A failed data step fails the run: the drive would start without its
    // desktop.
    finishBar(data && start);
    // Stored last, after the final report to the sink. A 0 makes run() add the lines on the reason
    // for the failure.
    m_nRunStatus = data && start ? 1 : 0;
}

void CInstallEngine::modifyWorker()
{
    m_progress->clearLog();
    // Starts as failed, so an action or update scope that matches no branch below ends with 0.
    int status = 0;
    switch (m_nAction) {
    case Update:
        if (m_nUpdateScope == ProgramFiles || m_nUpdateScope == ProgramAndDataFiles) {
            m_progress->setAction(loadString(IDS_STEP_PROGRAM_FILES));
            if (!CopyProgramFiles(m_strTargetRoot)) {
                m_nRunStatus = 0;
                return;
            }
            log(loadString(IDS_STEP_PROGRAM_FILES));
            m_progress->append(loadString(IDS_STEP_OK));
            status = 1;
        }
        if (m_nUpdateScope == DataFiles || m_nUpdateScope == ProgramAndDataFiles) {
            m_progress->setAction(loadString(IDS_STEP_DATA_FILES));
            const bool ok = CopyDataFiles(m_strTargetRoot);
            if (ok) {
                log(loadString(IDS_STEP_DATA_FILES));
                m_progress->append(loadString(IDS_STEP_OK));
            }
            // When both scopes are chosen, this replaces the 1 set by the program files: a failed
            // data copy makes the whole update 0.
            status = ok ? 1 : 0;
        }
        break;
    case Delete:
        status = DeleteInstallation(m_strTargetRoot) ? 1 : 0;
        // A shortcut to the Start just deleted would start nothing.
        if (status)
            RemoveDesktopShortcut(m_strTargetRoot);
        break;
    case ChangeStartParameters: {
        m_progress->setAction(loadString(IDS_STEP_START_FILES));
        const bool ok = WriteStartFile();
        log(loadString(IDS_STEP_START_FILES));
        m_progress->append(loadString(ok ? IDS_STEP_OK : IDS_STEP_FAILED));
        status = ok ? 1 : 0;
        break;
    }
    default:
        break;
    }
    m_progress->setAction(QString());
    finishBar(status != 0);
    m_nRunStatus = status;
}
