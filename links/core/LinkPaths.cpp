#include "links/core/LinkPaths.h"

#include "interfaces/IPathResolver.h"
#include "links/core/LinkModule.h"
#include "links/core/LinkText.h"
#include "platform/core/OleDate.h"
#include "platform/fs/Folders.h"

namespace {

IPathResolver *resolverOf()
{
    LinkModule *module = LinkModule::current();
    return module ? module->g_pPathResolver : nullptr;
}

} // namespace

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>

bool ExpandPathPlaceholders(const QString &path, QString *out, int size)
{
    IPathResolver *resolver = resolverOf();
    if (!resolver || !out || !path.startsWith(u'%'))
        return false;
    QString expanded;
    if (resolver->ExpandPath(path, &expanded, size) != pf::S_OK)
        return false;
    *out = expanded;
    return true;
}

QString GetExpandedPath(const QString &path)
{
    QString expanded;
    if (ExpandPathPlaceholders(path, &expanded, 260))
        return expanded;
    return path;
}

bool IsPlaceholderPath(const QString &path)
{
    IPathResolver *resolver = resolverOf();
    return resolver && resolver->IsPlainPath(path) == 0;
}

bool ResolvePathAliasesInPlace(QString &path)
{
    IPathResolver *resolver = resolverOf();
    if (!resolver || resolver->IsPlainPath(path) != 1)
        return false;
    QString expanded;
    if (resolver->ExpandPath(path, &expanded, 2083) != pf::S_OK || expanded.isEmpty())
        return false;
    path = expanded;
    return true;
}

void FileUrlToPath(QString &location)
{
    QString rest;
    if (location.startsWith(QLatin1StringView("FILE:///"), Qt::CaseInsensitive)) {
        // "file:///home/u" keeps the slash that makes the path absolute; a
        // drive path made on Windows ("file:///C:/x") stays a drive path.
        rest = location.mid(7);
        if (rest.size() >= 3 && rest.at(2) == u':')
            rest = rest.mid(1);
    } else if (location.startsWith(QLatin1StringView("FILE://"), Qt::CaseInsensitive)) {
        rest = location.mid(7);
    }
    if (!rest.isEmpty())
        location = rest;
}

QString GetTempFolderLongPath()
{
    QString folder = pf::fs::tempFolder();
    if (folder.isEmpty())
        return {};
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

pf::HResult ResolveLinkFileToShortPath(QWidget *owner, const QString &linkFile, QString *path)
{
    // ".lnk" targets are Windows paths, and paths have no short form here.
    Q_UNUSED(owner);
    Q_UNUSED(linkFile);
    Q_UNUSED(path);
    return pf::E_FAIL;
}

QString ToLongPath(const QString &path)
{
    return path;
}

bool IsValidFileNameChars(const QString &text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'/':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return true;
}

// The part checked first: after a leading "/" (the drive root of POSIX
// paths); for a path holding "//", from its third character when a "/"
// follows there (else the path is not valid); for one holding "../", after
// its first three characters; for one holding "./", from its third; else
// the whole path. That part must not begin with a dot nor hold "//", "..",
// "./", "/." or any of : * ? " < > |.
bool IsValidFilePath(const QString &path)
{
    QStringView part(path);
    if (part.startsWith(u'/') && !part.startsWith(u"//")) {
        part = part.mid(1);
    } else if (part.contains(u"//")) {
        if (part.indexOf(u'/', 2) < 0)
            return false;
        part = part.mid(2);
    } else if (part.contains(u"../")) {
        part = part.mid(3);
    } else if (part.contains(u"./")) {
        part = part.mid(2);
    }
    if (part.startsWith(u'.'))
        return false;
    for (const char16_t *bad : { u"//", u"..", u"./", u"/." }) {
        if (part.contains(QStringView(bad)))
            return false;
    }
    for (const QChar c : part) {
        switch (c.unicode()) {
        case u':':
        case u'*':
        case u'?':
        case u'"':
        case u'<':
        case u'>':
        case u'|':
            return false;
        default:
            break;
        }
    }
    return true;
}

int ReadFileText(QIODevice *file, QString *text, qint64 length)
{
    if (text)
        text->clear();
    if (!file || !text)
        return 87;
    if (length == 0)
        length = file->size();
    QByteArray bytes = file->read(length + 2);
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    *text = QString::fromUtf8(bytes);
    return 0;
}

namespace {

QString formatDate(double date, QLocale::FormatType dateForm, QLocale::FormatType timeForm)
{
    const QDateTime when = pf::fromOleDate(date);
    if (!when.isValid())
        return {};
    const QLocale locale;
    QString time = locale.toString(when.time(), timeForm);
    if (timeForm == QLocale::ShortFormat) {
        // The short time without its seconds.
        time = locale.toString(
            when.time(), locale.timeFormat(QLocale::ShortFormat).remove(QStringLiteral(":ss")));
    }
    const QString day = locale.toString(when.date(), dateForm);
    return time.isEmpty() ? day : day + u' ' + time;
}

} // namespace

QString FormatDateTime(double date)
{
    return formatDate(date, QLocale::LongFormat, QLocale::LongFormat);
}

QString FormatShortDateTime(double date)
{
    return formatDate(date, QLocale::ShortFormat, QLocale::ShortFormat);
}

void PumpWaitingMessages(int count)
{
    for (int i = 0; i <= count; ++i) {
        if (!QCoreApplication::instance())
            return;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
