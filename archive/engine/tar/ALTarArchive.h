#pragma once
// The TAR archive: lists and extracts the members of a tar file in the v7,
// ustar, GNU and pax forms. It cannot create or change one.
//
// One header reader serves listing and extraction, so a member is listed
// and extracted under the same whole name: the pax "path" record, else a
// GNU long name, else the ustar prefix and name, else the name. Long-name
// and pax records belong to the member after them and are no entries of
// their own. Members are chosen by their exact name; their bytes are written
// as they lie in the archive (a text file on Linux ends its lines with a
// line feed, so text members need no conversion either).
//
// Checksums: the listing takes every header as it is; the extraction
// verifies each one and passes a damaged block over, one block at a time,
// with the notice "Skipping to next file header..." after a good header.
// An archive that ends inside a member or header ends the job with -1980.
//
// Kinds: directory members make folders; symbolic links are made when
// their target stays inside the destination (else an entry error); hard
// links, devices and FIFOs make nothing but a notice; every other type is
// a regular file, after the notice "Unknown file type %d for %s". Notices go
// to the archive's logging category, not to the user.
//
// Memory: one 512-byte block, a 64 KB copy buffer and long-name or pax
// records of at most 1 MB each, whatever the archive's size.

#include "archive/engine/readonly/ALReadOnlyArchive.h"
#include "platform/core/Types.h"

#include <string>

class ALTarArchive : public ALReadOnlyArchive
{
public:
    // The caller keeps the storage.
    explicit ALTarArchive(ALStorage &storage);
    // The archive owns a new disk file of that name (buffer 4096, names unchanged).
    explicit ALTarArchive(const char *name);
    ~ALTarArchive() override;

    // Extracts the marked entries below their destination; the number of
    // marked entries, or the negative status (an entry error among them).
    int Extract(ALEntryList &list) override;

protected:
    int openMembers() override;
    int readHeader(Member &member) override;
    int damagedArchive() override;
    bool canExtract(const Member &member, ALStorage &out) override;
    int extractOther(Run &run, ALEntry &entry, const Member &member) override;

private:
    int readRecord(pf::u64 size, std::string &bytes);
    void readPax(const std::string &bytes);
    void clearRecords();
    int makeLink(Run &run, ALEntry &entry, const Member &member);

    // The type flag and link name of the member readHeader handed out last.
    char m_type = '0';
    std::string m_linkName;
    // The last header read was sound (a damaged block after it is told).
    bool m_afterGoodHeader = true;

    // Long names and pax records waiting for the member they describe.
    std::string m_longName;
    std::string m_longLink;
    std::string m_paxPath;
    std::string m_paxLink;
    pf::i64 m_paxSize = -1;
    pf::i64 m_paxMtime = -1;
};

// Null when memory runs out.
extern "C" ALTarArchive *newALTarArchive(const char *name);
extern "C" ALTarArchive *newALTarArchiveFromStorage(ALStorage *storage);
