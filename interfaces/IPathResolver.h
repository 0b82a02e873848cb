#pragma once
// The path-placeholder resolver's interface, handed to the links library.
// A placeholder path is "%NAME%" followed by the rest ("%PERSONAL%/Reports");
// a "\" in the rest (texts made on Windows) reads as "/". Names compare
// without case.

#include "platform/com/IUnknown.h"
#include "platform/shell/IdList.h"

#include <QString>

// Not inline: internal linkage, so no library exports these ids.
// {A0A0D9A4-BCE2-4F06-8500-21931274BAB2}
constexpr pf::Guid IID_IPathResolver { 0xA0A0D9A4, 0xBCE2, 0x4F06, 0x85, 0x00, 0x21, 0x93, 0x12, 0x74, 0xBA,
    0xB2 };

class IPathResolver : public pf::IUnknown
{
public:
    // S_OK with the name (index into the table, then the aliases);
    // E_INVALIDARG for a null out; E_FAIL when the index names nothing.
    virtual pf::HResult GetPlaceholderName(int index, QString *name, bool contraction) = 0;
    // S_OK with a new list; E_INVALIDARG for a plain path or a null out;
    // E_FAIL when no list results (also for a name without a folder).
    virtual pf::HResult ParsePath(const QString &text, pf::shell::IdList *list) = 0;
    virtual int GetPlaceholderCount(bool contraction) = 0;
    // 1 for a plain path, 0 for a placeholder path.
    virtual int IsPlainPath(const QString &text) = 0;
    // A placeholder path gives S_OK and the real path; a plain absolute path
    // S_OK and its placeholder form, or S_FALSE when none applies (out
    // untouched). E_INVALIDARG for an empty or relative text or a result of
    // `size` characters or more; E_FAIL for a name without a folder.
    virtual pf::HResult ExpandPath(const QString &text, QString *out, int size) = 0;

protected:
    ~IPathResolver() = default;
};
