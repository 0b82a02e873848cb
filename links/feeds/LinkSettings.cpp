/*
 * Fills, copies in and copies out the process's settings block, one relaxed atomic value at a
 * time.
 */
#include "links/feeds/LinkSettings.h"

void LinkSettings::reset()
{
    for (auto &v : values)
        v.store(0, std::memory_order_relaxed);
    set(AutoUpdate, 1);
    set(DefaultInterval, 4); // one hour
    set(AutoRemoveOld, 1);
    set(DefaultAge, 3); // seven days
    set(ColourPlain, 0x000000);
    set(ColourOld, 0x808080);
    set(ColourNew, 0xFF0000);
    set(ColourImportant, 0x0000FF);
    set(AskBeforeRemoval, 1);
    set(ShowNotifyWindow, 1);
    set(PlaySound, 1);
    set(NotifyHideSeconds, 25);
    set(CheckPeriodSeconds, 180);
}

// The block must hold Count (80) values; a thread that reads meanwhile can see some old and some
// new ones.
void LinkSettings::write(const pf::i32 *block)
{
    for (int i = 0; i < Count; ++i)
        set(i, block[i]);
}

void LinkSettings::read(pf::i32 *block) const
{
    for (int i = 0; i < Count; ++i)
        block[i] = get(i);
}

LinkSettings &linkSettings()
{
    static LinkSettings settings;
    return settings;
}
