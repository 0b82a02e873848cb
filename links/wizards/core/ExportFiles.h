#pragma once
// The files the import/export wizard writes and the rules for naming them:
// each export action's extension and browse filter, the to-file check of a
// path, the RSS 2.0 text of ticked links, and text written in 512-byte
// pieces with progress through a QSaveFile (an old file is replaced only
// once the new one is whole).
//
// Errors: Win32 numbers (0 for success); failures of a feed or links RSS
// file are told to the user with "Error by exporting RSS file" through the
// prompts the caller hands over.
// Threading: the wizard's export worker; the progress object is called on it.

#include "platform/core/Types.h"

#include <QByteArray>
#include <QList>
#include <QString>

class CRSS_Channel;
class CRSS_Date;
class CRSS_Feed;
namespace pf {
class IUserPrompts;
}

// The wizard's actions, as its action page numbers them.
enum ImpExpAction {
    actionImportFavorites = 0,
    actionImportFile = 1,
    actionImportFeeds = 2,
    actionExportFile = 3,
    actionExportOpml = 4,
    actionExportLinksRss = 5,
    actionExportContainer = 6,
};

constexpr int kExportPieceSize = 512;

// ".vrx", ".opml" or ".xml"; empty for an import action.
QString ExportExtension(int action);
// The browse filter of the action's to-file page (the import page's for 1).
QString ExportFilter(int action);
// The path with the action's extension: a foreign export extension is
// replaced, any other kept with the right one appended.
QString CorrectExportPath(const QString &path, int action);

enum class ExportDirectory { ok, notSpecified, missing };
// Whether the path's folder exists; *folder gets the folder part.
ExportDirectory CheckExportDirectory(const QString &path, QString *folder);

class IExportProgress
{
public:
    virtual ~IExportProgress() = default;
    virtual void SetRange(int upper) = 0;
    virtual void SetOperation(const QString &text) = 0;
    // The line under the operation (the item at work); ignored by default.
    virtual void SetAction(const QString &text) { Q_UNUSED(text); }
    virtual void SetPos(int pos) = 0;
};

struct LinksRssHeader
{
    QString title;
    QString link;
    QString description;
    QString language;
    QString webMaster;
    QString copyright;
    QString category;
};

// One row of the links page: only ticked rows that carry a node are written.
struct LinksRssRow
{
    bool ticked = false;
    bool hasNode = false;
    QString name;
    QString location;
    QString comment;
};

// The RSS 2.0 document of the ticked links, in row order, with the feed
// writer's encoding (UTF-8) and RFC 822 dates; false when it is empty.
bool BuildLinksRss(
    const LinksRssHeader &header, const QList<LinksRssRow> &rows, const CRSS_Date &now, QByteArray *out);

// The seven texts of the RSS header page, from and into a channel.
LinksRssHeader HeaderOfChannel(const CRSS_Channel &channel);
// True when the channel changed (the caller saves the store).
bool ApplyHeaderToChannel(const LinksRssHeader &header, CRSS_Channel &channel);
// The container export: the copy's seven channel texts and a copy of each
// ticked headline (merge mark set), appended in store order without asking.
void BuildContainerExport(const CRSS_Feed &copy, CRSS_Feed *out);

// The bytes into the file in 512-byte pieces, the progress moving once per
// piece; 0 or the Win32 code of the failure.
pf::u32 WriteExportText(
    const QString &path, const QByteArray &bytes, const QString &operation, IExportProgress *progress);

// A container's feed as plain RSS 2.0; a failure is told with 32818.
pf::u32 WriteFeedFile(
    const QString &path, const CRSS_Feed &feed, IExportProgress *progress, pf::IUserPrompts &prompts);
// The ticked links as RSS 2.0; 1 when there is nothing to write; a failure
// to write is told with 32818 as well.
pf::u32 ExportLinksRss(const QString &path, const LinksRssHeader &header, const QList<LinksRssRow> &rows,
    IExportProgress *progress, pf::IUserPrompts &prompts);
