#pragma once
// The links settings block: 80 signed 32-bit values for the whole process,
// which the desktop host replaces at once and the feed services, the
// headline list and the notify window read from any thread without a lock.
// Until the host writes it the block holds the defaults below.

#include "platform/core/Types.h"

#include <array>
#include <atomic>

struct LinkSettings
{
    enum Index {
        AutoUpdate = 0,
        DefaultInterval = 1,
        AutoRemoveOld = 2,
        DefaultAge = 3,
        ColourPlain = 4,
        ColourOld = 5,
        ColourNew = 6,
        ColourImportant = 7,
        AskBeforeRemoval = 74,
        ShowNotifyWindow = 75,
        PlaySound = 76,
        NotifyHideSeconds = 77,
        CheckPeriodSeconds = 78,
        Count = 80
    };

    std::array<std::atomic<pf::i32>, Count> values;

    LinkSettings() { reset(); }
    void reset();
    pf::i32 get(int index) const { return values[size_t(index)].load(std::memory_order_relaxed); }
    void set(int index, pf::i32 value) { values[size_t(index)].store(value, std::memory_order_relaxed); }
    // The host's write and read of the whole block (320 bytes).
    void write(const pf::i32 *block);
    void read(pf::i32 *block) const;
};

LinkSettings &linkSettings();
