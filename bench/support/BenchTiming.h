#pragma once
// The best time of several runs of a step, in milliseconds.

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace bench {

inline double bestMs(const std::function<void()> &run, int repeats = 5)
{
    double best = 1e18;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace bench
