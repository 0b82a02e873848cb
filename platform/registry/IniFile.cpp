#include "platform/registry/IniFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/HResult.h"
#include "platform/registry/FileReplace_p.h"
#include "platform/registry/RegistryLogging.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace pf {

namespace {

constexpr mode_t kNewFileMode = 0644;

struct Line
{
    enum Kind { Other, Section, Key };
    QString text;
    Kind kind = Other;
    QString name; // section or key name, trimmed
    QString value; // key value, trimmed and unquoted
};

struct Document
{
    QList<Line> lines;
    QLatin1String eol = QLatin1String("\r\n"); // what Windows writes; kept from an existing file
    bool bom = false;
};

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Line classify(const QString &text)
{
    Line line;
    line.text = text;
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        line.kind = Line::Section;
        line.name = (close < 0 ? t.sliced(1) : t.sliced(1, close - 1)).trimmed().toString();
        return line;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    const QStringView key = t.first(eq).trimmed();
    if (key.isEmpty())
        return line;
    QStringView value = t.sliced(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.sliced(1, value.size() - 2);
    line.kind = Line::Key;
    line.name = key.toString();
    line.value = value.toString();
    return line;
}

// A missing file is an empty document.
u32 load(const QString &path, Document *doc)
{
    QByteArray bytes;
    regfile::FileStamp stamp;
    const u32 r = regfile::readFile(path, &bytes, &stamp);
    if (r == win32::ERROR_FILE_NOT_FOUND)
        return win32::ERROR_SUCCESS;
    if (r != win32::ERROR_SUCCESS)
        return r;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc->bom = true;
        bytes.remove(0, 3);
    }
    const QString text = cp::fromSystem(bytes);
    if (!text.contains(QLatin1String("\r\n")) && text.contains(QLatin1Char('\n')))
        doc->eol = QLatin1String("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the end of the last line, not a line of its own
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        doc->lines.append(classify(l));
    }
    return win32::ERROR_SUCCESS;
}

u32 save(const QString &path, const Document &doc)
{
    QString text;
    for (const Line &l : doc.lines) {
        text += l.text;
        text += doc.eol;
    }
    QByteArray bytes = cp::toSystem(text);
    if (doc.bom)
        bytes.prepend("\xEF\xBB\xBF");
    // A file that is there keeps its permissions; a link keeps pointing at it.
    fs::ReplaceOptions options;
    options.mode = kNewFileMode;
    const u32 r = regfile::replaceFile(path, bytes, options);
    if (r != win32::ERROR_SUCCESS)
        qCWarning(lcRegistry).noquote() << "could not write the initialisation file" << path << "error" << r;
    return r;
}

qsizetype findSection(const Document &doc, const QString &section, qsizetype from = 0)
{
    for (qsizetype i = from; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind == Line::Section && sameName(doc.lines[i].name, QStringView(section).trimmed()))
            return i;
    }
    return -1;
}

// One past the last line of the section whose header is at index header.
qsizetype sectionEnd(const Document &doc, qsizetype header)
{
    qsizetype i = header + 1;
    while (i < doc.lines.size() && doc.lines[i].kind != Line::Section)
        ++i;
    return i;
}

bool hasLineBreak(QStringView s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

u32 loadForReading(const QString &path, Document *doc)
{
    const u32 r = load(path, doc);
    if (r != win32::ERROR_SUCCESS)
        qCWarning(lcRegistry).noquote() << "could not read the initialisation file" << path << "error" << r;
    return r;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    Document doc;
    if (loadForReading(m_path, &doc) == win32::ERROR_SUCCESS) {
        const qsizetype header = findSection(doc, section);
        if (header >= 0) {
            const qsizetype end = sectionEnd(doc, header);
            for (qsizetype i = header + 1; i < end; ++i) {
                if (doc.lines[i].kind == Line::Key && sameName(doc.lines[i].name, QStringView(key).trimmed()))
                    return doc.lines[i].value;
            }
        }
    }
    QString fallback = defaultValue;
    while (fallback.endsWith(QLatin1Char(' ')))
        fallback.chop(1);
    return fallback;
}

QList<QPair<QString, QString>> IniFile::readSection(const QString &section) const
{
    QList<QPair<QString, QString>> entries;
    Document doc;
    if (loadForReading(m_path, &doc) != win32::ERROR_SUCCESS)
        return entries;
    const qsizetype header = findSection(doc, section);
    if (header < 0)
        return entries;
    const qsizetype end = sectionEnd(doc, header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (doc.lines[i].kind == Line::Key)
            entries.append({ doc.lines[i].name, doc.lines[i].value });
    }
    return entries;
}

u32 IniFile::writeString(const QString &section, const QString &key, const QString &value) const
{
    const QString trimmedKey = key.trimmed();
    if (section.trimmed().isEmpty() || hasLineBreak(section) || section.contains(QLatin1Char(']'))
        || trimmedKey.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('='))
        || trimmedKey.startsWith(QLatin1Char('[')) || trimmedKey.startsWith(QLatin1Char(';'))
        || hasLineBreak(value))
        return win32::ERROR_INVALID_PARAMETER;
    Document doc;
    if (const u32 r = load(m_path, &doc); r != win32::ERROR_SUCCESS)
        return r;
    const QString text = key + QLatin1Char('=') + value;
    const qsizetype header = findSection(doc, section);
    if (header < 0) {
        doc.lines.append(classify(QLatin1Char('[') + section + QLatin1Char(']')));
        doc.lines.append(classify(text));
        return save(m_path, doc);
    }
    const qsizetype end = sectionEnd(doc, header);
    qsizetype lastKey = header;
    for (qsizetype i = header + 1; i < end; ++i) {
        if (doc.lines[i].kind != Line::Key)
            continue;
        if (sameName(doc.lines[i].name, trimmedKey)) {
            if (doc.lines[i].text == text)
                return win32::ERROR_SUCCESS;
            doc.lines[i] = classify(text);
            return save(m_path, doc);
        }
        lastKey = i;
    }
    doc.lines.insert(lastKey + 1, classify(text));
    return save(m_path, doc);
}

u32 IniFile::deleteKey(const QString &section, const QString &key) const
{
    Document doc;
    if (const u32 r = load(m_path, &doc); r != win32::ERROR_SUCCESS)
        return r;
    const qsizetype header = findSection(doc, section);
    if (header < 0)
        return win32::ERROR_SUCCESS;
    qsizetype end = sectionEnd(doc, header);
    bool removed = false;
    for (qsizetype i = header + 1; i < end;) {
        if (doc.lines[i].kind == Line::Key && sameName(doc.lines[i].name, key.trimmed())) {
            doc.lines.removeAt(i);
            --end;
            removed = true;
        } else {
            ++i;
        }
    }
    return removed ? save(m_path, doc) : win32::ERROR_SUCCESS;
}

u32 IniFile::deleteSection(const QString &section) const
{
    Document doc;
    if (const u32 r = load(m_path, &doc); r != win32::ERROR_SUCCESS)
        return r;
    bool removed = false;
    for (qsizetype header = findSection(doc, section); header >= 0;
         header = findSection(doc, section, header)) {
        doc.lines.remove(header, sectionEnd(doc, header) - header);
        removed = true;
    }
    return removed ? save(m_path, doc) : win32::ERROR_SUCCESS;
}

} // namespace pf
