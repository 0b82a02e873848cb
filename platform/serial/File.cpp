#include "platform/serial/File.h"

namespace pf {

File::~File() = default;

QString File::filePath() const
{
    return {};
}

std::optional<u64> File::knownRemaining() const
{
    return std::nullopt;
}

} // namespace pf
