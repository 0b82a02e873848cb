#include "platform/web/dom/DomSnapshot.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace pf::web {

namespace {

QString str(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

int num(const QJsonObject &o, const char *key, int fallback = -1)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return fallback;
    const double d = v.toDouble();
    return d >= -2147483648.0 && d <= 2147483647.0 ? int(d) : fallback;
}

bool flag(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

template <typename T, typename Read> QList<T> list(const QJsonObject &o, const char *key, Read read)
{
    QList<T> out;
    const QJsonArray a = o.value(QLatin1String(key)).toArray();
    for (const QJsonValue &v : a) {
        if (out.size() >= kMaxSnapshotEntries)
            break;
        if (v.isObject())
            out.append(read(v.toObject()));
    }
    return out;
}

SnapshotField readField(const QJsonObject &o)
{
    SnapshotField f;
    f.index = num(o, "index");
    f.tag = str(o, "tag");
    f.type = str(o, "type");
    f.name = str(o, "name");
    f.value = str(o, "value");
    f.checked = flag(o, "checked");
    for (const QJsonValue &v : o.value(QLatin1String("options")).toArray()) {
        if (f.options.size() >= kMaxSnapshotEntries)
            break;
        f.options.append(v.toString());
    }
    f.selectedIndex = num(o, "selectedIndex");
    f.multiple = flag(o, "multiple");
    return f;
}

} // namespace

bool readSnapshot(const QByteArray &json, PageSnapshot *snapshot, QString *error)
{
    *snapshot = PageSnapshot {};
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("not a snapshot object");
        return false;
    }
    const QJsonObject o = doc.object();
    PageSnapshot &s = *snapshot;
    s.url = str(o, "url");
    s.title = str(o, "title");
    s.contentType = str(o, "contentType");
    s.charset = str(o, "charset");
    s.lastModified = str(o, "lastModified");
    s.readyState = str(o, "readyState");
    s.fileSize = o.value(QLatin1String("fileSize")).toDouble(-1);
    s.meta = list<SnapshotMetaEntry>(o, "meta", [](const QJsonObject &m) {
        return SnapshotMetaEntry { str(m, "name"), str(m, "httpEquiv"), str(m, "content") };
    });
    s.links = list<SnapshotLink>(o, "links", [](const QJsonObject &l) {
        SnapshotLink link;
        link.index = num(l, "index");
        link.kind = str(l, "kind");
        link.href = str(l, "href");
        link.rawHref = str(l, "rawHref");
        link.rel = str(l, "rel");
        link.text = str(l, "text");
        link.alt = str(l, "alt");
        link.type = str(l, "type");
        link.title = str(l, "title");
        link.nameAttribute = str(l, "nameAttribute");
        link.frameDepth = num(l, "frameDepth", 0);
        return link;
    });
    s.forms = list<SnapshotForm>(o, "forms", [](const QJsonObject &f) {
        SnapshotForm form;
        form.index = num(f, "index");
        form.name = str(f, "name");
        form.method = str(f, "method");
        form.action = str(f, "action");
        form.fields = list<SnapshotField>(f, "fields", readField);
        return form;
    });
    s.media = list<SnapshotMedia>(o, "media", [](const QJsonObject &m) {
        SnapshotMedia media;
        media.index = num(m, "index");
        media.kind = str(m, "kind");
        media.src = str(m, "src");
        media.alt = str(m, "alt");
        media.type = str(m, "type");
        media.width = num(m, "width", 0);
        media.height = num(m, "height", 0);
        media.title = str(m, "title");
        media.fileSize = m.value(QLatin1String("fileSize")).toDouble(-1);
        return media;
    });
    s.frames = list<SnapshotFrame>(o, "frames", [](const QJsonObject &f) {
        return SnapshotFrame { num(f, "index"), str(f, "src"), str(f, "name"), flag(f, "reachable") };
    });
    return true;
}

QByteArray writeSnapshot(const PageSnapshot &s)
{
    QJsonObject o;
    o.insert(QLatin1String("url"), s.url);
    o.insert(QLatin1String("title"), s.title);
    o.insert(QLatin1String("contentType"), s.contentType);
    o.insert(QLatin1String("charset"), s.charset);
    o.insert(QLatin1String("lastModified"), s.lastModified);
    o.insert(QLatin1String("readyState"), s.readyState);
    o.insert(QLatin1String("fileSize"), s.fileSize);
    QJsonArray meta, links, forms, media, frames;
    for (const SnapshotMetaEntry &m : s.meta)
        meta.append(QJsonObject { { QLatin1String("name"), m.name },
            { QLatin1String("httpEquiv"), m.httpEquiv }, { QLatin1String("content"), m.content } });
    for (const SnapshotLink &l : s.links)
        links.append(QJsonObject { { QLatin1String("index"), l.index }, { QLatin1String("kind"), l.kind },
            { QLatin1String("href"), l.href }, { QLatin1String("rawHref"), l.rawHref },
            { QLatin1String("rel"), l.rel }, { QLatin1String("text"), l.text },
            { QLatin1String("alt"), l.alt }, { QLatin1String("type"), l.type },
            { QLatin1String("title"), l.title }, { QLatin1String("nameAttribute"), l.nameAttribute },
            { QLatin1String("frameDepth"), l.frameDepth } });
    for (const SnapshotForm &f : s.forms) {
        QJsonArray fields;
        for (const SnapshotField &x : f.fields)
            fields.append(QJsonObject { { QLatin1String("index"), x.index }, { QLatin1String("tag"), x.tag },
                { QLatin1String("type"), x.type }, { QLatin1String("name"), x.name },
                { QLatin1String("value"), x.value }, { QLatin1String("checked"), x.checked },
                { QLatin1String("options"), QJsonArray::fromStringList(x.options) },
                { QLatin1String("selectedIndex"), x.selectedIndex },
                { QLatin1String("multiple"), x.multiple } });
        forms.append(QJsonObject { { QLatin1String("index"), f.index }, { QLatin1String("name"), f.name },
            { QLatin1String("method"), f.method }, { QLatin1String("action"), f.action },
            { QLatin1String("fields"), fields } });
    }
    for (const SnapshotMedia &m : s.media)
        media.append(QJsonObject { { QLatin1String("index"), m.index }, { QLatin1String("kind"), m.kind },
            { QLatin1String("src"), m.src }, { QLatin1String("width"), m.width },
            { QLatin1String("height"), m.height }, { QLatin1String("alt"), m.alt },
            { QLatin1String("type"), m.type }, { QLatin1String("title"), m.title },
            { QLatin1String("fileSize"), m.fileSize } });
    for (const SnapshotFrame &f : s.frames)
        frames.append(QJsonObject { { QLatin1String("index"), f.index }, { QLatin1String("src"), f.src },
            { QLatin1String("name"), f.name }, { QLatin1String("reachable"), f.reachable } });
    o.insert(QLatin1String("meta"), meta);
    o.insert(QLatin1String("links"), links);
    o.insert(QLatin1String("forms"), forms);
    o.insert(QLatin1String("media"), media);
    o.insert(QLatin1String("frames"), frames);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QString siteIconAddress(const PageSnapshot &s)
{
    const QUrl base(s.url);
    QUrl icon;
    for (const SnapshotLink &l : s.links) {
        if (l.kind != QLatin1String("link"))
            continue;
        const QString rel = l.rel.simplified().toLower();
        if (rel == QLatin1String("shortcut icon") || rel == QLatin1String("icon")) {
            // The written href resolved here, not the engine's: the bridge's
            // answer is untrusted input like the rest.
            icon = base.resolved(QUrl(l.rawHref.isEmpty() ? l.href : l.rawHref));
            break;
        }
    }
    if (icon.isEmpty())
        icon = base.resolved(QUrl(QStringLiteral("/favicon.ico")));
    const QString scheme = icon.scheme();
    if (!icon.isValid() || icon.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return icon.toString(QUrl::FullyEncoded);
}

} // namespace pf::web
