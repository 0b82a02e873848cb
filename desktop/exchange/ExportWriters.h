#pragma once
// The writers of the export's text formats: the library file's XML, RSS 2.0
// and OPML 1.0. Each walks the template's selection tree (cabinet and drawer
// nodes whose check state is all or mixed, section nodes that are checked)
// and finds a web address for each section from its link.
//
// All three documents declare UTF-8 and are written as UTF-8; RSS dates are
// RFC 822 in English (UTC).
//
// Errors: WriteLibraryFile answers 1 or 0 (the codec's last error says why);
// the RSS and OPML writers true or false. Nothing throws.
//
// Threading: the main thread only.

#include <QDateTime>
#include <QString>

class CExportTemplate;
class CExpImpNode;
class CProgressSink;

// The address of a section for a library file (libraryFile: "about:blank"
// where the link gives none) or for RSS and OPML; script and frames are
// filled for web links and links-library items when given.
QString SectionExportAddress(const CExpImpNode &section, bool libraryFile, QString *script, QString *frames);

// The XML text of a library file and its counts.
QString BuildLibraryXml(
    const CExportTemplate &tmpl, CProgressSink *progress, int *books, int *chapters, int *pages);
int WriteLibraryFile(CExportTemplate &tmpl, const QString &path, CProgressSink *progress);

QString BuildRssText(const CExportTemplate &tmpl, const QDateTime &when, CProgressSink *progress);
QString BuildOpmlText(const CExportTemplate &tmpl, CProgressSink *progress);
bool WriteRssFile(const CExportTemplate &tmpl, const QString &path, CProgressSink *progress);
bool WriteOpmlFile(const CExportTemplate &tmpl, const QString &path, CProgressSink *progress);

// "Tue, 15 Dec 2026 09:30:00 +0000".
QString Rfc822Date(const QDateTime &when);
