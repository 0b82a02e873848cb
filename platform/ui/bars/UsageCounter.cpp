#include "platform/ui/bars/UsageCounter.h"

#include "platform/serial/Archive.h"

namespace pf::ui {

void UsageCounter::addCommandUsage(u32 command)
{
    ++m_total;
    ++m_counts[command];
}

u32 UsageCounter::usage(u32 command) const
{
    const auto it = m_counts.find(command);
    return it == m_counts.end() ? 0 : it->second;
}

void UsageCounter::forget(u32 command)
{
    const auto it = m_counts.find(command);
    if (it == m_counts.end())
        return;
    m_total -= std::min(m_total, it->second);
    m_counts.erase(it);
}

void UsageCounter::reset()
{
    m_total = 0;
    m_counts.clear();
}

bool UsageCounter::isFrequentlyUsed(u32 command) const
{
    // Frequent: used at least as often as the average of the used commands.
    if (m_counts.empty())
        return false;
    const u32 n = usage(command);
    return n > 0 && u64(n) * m_counts.size() >= m_total;
}

void UsageCounter::Serialize(Archive &ar)
{
    if (ar.IsStoring()) {
        ar << m_total;
        ar.WriteCount(u32(m_counts.size()));
        for (const auto &[id, n] : m_counts)
            ar << id << n;
        return;
    }
    u32 total = 0;
    ar >> total;
    const u32 count = ar.ReadCount();
    // Eight bytes per pair must still be there before anything is kept.
    ar.requireBytes(count, 8);
    std::map<u32, u32> counts;
    for (u32 i = 0; i < count; ++i) {
        u32 id = 0, n = 0;
        ar >> id >> n;
        counts[id] = n;
    }
    m_total = total;
    m_counts = std::move(counts);
}

} // namespace pf::ui
