#pragma once
// Old links data files (".vrt", "Velunor Link File"): the header record,
// the list of flat node records and a 32-bit byte-sum trailer, written
// through the checksummed file of the desktop file (CChecksumFile). The
// checker, the maker of an empty file, the reader into the module's record
// list, and the conversion of a data file and an icon folder into the host's
// stream and icon storage.
//
// Results are HRESULT-style codes as the desktop expects them; messages are
// handed back in *message (ValidateDataFile, CreateDataFile) or shown
// through the module's prompts (the reader, the conversion).

#include "platform/core/HResult.h"
#include "platform/core/Types.h"

#include <QString>

class IHostBrowser;

// 0 valid; 1 too short for a header or of a foreign magic; 0x80070001
// missing, 0x80070002 not openable, 0x80070003 unreadable, 0x80070005 an
// unsupported version, 0x80070006 a wrong sum (with the message in each case
// but 1 for a short file).
pf::u32 ValidateDataFile(const QString &path, QString *message);
// 0, 0x80070001 for an existing path, 0x80070002 when the file cannot be
// written (a half-written file is removed).
pf::u32 CreateDataFile(const QString &path, QString *message);
// A file without the header (ValidateDataFile's 1) that still begins as a
// list of node records.
bool DataFileBeginsAsRecordList(const QString &path);
// Fills the module's record list; true also when the file is not found.
bool ReadDataFileRecords(const QString &path);
// S_OK or E_FAIL; host null means the attached host.
pf::HResult ConvertToStreamVersion(
    const QString &dataFilePath, const QString &iconFolder, IHostBrowser *host);
