#pragma once
// Texts by numeric id, the stand-in for a module's string resources.
//
// A deliverable keeps its texts in res/*.strings files, one entry a line:
//     <id><TAB><text>
//     <id><TAB><symbol><TAB><text>
// The id is decimal, 0..65535, each id once per file. The symbol, a C++ name
// given once per file, names the id in code. Lines that are empty or start
// with '#' are comments. Inside a text three escapes are known: "\n" (line
// break), "\t" (tab) and "\\" (a backslash); any other backslash is an error
// at build time, and so is a bad symbol (tabs separate the columns, so a text
// writes its tabs as "\t"). Texts are UTF-8 and kept exactly, typos included.
//
// vr_add_string_table() (cmake/Velunor.cmake, generator StringTableGen.py)
// turns a file into a generated source whose static object registers the
// table when its module starts; it unregisters when the module unloads. The
// named ids go into a header per table, "strings/<table>.h", of constants
// (`constexpr int IDS_SEEK_FAILED = 32001;`): code includes it where it names
// ids and looks the texts up with loadString() as ever.
//
// Each module (program or shared library) has its own registry: this target
// is built with hidden symbols, so a library loaded by name finds the texts
// of the module it runs in before the program's. A module may register
// several tables; lookups search them in registration order, then, for an id
// none of them has, the other modules' (platform/core/TextModules.h), as a
// shared helper shows a text by its caller's id.
//
// Threads: registration happens at start-up and unload; lookups may run on any
// thread (archive jobs load texts in workers).
// Errors: a missing id gives an empty string; loadString() also logs it.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <optional>

namespace pf {

class StringTable
{
public:
    struct Entry
    {
        int id;
        const char *utf8;
    };

    // Keeps a pointer to the entries, which must outlive the registration
    // (generated tables are static arrays). Returns false, and logs, when a
    // table of that name is already registered in this module.
    static bool registerTable(QStringView name, const Entry *entries, std::size_t count);
    static void unregisterTable(QStringView name);

    // The text of an id from the first table that has it.
    static std::optional<QString> find(int id);
    // Empty when no table has the id.
    static QString text(int id);
    static bool contains(int id);
    // The text of an id in the named table only.
    static std::optional<QString> find(QStringView table, int id);

    // A static registration, as the generated sources make.
    class Registration
    {
    public:
        Registration(const char16_t *name, const Entry *entries, std::size_t count);
        ~Registration();
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

    private:
        const char16_t *m_name;
        bool m_registered;
    };
};

// The text of a string resource: the one look-up the program's code uses. A
// missing id gives an empty string and a warning in the log.
QString loadString(int id);

// Command strings are "prompt\ntooltip\nmenu\nlabel". The part with the given
// index (0 prompt, 1 tooltip, ...) up to the next line break; empty when the
// text has fewer parts.
QString commandSubString(QStringView command, int index);
// The tip shown for a control or command: all that follows the first line
// break, at most 80 characters; empty when there is no line break.
QString commandTooltip(QStringView command);

// A text with printf-style fields ("%s", "%d", "%u") filled in order by the
// given texts, "%%" giving "%"; fields with no text left stay empty, extra
// texts are dropped. The texts are put in as they are, never read as fields.
QString fillText(QStringView format, const QStringList &texts = {});
// fillText over the text of an id.
QString loadString(int id, const QStringList &texts);

} // namespace pf
