#pragma once
// The ARJ archive: lists and extracts members stored (method 0),
// compressed with methods 1 to 3 or with the fast method 4. It cannot create
// or change an archive.
//
// One header reader serves listing and extraction; members are chosen by
// their exact listed name. A member whose data do not match the header's
// CRC-32 gets the error -1984 on its entry, as ZIP members do; enciphered
// members, unknown methods and damaged data are entry errors too, and the
// other members are extracted. Folder members are listed, not extracted.
// A damaged header ends the job with -1980 and its text.
//
// Times: MS-DOS date and time from DOS and Windows hosts; ARJ on Unix
// (host 2) stores seconds since 1970, which are read as such.
//
// Memory: one header (at most 2600 bytes), the first 500 KB of the file
// while the main header is searched, and the decoder's fixed tables and
// window, whatever the archive's size.

#include "archive/engine/readonly/ALReadOnlyArchive.h"
#include "platform/core/Types.h"

#include <string>

class ALArjArchive : public ALReadOnlyArchive
{
public:
    // The caller keeps the storage.
    explicit ALArjArchive(ALStorage &storage);
    // The archive owns a new disk file of that name (buffer 4096, names unchanged).
    explicit ALArjArchive(const char *name);
    ~ALArjArchive() override;

    // The fields of one header.
    struct Header
    {
        unsigned char firstSize = 0;
        unsigned char version = 0;
        unsigned char minVersion = 0;
        unsigned char hostOs = 0;
        unsigned char flags = 0;
        unsigned char method = 0;
        unsigned char fileType = 0;
        pf::u32 time = 0;
        pf::u32 compressedSize = 0;
        pf::u32 originalSize = 0;
        pf::u32 crc = 0;
        unsigned accessMode = 0;
        std::string name;
        std::string comment;
        long dataPosition = 0;
    };

    static constexpr unsigned char kGarbled = 0x01;
    static constexpr unsigned char kPathTranslated = 0x10;
    static constexpr unsigned char kUnixHost = 2;

protected:
    // The offset of the main header, or -1 (the archive is then positioned there).
    long find_header();
    // 1 read, 0 end of the archive, or the negative status it has set.
    int read_header(int first, Header &header);

    int openMembers() override;
    int readHeader(Member &member) override;
    int damagedArchive() override;
    void listed(ALEntry &entry, const Member &member) override;
    bool canExtract(const Member &member, ALStorage &out) override;
    bool extractData(const Member &member, const Sink &write, ALStatus &fault) override;

private:
    Header m_header; // the one readHeader handed out last
};

// Null when memory runs out.
extern "C" ALArjArchive *newALArjArchive(const char *name);
extern "C" ALArjArchive *newALArjArchiveFromStorage(ALStorage *storage);
