#pragma once
// What the DOM bridge reports of one document, read from its JSON, and the
// decisions made on it in C++ (so they are tested without a web engine).
//
// The reader takes untrusted bytes (a page can shape what the bridge sees):
// every field is optional and type-checked, lists are capped (kMaxEntries
// each, longer ones are cut), and a document that is not a JSON object gives
// an empty snapshot with an error text. Memory is bounded by the input size.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pf::web {

// Parts of a snapshot (the bridge's `kinds` bits).
enum SnapshotKind : unsigned {
    SnapMeta = 0x1,
    SnapLinks = 0x2,
    SnapForms = 0x4,
    SnapMedia = 0x8,
    SnapFrames = 0x10,
    SnapAll = 0x1F,
};

struct SnapshotMetaEntry
{
    QString name, httpEquiv, content;
};

struct SnapshotLink
{
    int index = -1; // document order (all elements)
    QString kind; // "a", "area", "link"
    QString href; // resolved against the document
    QString rawHref; // as written
    QString rel, text, alt;
    QString type; // the type attribute
    QString title, nameAttribute;
    int frameDepth = 0; // 0 the page's own, 1 a frame's, 2 a frame's frame...
};

struct SnapshotField
{
    int index = -1;
    QString tag, type, name, value;
    bool checked = false;
    QStringList options;
    int selectedIndex = -1;
    bool multiple = false;
};

struct SnapshotForm
{
    int index = -1;
    QString name, method, action;
    QList<SnapshotField> fields;
};

struct SnapshotMedia
{
    int index = -1;
    QString kind, src, alt, type, title;
    int width = 0, height = 0;
    double fileSize = -1; // bytes; -1 when unknown
};

struct SnapshotFrame
{
    int index = -1;
    QString src, name;
    bool reachable = false;
};

struct PageSnapshot
{
    QString url, title, contentType, charset, lastModified, readyState;
    double fileSize = -1; // the document's bytes as received; -1 when unknown
    QList<SnapshotMetaEntry> meta;
    QList<SnapshotLink> links;
    QList<SnapshotForm> forms;
    QList<SnapshotMedia> media;
    QList<SnapshotFrame> frames;
};

inline constexpr int kMaxSnapshotEntries = 100000;

// False (with the reason) when the bytes are not a snapshot object.
bool readSnapshot(const QByteArray &json, PageSnapshot *snapshot, QString *error = nullptr);
// The snapshot written back as compact JSON with the bridge's keys.
QByteArray writeSnapshot(const PageSnapshot &snapshot);

// The page's site-icon address: the first <link rel="shortcut icon"> (or
// "icon"), resolved against the document address, else "/favicon.ico" of the
// document's server. Empty unless the result is http or https.
QString siteIconAddress(const PageSnapshot &snapshot);

} // namespace pf::web
