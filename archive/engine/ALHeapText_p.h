#pragma once
// Exact heap copies of texts for the library's many small per-member
// objects: a pointer in place of a string object, nothing for an empty text.

#include <cstring>
#include <memory>
#include <string_view>

// A copy of text with its terminator; null for an empty text.
inline std::unique_ptr<char[]> alHeapCopy(std::string_view text)
{
    if (text.empty())
        return nullptr;
    auto copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = 0;
    return copy;
}

// The text of a copy made by alHeapCopy ("" for none).
inline const char *alHeapText(const std::unique_ptr<char[]> &copy)
{
    return copy ? copy.get() : "";
}
