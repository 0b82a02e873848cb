#pragma once
// When a feed is due for a refresh and when a headline counts as old: the
// update interval and age codes the feed nodes carry, over automation dates
// (days). A null or invalid time (0, NaN, out of range) makes a span
// invalid, and an invalid span is never due and never old.

#include "platform/core/Types.h"

// Interval codes: 0 the default code, 1-5 10, 15, 30 minutes, 1, 2 hours,
// 6-13 3, 4, 6, 8, 12 hours, 1, 7, 30 days (as the choices read); any other
// code never. `defaultCode` stands for code 0 (0 there is never).
bool IsFeedDue(double now, double lastUpdate, pf::i32 code, pf::i32 defaultCode);

// Age codes: -1 always (given a valid received date), 0 the default code (0 there is never), 1-7 1, 3, 7,
// 30, 91, 182, 364 days; any other code never.
bool IsHeadlineOld(double now, double received, pf::i32 code, pf::i32 defaultCode);

// Whole seconds of a span (the scheduler's), -1 for an invalid one.
pf::i64 WholeSecondsBetween(double earlier, double later);
