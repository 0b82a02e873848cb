// Fuzz target for opening the desktop and export files: any bytes as a file
// on tmpfs, opened read-only as a desktop file (signature, version, its
// classification) and, when that works, every stream of the root and of its
// sub-storages read the way managers read them (checksum stream, sum check,
// compressed stream coder); then the same bytes opened as an export file.
//
// With VR_FUZZ_MAKE_SEEDS=<folder> in the environment the target writes a
// few real desktop and export files there (through the program's writers)
// and exits: tools/fuzz seeds the corpus with them.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/file/ChecksumStreamFile.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/OXCompressedFile.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IEnumStatStg.h"
#include "platform/storage/IStorage.h"
#include "platform/storage/IStream.h"
#include "platform/storage/StorageTypes.h"

#include <QDir>
#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr pf::u32 kRead = pf::STGM_READ | pf::STGM_SHARE_EXCLUSIVE;
constexpr pf::u32 kWrite = pf::STGM_READWRITE | pf::STGM_SHARE_EXCLUSIVE | pf::STGM_CREATE;

void readStream(pf::IStorage *storage, const QString &name)
{
    CChecksumStreamFile file;
    if (!file.OpenStream(storage, name, kRead))
        return;
    try {
        (void)file.VerifyChecksum();
        COXCompressedFile coder;
        if (coder.Attach(&file, COXCompressedFile::modeRead)) {
            std::vector<char> out(8192);
            pf::u64 total = 0;
            while (total < (8u << 20)) {
                const pf::u32 got = coder.Read(out.data(), pf::u32(out.size()));
                total += got;
                if (got < out.size())
                    break;
            }
            coder.Close();
        }
    } catch (const pf::FileException &) {
        // a damaged stream: its reader says so
    }
    file.Abort();
}

void readStorage(pf::IStorage *storage, int depth)
{
    pf::IEnumStatStg *elements = nullptr;
    if (pf::failed(storage->EnumElements(&elements)) || !elements)
        return;
    std::vector<pf::StatStg> found;
    pf::StatStg item;
    pf::u32 fetched = 0;
    while (found.size() < 64 && elements->Next(1, &item, &fetched) == pf::S_OK && fetched == 1)
        found.push_back(item);
    elements->Release();
    for (const pf::StatStg &e : found) {
        if (e.type == pf::STGTY_STREAM) {
            readStream(storage, e.name);
        } else if (e.type == pf::STGTY_STORAGE && depth < 3) {
            pf::IStorage *sub = nullptr;
            if (pf::succeeded(storage->OpenStorage(e.name, kRead, &sub)) && sub) {
                readStorage(sub, depth + 1);
                sub->Release();
            }
        }
    }
}

// A manager's stream as the program writes it: archive, coder, checksum.
void writeManagerStream(pf::IStorage *storage, const QString &name, const QByteArray &payload)
{
    CChecksumStreamFile file;
    if (!file.CreateStream(storage, name, kWrite))
        return;
    {
        COXCompressedFile coder;
        coder.Attach(&file, COXCompressedFile::modeWrite);
        pf::Archive archive(&coder, pf::Archive::store, 4096);
        archive.WriteString(QString::fromLatin1(payload));
        archive.Write(payload.constData(), pf::u32(payload.size()));
        archive.Close();
        coder.Close();
    }
    file.Close();
}

void makeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    const QByteArray text = QByteArray("<drawer name=\"Work\">Links &amp; notes</drawer>\r\n").repeated(60);
    {
        auto *desk = new CDesktopFileStorage(nullptr);
        if (pf::succeeded(desk->Open(folder + QStringLiteral("/plain.zrd"), true, false))) {
            desk->WriteVersion();
            desk->Commit(pf::STGC_DEFAULT);
            desk->Release();
        } else {
            delete desk;
        }
    }
    {
        auto *desk = new CDesktopFileStorage(nullptr);
        if (pf::succeeded(desk->Open(folder + QStringLiteral("/streams.zrd"), true, false))) {
            desk->WriteVersion();
            writeManagerStream(desk, QStringLiteral("Drawers"), text);
            pf::IStorage *sub = nullptr;
            if (pf::succeeded(desk->CreateStorageA(QStringLiteral("Panels"), kWrite, &sub)) && sub) {
                writeManagerStream(sub, QStringLiteral("State"), text.left(300));
                sub->Commit(pf::STGC_DEFAULT);
                sub->Release();
            }
            desk->Commit(pf::STGC_DEFAULT);
            desk->Release();
        } else {
            delete desk;
        }
    }
    {
        CExportFile exported;
        if (exported.Create(nullptr, folder + QStringLiteral("/export.zrx"))) {
            writeManagerStream(exported.root(), QStringLiteral("Export Data"), text);
            exported.Close();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vr.*=false"));
    if (const char *seeds = std::getenv("VR_FUZZ_MAKE_SEEDS")) {
        makeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    static const std::string path = "/dev/shm/vr-deskfuzz-" + std::to_string(::getpid()) + ".zrd";
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const QString file = QString::fromStdString(path);

    auto *desk = new CDesktopFileStorage(nullptr);
    if (pf::succeeded(desk->Open(file, false, true))) {
        (void)desk->CheckVersion();
        (void)desk->IsCurrentVersion();
        readStorage(desk, 0);
        desk->Release();
    } else {
        delete desk;
    }

    CExportFile exported;
    if (exported.Open(nullptr, file))
        readStorage(exported.root(), 0);
    exported.Close();
    return 0;
}
