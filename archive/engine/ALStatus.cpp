#include "archive/engine/ALStatus.h"

#include <cstdarg>
#include <cstdio>

int ALStatus::SetError(int code, const char *format, ...)
{
    m_code = code;
    m_hasDetail = false;
    m_detail.clear();
    if (format) {
        char work[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(work, sizeof work, format, args);
        va_end(args);
        m_detail = work;
        m_hasDetail = true;
    }
    return code;
}

const char *ALStatus::GetStatusDetail() const
{
    if (m_hasDetail)
        return m_detail.c_str();
    return m_code ? "Unable to allocate memory for error detail message" : "No errors";
}
