#pragma once
// The summary of an export or library file that the import wizard shows
// before loading it: the description and the counts of what the export
// wrote. An export file keeps it in its "ZR Export Info" stream (the
// description text, then eight int32 counts); a library file gives its
// description and its books, chapters and pages as the first three counts.
//
// Errors: the reader answers false with everything emptied; a damaged
// record (a negative count, a short stream) is refused, never half taken.
//
// Threading: any one thread.

#include <QString>

#include <array>

namespace pf {
class Archive;
class IUserPrompts;
} // namespace pf

struct ExportFileInfo
{
    // The counts in the record's order.
    enum Count { Cabinets, Drawers, Sections, Skins, FilterGroups, Filters, Images, Bitmaps, CountKinds };
    // The object kinds (bit values) of the counts, in the record's order.
    static constexpr std::array<int, CountKinds> kinds = { 1, 2, 4, 8, 32, 16, 64, 128 };

    QString description;
    std::array<int, CountKinds> counts = {};

    // The record over an archive; throws the archive's exceptions, and a
    // pf::ArchiveException for a negative count.
    void Serialize(pf::Archive &ar);
};

// Reads the summary of the file at path: false when it does not exist, is
// no export or library file, or its summary is missing or damaged. The
// export file's opening tells the user its own failures through ui.
bool ReadExportFileInfo(pf::IUserPrompts *ui, const QString &path, ExportFileInfo *info);
