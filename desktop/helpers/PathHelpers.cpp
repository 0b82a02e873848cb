/*
 * Joins, cuts and tests paths as plain text, and makes or copies folders on disk. The text
 * functions do not look at the disk, so their answers say nothing about whether a path exists.
 * GetUserDataFolder and ShellCopyMerge build their paths with these text functions and leave the
 * folder lookup and the copying of bytes to the platform layer.
 */
#include "desktop/helpers/PathHelpers.h"

#include "platform/shell/ShellTypes.h"
#include "platform/shell/SpecialFolders.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <vector>

// "/a/" with "/b" gives "/a/b". Only one leading slash is dropped from the name, and an empty
// folder with "b" gives "/b", an absolute path.
QString CombinePath(const QString &folder, const QString &name)
{
    QString n = name.startsWith(QLatin1Char('/')) ? name.mid(1) : name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + n;
    return folder + QLatin1Char('/') + n;
}

void NormalizePath(QString &path, bool removeTrailing)
{
    if (path.isEmpty())
        return;
    QString out;
    out.reserve(path.size());
    for (QChar c : path)
        if (!(c == QLatin1Char('/') && out.endsWith(QLatin1Char('/'))))
            out.append(c);
    if (removeTrailing && out.size() > 1 && out.endsWith(QLatin1Char('/')))
        out.chop(1);
    path = out;
}

bool PathRemoveLastComponent(QString &path)
{
    if (path.isEmpty() || path == QLatin1String("/"))
        return false;
    QString p = path;
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        path.clear();
        return true;
    }
    if (slash == 0) {
        path = QStringLiteral("/");
        return true;
    }
    path = p.left(slash);
    return true;
}

bool IsPathUnder(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // Equality is tested first, so a path that starts with the folder is longer than it and at()
    // stays in range. The folder must come without a trailing slash: "/a/" does not match "/a/b",
    // since the character after the prefix is "b".
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'));
}

bool IsAbsolutePath(const QString &path)
{
    return path.startsWith(QLatin1Char('/'));
}

bool IsValidFolderPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    QStringView part(path);
    if (part.startsWith(QLatin1Char('/')))
        part = part.mid(1);
    else if (part.startsWith(QLatin1String("../")))
        part = part.mid(3);
    else if (part.startsWith(QLatin1String("./")))
        part = part.mid(2);
    if (part.endsWith(QLatin1Char('/')))
        part.chop(1);
    // Both "/" and "./" leave nothing here; of these only the root is accepted.
    if (part.isEmpty())
        return path.startsWith(QLatin1Char('/'));
    for (QStringView c : part.split(QLatin1Char('/')))
        if (c.isEmpty() || c == QLatin1String(".") || c == QLatin1String(".."))
            return false;
    return true;
}

bool IsInStringList(const QStringList &list, const QString &text)
{
    for (const QString &s : list)
        if (s.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool PathHasExtension(const QString &path, const QStringList &extensions)
{
    // Only the last component is searched, so the dot in "a.b/c" is no extension. The compared
    // text includes the dot, so the list needs entries such as ".txt"; "x.tar.gz" yields ".gz".
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    return IsInStringList(extensions, name.mid(dot));
}

bool IsAllWildcards(const QString &text)
{
    // An empty text passes, which lets WildcardMatch accept a "*" at the pattern's end at once.
    for (QChar c : text)
        if (c != QLatin1Char('*') && c != QLatin1Char('?'))
            return false;
    return true;
}

bool WildcardMatch(const QString &pattern, const QString &text)
{
    // The recursive rule, remembered per (pattern, text) position so that
    // patterns full of "*" stay polynomial.
    const qsizetype np = pattern.size(), nt = text.size();
    std::vector<signed char> memo(size_t((np + 1) * (nt + 1)), -1);
    // match(i, j) tells whether the pattern from i fits the text from j. Each inner call moves i
    // forward by one, so the recursion depth is bound by the pattern's length. memo holds -1 for
    // undecided and is never resized, so the reference m stays valid across the inner calls.
    std::function<bool(qsizetype, qsizetype)> match = [&](qsizetype i, qsizetype j) -> bool {
        signed char &m = memo[size_t(i * (nt + 1) + j)];
        if (m >= 0)
            return m;
        bool r = false;
        if (i == np) {
            r = j == nt;
        } else if (pattern[i] == QLatin1Char('*')) {
            if (IsAllWildcards(pattern.mid(i + 1)))
                r = true;
            else
                for (qsizetype k = j; k <= nt && !r; ++k)
                    r = match(i + 1, k);
        } else if (pattern[i] == QLatin1Char('?')) {
            // Skips the "?" or uses it up on one character: "a?c" fits both "ac" and "abc".
            r = match(i + 1, j) || (j < nt && match(i + 1, j + 1));
        } else {
            r = j < nt && pattern[i] == text[j] && match(i + 1, j + 1);
        }
        m = r ? 1 : 0;
        return r;
    };
    return match(0, 0);
}

bool CreateFolderPath(const QString &path)
{
    QString p = path;
    if (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p.isEmpty())
        return false;
    const QStringList parts = p.split(QLatin1Char('/'));
    QString prefix = p.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    // The prefix grows by one component per round: "/a/b" tries "/a", then "/a/b". Folders made
    // before a failing one stay.
    for (const QString &c : parts) {
        if (c.isEmpty())
            continue;
        prefix
            += (prefix.isEmpty() || prefix.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + c;
        if (QFileInfo(prefix).isDir())
            continue;
        if (!QDir().mkdir(prefix))
            return false;
    }
    return true;
}

QString GetTempFolder()
{
    return pf::fs::tempFolder();
}

QString GetAppFolder()
{
    return pf::fs::programFolder();
}

QString GetUserDataFolder(bool applicationData)
{
    using namespace pf::shell;
    QString result;
    if (applicationData) {
        const QString p = qEnvironmentVariable("HOME");
        const QString a = specialFolderPath(csidl::APPDATA);
        // A data folder outside the home folder is replaced by one with the same last name inside
        // it: with home "/home/u", "/data/share" becomes "/home/u/share".
        if (!a.isEmpty() && !p.isEmpty())
            result = IsPathUnder(p, a) ? a : CombinePath(p, a.section(QLatin1Char('/'), -1));
        else
            result = a;
    } else {
        result = specialFolderPath(csidl::PERSONAL);
    }
    // The last resort is the folder that holds the desktop folder; the result stays empty when
    // that is unknown too.
    if (result.isEmpty()) {
        QString desk = specialFolderPath(csidl::DESKTOPDIRECTORY);
        if (PathRemoveLastComponent(desk))
            result = desk;
    }
    return result;
}

bool ShellCopyMerge(QWidget *owner, const QString &source, const QString &destination, int passOn,
    const QString &progressTitle, bool quiet, const ShellCopyCallbacks &callbacks)
{
    pf::fs::CopyOptions options;
    if (callbacks.progress)
        options.progress
            = [&](qint64 done, qint64 total) { return callbacks.progress(progressTitle, done, total); };
    if (!quiet)
        options.prompts = callbacks.prompts;
    // Keeps the first failure only, and only when the caller has set *error to 0 beforehand.
    const auto note = [&callbacks](pf::u32 code) {
        if (code != 0 && callbacks.error && *callbacks.error == 0)
            *callbacks.error = code;
        return code == 0;
    };
    const QString target = CombinePath(destination, QFileInfo(source).fileName());
    const QFileInfo t(target);
    // A link to a folder is not merged into; it goes to copyInto like a target that is missing.
    // When merging, this level is copied first, then each sub-folder of the source goes through
    // the same decision until one fails.
    if (t.isDir() && !t.isSymLink()) {
        bool ok = note(pf::fs::copyContents(source, target, options));
        const QStringList subs
            = QDir(source).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &s : subs) {
            if (!ok)
                break;
            ok = ShellCopyMerge(
                owner, CombinePath(source, s), target, passOn, progressTitle, quiet, callbacks);
        }
        return ok;
    }
    return note(pf::fs::copyInto(source, destination, options));
}
