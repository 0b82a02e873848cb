/*
 * Pairs a numeric code with a heap text that each status owns alone. SetError replaces both
 * together, so a detail never outlives the code it came with, and copying duplicates the text
 * rather than sharing it.
 */
#include "archive/engine/ALStatus.h"

#include "archive/engine/ALHeapText_p.h"

#include <cstdarg>
#include <cstdio>

ALStatus::ALStatus(const ALStatus &other)
    : m_code(other.m_code)
    , m_detailLength(other.m_detailLength)
    , m_hasDetail(other.m_hasDetail)
    , m_detail(alHeapCopy(alHeapText(other.m_detail)))
{
}

ALStatus &ALStatus::operator=(const ALStatus &other)
{
    if (this != &other) {
        m_code = other.m_code;
        m_detailLength = other.m_detailLength;
        m_hasDetail = other.m_hasDetail;
        m_detail = alHeapCopy(alHeapText(other.m_detail));
    }
    return *this;
}

int ALStatus::SetError(int code, const char *format, ...)
{
    m_code = code;
    m_hasDetail = false;
    // The old text is freed before the new one is formatted, so no argument may point into this
    // status's own detail.
    m_detail.reset();
    if (format) {
        char work[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(work, sizeof work, format, args);
        va_end(args);
        m_detail = alHeapCopy(work);
        m_hasDetail = true;
    }
    return code;
}

const char *ALStatus::GetStatusDetail() const
{
    if (m_hasDetail)
        return alHeapText(m_detail);
    return m_code ? "Unable to allocate memory for error detail message" : "No errors";
}
