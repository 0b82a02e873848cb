#pragma once
// The TAR archive: lists and extracts the members of a tar file in the v7,
// ustar, GNU and pax forms. It cannot create or change one.
//
// One header reader serves listing and extraction, so a member is listed
// and extracted under the same name: the pax "path" record, else a GNU long
// name, else the ustar prefix and name, else the name. Long-name and pax
// records belong to the member after them and are no entries of their own.
// Members are chosen by their exact name; their bytes are written as they
// lie in the archive. Directory members make folders; symbolic links are
// never created (an entry error), hard links, devices and FIFOs make
// nothing. Every header's checksum is verified: a damaged header or an
// archive that ends inside a member ends the job with -1980.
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

    // One entry per member; the count, or the negative status.
    int ReadDirectory(ALEntryList &list) override;
    // Extracts the marked entries below their destination; the number of
    // members extracted, or the negative status.
    int Extract(ALEntryList &list) override;

    // One member as the header reader sees it.
    struct Member
    {
        std::string name;
        std::string linkName;
        char type = '0';
        pf::u64 size = 0; // bytes of data that follow the header
        pf::i64 mtime = 0;
        unsigned mode = 0;
        long dataPosition = 0;
        bool directory = false;
    };

protected:
    // The next member: 1, 0 at the end of the archive, or the negative
    // status (also in m_status).
    int readMember(Member &member);
    // Passes over the member's data and its padding; 0 or the status.
    int skipData(const Member &member);

private:
    int invalidHeader();
    int readRecord(pf::u64 size, std::string &bytes);
    int extractFile(Run &run, ALEntry &entry, const Member &member);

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
