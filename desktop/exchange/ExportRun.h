#pragma once
// The export run: turns an export template into an export file (".zrx"), a
// library file, an RSS or an OPML document, copies the export file to the
// destination list and hands the file to the mail sender.
//
// Every kind is written to a new file beside the target and renamed over it
// only once the whole file was written, so a failed or cancelled run leaves
// the user's old file as it was. An export that is only mailed goes to a
// uniquely named file in the private temporary folder.
//
// Result codes: 1 written, 0 failed, -3 cancelled, -6/-7/-8 storage errors,
// -241 a section step had nothing to write (no stream made).
//
// Messages and questions go through IUserPrompts. Threading: the main thread
// (the copies run chunked on it, reporting to the progress sink and polling
// its cancel).

#include <QString>

#include <functional>

class CExportFile;
class CExportTemplate;
class CProgressSink;

namespace pf {
class Archive;
class IUserPrompts;
} // namespace pf

// What the run needs of the program around it.
struct ExportRunHost
{
    explicit ExportRunHost(pf::IUserPrompts &p)
        : prompts(p)
    {
    }
    pf::IUserPrompts &prompts;
    // 0 export file, 1 library file, 2 RSS 2.0, 3 OPML 1.0.
    int exportFileType = 0;
    // Adds a written path to the recent export files.
    std::function<void(const QString &path)> addRecentFile;
    // Sends a mail with the file attached, without waiting.
    std::function<bool(const QString &subject, const QString &attachment)> sendMail;
    // Bytes a destination copy moves at a time.
    qint64 copyChunk = 1 << 20;
};

class CExportRun
{
public:
    CExportRun(CExportTemplate &tmpl, ExportRunHost &host);

    int Export(CProgressSink *progress);
    int ExportLibraryFile(CProgressSink *progress) { return exportText(1, progress); }
    int ExportRss(CProgressSink *progress) { return exportText(2, progress); }
    int ExportOpml(CProgressSink *progress) { return exportText(3, progress); }

    int WriteCabinetsStream(CExportFile &file, CProgressSink *progress);
    int WriteSkinsStream(CExportFile &file, CProgressSink *progress);
    int WriteFiltersStream(CExportFile &file, CProgressSink *progress);
    int WriteImagesStream(CExportFile &file, CProgressSink *progress);
    int WriteBitmapsStream(CExportFile &file, CProgressSink *progress);
    int WriteExportInfo(CExportFile &file, CProgressSink *progress);

    int MarkSkins();
    int MarkFilters();
    int MarkImages();
    int MarkBitmaps();

    int CopyToDestinationFiles(const QString &source, CProgressSink *progress);

private:
    int exportText(int type, CProgressSink *progress);
    // The file the run writes for the template's target: a new name beside
    // it, or a unique name in the private temporary folder for mail only.
    bool chooseTarget(const QString &prefix, const QString &extension, QString *target);
    int writeStep(CExportFile &file, const char *stream, const char *version, const QString &action,
        CProgressSink *progress, const std::function<void(pf::Archive &)> &body);
    bool copyOne(const QString &source, const QString &destination, CProgressSink *progress, bool *cancelled);
    void finishMail(const QString &path, const QString &subjectFormat);

    CExportTemplate &m_template;
    ExportRunHost &m_host;
};
