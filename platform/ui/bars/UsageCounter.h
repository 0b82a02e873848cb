#pragma once
// The kit's command-usage counter: how often each command was chosen from
// a menu, and the total. Stored as an int32 total, then the map in MFC's
// map form (count, then key and value as int32 pairs, ascending by id).
//
// Reading checks the count against the bytes left before it allocates; a
// short or damaged record throws the archive's exception.

#include "platform/core/Types.h"

#include <map>

namespace pf {
class Archive;
}

namespace pf::ui {

class UsageCounter
{
public:
    void addCommandUsage(u32 command);
    u32 usage(u32 command) const;
    u32 total() const { return m_total; }
    void forget(u32 command);
    void reset();
    // Whether the command is among the frequently used (menus in
    // recently-used mode show it).
    bool isFrequentlyUsed(u32 command) const;
    void Serialize(Archive &ar);
    const std::map<u32, u32> &counts() const { return m_counts; }

private:
    u32 m_total = 0;
    std::map<u32, u32> m_counts;
};

} // namespace pf::ui
