#pragma once
// The error channel of every archive object (storages, engines, lists,
// archives): a code (0 success, negative error) and a formatted detail text.
// An error is sticky: it stays until SetError(0, nullptr) or the owner's
// ClearError().

#include <memory>

class ALStatus
{
public:
    ALStatus() = default;
    ALStatus(const ALStatus &other);
    ALStatus &operator=(const ALStatus &other);
    ~ALStatus() = default;

    // Sets the code and, when format is not null, a printf-style detail
    // (formatted into at most 2048 bytes). Returns code.
    int SetError(int code, const char *format, ...) __attribute__((format(printf, 3, 4)));

    int GetStatusCode() const { return m_code; }
    operator int() const { return m_code; }

    // The detail, or "No errors" / "Unable to allocate memory for error
    // detail message" when none was given.
    const char *GetStatusDetail() const;

private:
    int m_code = 0;
    // One status in every storage and engine: the length (not used, and
    // always 129) and the flag share one word with nothing in between.
    unsigned short m_detailLength = 129;
    bool m_hasDetail = false;
    std::unique_ptr<char[]> m_detail; // every storage has a status: no string object
};
