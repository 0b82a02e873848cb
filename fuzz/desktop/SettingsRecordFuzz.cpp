// Fuzz target for the Desktop Manager's settings record in "ZR Desktop"
// (with the base record, the panels' records, the pane table, the captions,
// the static data, the page options and the clean-up record inside):
//   - reading any bytes ends or throws an archive or file exception;
//   - whatever was read writes a record that reads back and writes the same
//     bytes again (option word 4 aside, which a read turns off, and the
//     splitter's layout, which has a target of its own);
//   - the pane table read is always a usable one.
// Built with clang's -fsanitize=fuzzer,address,undefined by tools/fuzz.

#include "desktop/manager/ZRO_DesktopManager.h"
#include "fuzz/desktop/FuzzServices.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/TestCommandUi.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

#define check(ok) checkAt(ok, #ok, __LINE__)
void checkAt(bool ok, const char *what, int line)
{
    if (!ok) {
        std::fprintf(stderr, "SettingsRecordFuzz: %s failed at line %d\n", what, line);
        std::abort();
    }
}

CZRO_DesktopManager &manager()
{
    static CZRO_DesktopManager *dm = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        // No windows: the hooks answer as a program without them.
        static TestCommandUi windows;
        auto *m = new CZRO_DesktopManager(nullptr, nullptr, fuzz::decliningServices(), windows.hooks());
        m->CreateManagers(nullptr, nullptr, 2);
        return m;
    }();
    return *dm;
}

QByteArray store(CZRO_DesktopManager &dm)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        dm.Serialize(ar);
        ar.Close();
    }
    return file.Detach();
}

// The record with the splitter's layout record cut out. The layout has its
// own fuzz target; its positions are worked out again on every read from
// the window's size (none here) and earlier layouts, so they are not
// expected to hold still through a read without a window.
QByteArray withoutLayout(CZRO_DesktopManager &dm, const QByteArray &record)
{
    pf::MemFile file;
    {
        pf::Archive ar(&file, pf::Archive::store);
        dm.splitterState().Serialize(ar, nullptr);
        ar.Close();
    }
    const QByteArray layout = file.Detach();
    const int at = record.indexOf(layout);
    check(at > 0);
    return record.left(at) + record.mid(at + layout.size());
}

bool load(CZRO_DesktopManager &dm, const QByteArray &bytes)
{
    pf::MemFile file;
    file.Attach(bytes);
    try {
        pf::Archive ar(&file, pf::Archive::load);
        dm.Serialize(ar);
        return true;
    } catch (const pf::Exception &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Every input starts from the same settings: a record that reads only
    // part of itself (an old version) leaves the rest as the last input
    // read it, which would make a finding depend on the inputs before it.
    CZRO_DesktopManager &dm = manager();
    static const QByteArray baseline = [&dm] {
        dm.ResetDesktopSettings(false);
        dm.values().setOptionWord(4, 1);
        const QByteArray once = store(dm);
        load(dm, once);
        dm.values().setOptionWord(4, 1);
        return store(dm);
    }();
    dm.ResetDesktopSettings(false);
    check(load(dm, baseline));
    if (!load(dm, QByteArray(reinterpret_cast<const char *>(data), int(size))))
        return 0;
    check(CDesktopPaneTable::IsValid(dm.paneLayout().paneTable().entries));
    dm.values().setOptionWord(4, 1);
    const QByteArray first = withoutLayout(dm, store(dm));
    check(load(dm, store(dm)));
    dm.values().setOptionWord(4, 1);
    const QByteArray again = withoutLayout(dm, store(dm));
    if (again != first) {
        int at = 0;
        while (at < first.size() && at < again.size() && first[at] == again[at])
            ++at;
        std::fprintf(stderr, "SettingsRecordFuzz: the record read back differs from byte %d\n", at);
    }
    check(again == first);
    return 0;
}
