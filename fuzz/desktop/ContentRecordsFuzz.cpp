// Fuzz target for the content records and the alias-file reader. The first
// byte chooses the reader, the rest is its record:
//   0 cabinet, 1 drawer, 2 section, 3 link (through the Link Manager),
//   4 Template Manager, 5 Alias Manager record, 6 Duzeved Oruzoza export
//   record, 7 a whole alias file (checksum, coder, header, record).
// A record must load or end in an archive or file exception, never crash or
// allocate beyond its bytes; one that loads must write, and what it writes
// must load again to the same bytes.
//
// With VR_FUZZ_MAKE_SEEDS=<folder> in the environment the target writes the
// records of a small desktop there through the product's writers and exits.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_AliasManager.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_Drawer.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_Section.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "fuzz/desktop/FuzzServices.h"
#include "platform/core/Exception.h"
#include "platform/fs/VolumeSerials.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// A macro and not a function, so that the text of the condition and the line of the caller reach
// checkAt. It does not depend on NDEBUG, unlike assert, so the conditions hold in every build, and
// calls made inside them, such as load(), always run.
#define check(ok) checkAt(ok, #ok, __LINE__)
void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d: %s\n", line, what);
        std::abort();
    }
}

// Reports no volumes at all, so what an alias manager reads does not vary with the disks of the
// machine that runs the target. The managers keep using it after SetVolumeProvider, so it is
// declared before them and destroyed after them.
class NoVolumes : public pf::fs::VolumeProvider
{
public:
    QList<pf::fs::VolumeWithSerial> volumes() override { return {}; }
};

// The objects shared by all inputs of a run. Both managers are published in contentServices()
// before the templates' Init runs, and the same top object serves as both arguments of Init.
struct World
{
    World()
    {
        top = new CZRO_BaseObject;
        links = new CZRO_LinkManager(fuzz::decliningServices());
        contentServices().linkManager = links;
        templates = new CZRO_TemplateManager(fuzz::decliningServices());
        contentServices().templates = templates;
        templates->Init(top, top);
    }
    CZRO_BaseObject *top;
    CZRO_LinkManager *links;
    CZRO_TemplateManager *templates;
};

World &world()
{
    // Built on the first call and never deleted. The static pointer keeps it reachable, so the
    // leak checker does not report it.
    static World *w = new World;
    return *w;
}

// Nothing is caught here: a record that loaded but throws while being written ends the run as a
// finding.
QByteArray store(const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    body(ar);
    // Closing comes before Detach, so that whatever the archive still buffers is in the file when
    // its bytes are taken.
    ar.Close();
    return file.Detach();
}

// Loads; false when the record was refused as the readers say.
bool load(const QByteArray &bytes, const std::function<void(pf::Archive &)> &body)
{
    // Only these three exceptions count as a refusal; any other escapes and stops the fuzzer. A
    // refused record may leave the caller's object partly filled, so callers either drop it or
    // test it in that state on purpose.
    try {
        pf::MemFile file;
        file.Attach(bytes);
        pf::Archive ar(&file, pf::Archive::load);
        body(ar);
        return true;
    } catch (const pf::ArchiveException &) {
    } catch (const pf::FileException &) {
    } catch (const pf::MemoryException &) {
    }
    return false;
}

// Loads into a fresh object; one that loads writes, and that reads back to
// the same bytes.
template <typename T> void roundTrip(const QByteArray &bytes, const std::function<T *()> &make)
{
    // The input itself is not compared, since a reader may accept bytes that the writer would put
    // differently. Input A loads into first, which writes B; B loads into second, which writes C;
    // B and C must be equal, while A and B may differ.
    T *first = make();
    if (load(bytes, [&](pf::Archive &ar) { first->Serialize(ar); })) {
        const QByteArray written = store([&](pf::Archive &ar) { first->Serialize(ar); });
        T *second = make();
        check(load(written, [&](pf::Archive &ar) { second->Serialize(ar); }));
        check(store([&](pf::Archive &ar) { second->Serialize(ar); }) == written);
        CZRO_BaseObject::deleteOwned(second);
    }
    // Reached after a refusal too, so destroying a half-loaded object is exercised as well.
    CZRO_BaseObject::deleteOwned(first);
}

struct User : ILinkUser
{
    void OnLinkChanged(CZR_Link *, int) override { }
};

void fuzzLink(const QByteArray &bytes)
{
    User user;
    CZR_Link *link = nullptr;
    // The load can succeed and still give a null link, which leaves nothing to write.
    if (!load(bytes, [&](pf::Archive &ar) { link = world().links->ReadLink(ar, nullptr, &user); }) || !link)
        return;
    const QByteArray written = store([&](pf::Archive &ar) { link->Serialize(ar); });
    // The link manager outlives this call while user is on its stack, so the link is given back
    // before returning. The record is written first, and link is not touched afterwards.
    world().links->ReleaseLink(link, &user);
    // A plain link, read without the manager. It only has to load; its bytes are not compared.
    CZR_Link again;
    check(load(written, [&](pf::Archive &ar) { again.Serialize(ar); }));
}

void fuzzAliasRecord(const QByteArray &bytes)
{
    NoVolumes none;
    CZRO_AliasManager first { fuzz::decliningServices() };
    first.SetVolumeProvider(&none);
    if (!load(bytes, [&](pf::Archive &ar) { first.Serialize(ar); }))
        return;
    const QByteArray written = store([&](pf::Archive &ar) { first.Serialize(ar); });
    CZRO_AliasManager second { fuzz::decliningServices() };
    second.SetVolumeProvider(&none);
    check(load(written, [&](pf::Archive &ar) { second.Serialize(ar); }));
    check(store([&](pf::Archive &ar) { second.Serialize(ar); }) == written);
}

void fuzzAliasFile(const QByteArray &bytes)
{
    // The process id keeps parallel fuzzing processes out of each other's folder.
    static const QString folder = QStringLiteral("/dev/shm/vr-aliasfuzz-%1").arg(::getpid());
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Aliases.zra");
    // Files left by the previous input go first, otherwise one of them could satisfy the last
    // check of this function although the present file was lost.
    for (const QString &old : QDir(folder).entryList(QDir::Files))
        QFile::remove(folder + QLatin1Char('/') + old);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(bytes);
    f.close();
    NoVolumes none;
    CZRO_AliasManager manager { fuzz::decliningServices() };
    manager.SetVolumeProvider(&none);
    manager.SetFilePath(path);
    // True loads the file; makeSeeds passes false to write one.
    const int result = manager.LoadSaveFile(true);
    check(result == 1 || result == 0 || result == -1 || result == -4);
    // Nothing is lost: a bad file stays on the disk, here or aside.
    check(!QDir(folder).entryList(QDir::Files).isEmpty());
}

void fuzzExport(const QByteArray &bytes)
{
    CZRO_CabinetManager first { fuzz::decliningServices() };
    if (!load(bytes, [&](pf::Archive &ar) { first.ReadExportRecord(ar); }))
        return;
    const QByteArray written = store([&](pf::Archive &ar) { first.WriteExportRecord(ar); });
    CZRO_CabinetManager second { fuzz::decliningServices() };
    // The second manager must accept the written record, but it is not written again for
    // comparison.
    check(load(written, [&](pf::Archive &ar) { second.ReadExportRecord(ar); }));
}

void makeSeeds(const QString &folder)
{
    QDir().mkpath(folder);
    // The kind byte put in front is the one LLVMFuzzerTestOneInput switches on, so it must match
    // the case numbers there: "drawer" starts with 1 and goes to the CZRO_Drawer reader.
    auto put = [&](const char *name, char kind, const QByteArray &record) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1, kind) + record);
    };
    CZRO_CabinetManager manager { fuzz::decliningServices() };
    manager.AttachToParent(world().top);
    // Nothing is inserted before this, so the seeds rely on AttachToParent giving the manager a
    // cabinet that already has a drawer.
    CZRO_Cabinet *cabinet = manager.cabinetAt(0);
    CZRO_Drawer *drawer = cabinet->drawerAt(0);
    CZRO_Section *web = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
    web->SetWebLink(
        QStringLiteral("http://example.com/feed"), QStringLiteral("s"), QStringLiteral("f"), CGuid(), true);
    CZRO_Section *rec = drawer->InsertSection(INSERT_LAST, nullptr, nullptr, CZRO_Drawer::noNotify);
    rec->SetRecordingLink(QStringLiteral("start"), QByteArray("recorded steps"), true, true);
    put("cabinet", 0, store([&](pf::Archive &ar) { cabinet->Serialize(ar); }));
    put("drawer", 1, store([&](pf::Archive &ar) { drawer->Serialize(ar); }));
    put("section", 2, store([&](pf::Archive &ar) { web->Serialize(ar); }));
    put("link-web", 3, store([&](pf::Archive &ar) { web->link()->Serialize(ar); }));
    put("link-recording", 3, store([&](pf::Archive &ar) { rec->link()->Serialize(ar); }));
    put("link-home", 3, store([&](pf::Archive &ar) { drawer->sectionAt(0)->link()->Serialize(ar); }));
    put("templates", 4, store([&](pf::Archive &ar) { world().templates->Serialize(ar); }));
    put("export", 6, store([&](pf::Archive &ar) { manager.WriteExportRecord(ar); }));

    NoVolumes none;
    CZRO_AliasManager aliases { fuzz::decliningServices() };
    aliases.SetVolumeProvider(&none);
    aliases.Init(nullptr);
    aliases.AddUserAlias(nullptr, QStringLiteral("%UA_1%"), QStringLiteral("/srv/data"), QStringLiteral("c"));
    put("aliases", 5, store([&](pf::Archive &ar) { aliases.Serialize(ar); }));
    // A whole alias file comes only from LoadSaveFile, so it is written to a temporary name, read
    // back raw and stored with its kind byte. The temporary is removed, as it lacks that byte and
    // would be a misleading seed.
    const QString file = folder + QStringLiteral("/tmp-aliases.zra");
    aliases.SetFilePath(file);
    aliases.LoadSaveFile(false);
    QFile f(file);
    if (f.open(QIODevice::ReadOnly))
        put("alias-file", 7, f.readAll());
    f.remove();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("vr.*=false"));
    if (const char *seeds = std::getenv("VR_FUZZ_MAKE_SEEDS")) {
        // Runs after logging is silenced and exits before any fuzzing starts.
        makeSeeds(QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // One byte is needed to choose the reader; the upper limit is 262144 bytes.
    if (size < 1 || size > (1u << 18))
        return 0;
    // Fills contentServices() before any reader runs, including those that never call world()
    // themselves.
    world();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // The remainder makes every first byte valid: 11 gives 3, the link reader, and only a
    // remainder of 7 reaches the default case.
    switch (data[0] % 8) {
    case 0:
        roundTrip<CZRO_Cabinet>(bytes, [] { return new CZRO_Cabinet; });
        break;
    case 1:
        roundTrip<CZRO_Drawer>(bytes, [] { return new CZRO_Drawer; });
        break;
    case 2:
        roundTrip<CZRO_Section>(bytes, [] { return new CZRO_Section; });
        break;
    case 3:
        fuzzLink(bytes);
        break;
    case 4: {
        CZRO_BaseObject top;
        CZRO_TemplateManager *t = new CZRO_TemplateManager(fuzz::decliningServices());
        CZRO_TemplateManager *saved = contentServices().templates;
        // The fresh manager stands in for the shared one, so code that looks it up through
        // contentServices() while the record loads finds the one being filled.
        contentServices().templates = t;
        t->Init(&top, &top);
        load(bytes, [&](pf::Archive &ar) { t->Serialize(ar); });
        // The result of load is ignored: even after a refusal the manager must still be able to
        // write.
        store([&](pf::Archive &ar) { t->Serialize(ar); });
        CZRO_BaseObject::deleteOwned(t);
        // Without this the next input would find a pointer to the deleted manager. The deletion
        // also comes before top goes out of scope.
        contentServices().templates = saved;
        break;
    }
    case 5:
        fuzzAliasRecord(bytes);
        break;
    case 6:
        fuzzExport(bytes);
        break;
    default:
        fuzzAliasFile(bytes);
        break;
    }
    return 0;
}
