#pragma once
// The LZH (LHA) archive: lists and extracts members stored ("-lh0-") or
// compressed with "-lh4-" and "-lh5-", in headers of levels 0, 1 and 2.
// It cannot create or change an archive.
//
// One header reader (get_header) serves listing and extraction, so names
// with folders are extracted under the name they are listed with. A member
// is chosen by that exact name; its method is checked before its target is
// touched (an unknown method is an entry error), and a CRC-16 that differs
// from the header's is an entry error too. "-lhd-" members are folders.
// A damaged header ends the job with -1980 "Invalid header"; the entries
// read before it stay.
//
// Memory: a header of at most 64 KB plus the decoder's fixed tables and
// window, whatever the archive's size.

#include "archive/engine/readonly/ALReadOnlyArchive.h"
#include "platform/core/Types.h"

#include <string>

class ALLzhArchive : public ALReadOnlyArchive
{
public:
    // The caller keeps the storage.
    explicit ALLzhArchive(ALStorage &storage);
    // The archive owns a new disk file of that name (buffer 4096, names unchanged).
    explicit ALLzhArchive(const char *name);
    ~ALLzhArchive() override;

    // The header record get_header fills.
    struct LzHeader
    {
        unsigned header_size = 0; // the whole header in the archive, in bytes
        char method[6] = {};
        pf::u32 packed_size = 0; // the member's data, without extended headers
        pf::u32 original_size = 0;
        pf::u32 time_stamp = 0;
        unsigned char attribute = 0;
        unsigned char level = 0;
        std::string name; // folders separated by '/'
        unsigned short crc = 0;
        bool has_crc = false;
        unsigned char os_id = 0;
        long data_position = 0;
        bool directory = false;
        int unix_mode = -1; // the Unix permission header's bits, -1 without one
    };

    // The CRC-16 of ARC and LHA (reflected polynomial 0xA001) over n bytes.
    static unsigned short crc16(unsigned short crc, const unsigned char *p, std::size_t n);

protected:
    // Reads the next header: 1, 0 at the end of the archive, or the
    // negative status (also in m_status).
    int get_header(LzHeader &header);

    int readHeader(Member &member) override;
    bool canExtract(const Member &member, ALStorage &out) override;
    bool extractData(const Member &member, const Sink &write, ALStatus &fault) override;

private:
    LzHeader m_header; // the one readHeader handed out last
};

// Null when memory runs out.
extern "C" ALLzhArchive *newALLzhArchive(const char *name);
extern "C" ALLzhArchive *newALLzhArchiveFromStorage(ALStorage *storage);
