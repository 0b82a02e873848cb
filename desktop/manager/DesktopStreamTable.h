#pragma once
// The streams of the desktop file, one row each: its mask bit, where it
// lives, its version text, the progress texts of its load and save, its
// places in the load, the save and the check's report, what a failed load
// asks and the routine that reads and writes it.
//
// A new stream is one row here with its routine (DesktopStreamTable.cpp) and
// its bit in DesktopStreamMask.h; the check, the load and save sequences, the
// desktop document and the Desktop Manager all take it from the table.
//
// Threading: the table is constant; routines run on the user-interface thread.

#include "platform/core/Types.h"

#include <functional>
#include <vector>

class CDesktopFileStorage;
class CProgressSink;
class CZRO_DesktopManager;

namespace pf {
class Archive;
}

// What a failed manager load asks: OK goes on, Cancel stops the load
// (AskStop); optional parts are skipped quietly when missing and never stop
// the load (AskOptional); the cabinets ask and always go on (AskContinue).
enum class StreamLoadRule { AskStop, AskOptional, AskContinue };

// Which saves write a stream: every save (also a save of the settings
// alone), or only a save of the whole desktop.
enum class StreamSavePart { Settings, All };

// One call of a row's routine.
struct DesktopStreamCall
{
    CZRO_DesktopManager *manager = nullptr;
    CDesktopFileStorage *file = nullptr;
    bool load = false;
    bool verify = false;
    CProgressSink *progress = nullptr;
    // The record of the application's own streams (the manager streams
    // bring their own).
    std::function<void(pf::Archive &)> record;
    // What the application's records answer when they throw.
    int thrownResult = 0;
};

struct DesktopStreamRow
{
    pf::u32 bit;
    // The storage the stream is in (null: the root) and its name; for the
    // cabinets, their storage and its index stream.
    const char *storage;
    const char *name;
    const char *version;
    // Progress actions of the load and the save.
    int loadText;
    int saveText;
    // The stream's name in the check's report (0: not named) and its place
    // there; rows of one name are named once.
    int reportText;
    int reportPosition;
    // Place in the managers' load (0: loaded by the application apart), the
    // messages of a failed load and of a wrong version, the rule, and
    // whether the failed part is emptied.
    int loadPosition;
    int loadFailText;
    int versionText;
    StreamLoadRule rule;
    bool resetOnFailure;
    // Place in the save (0: written by the application apart).
    int savePosition;
    StreamSavePart savePart;
    // Reads or writes the stream: a code of StreamResult.
    int (*routine)(const DesktopStreamRow &row, DesktopStreamCall &call);
    // What a load does for the part when its stream is not read (null:
    // nothing).
    void (*reset)(CZRO_DesktopManager &manager);
};

namespace desktopstreams {

// Every row, in bit order.
const std::vector<DesktopStreamRow> &table();
// The row of a bit; null for none.
const DesktopStreamRow *find(pf::u32 bit);
// The rows of the managers' load, save and the check's report, in order.
const std::vector<const DesktopStreamRow *> &loadOrder();
const std::vector<const DesktopStreamRow *> &saveOrder();
const std::vector<const DesktopStreamRow *> &reportOrder();
// Runs the row of a bit; Failed for a bit without one.
int run(pf::u32 bit, DesktopStreamCall &call);

} // namespace desktopstreams
