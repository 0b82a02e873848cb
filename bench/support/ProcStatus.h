#pragma once
// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); 0 when it cannot
// be read.

#include <fstream>
#include <string>

namespace bench {

inline long statusKb(const char *field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

} // namespace bench
