#include "platform/core/CodePage.h"
#include "platform/shell/IdList.h"
#include "platform/shell/ShellTypes.h"

#include <cstring>

namespace pf::shell {

QString strRetToString(const StrRet &name, const u8 *item)
{
    switch (name.type) {
    case StrRet::WStr:
        return name.wstr;
    case StrRet::CStr:
        return cp::fromSystem(name.cstr);
    case StrRet::Offset: {
        if (!item)
            return {};
        const u16 cb = itemSize(item);
        if (name.offset >= cb)
            return {};
        const char *s = reinterpret_cast<const char *>(item + name.offset);
        const size_t n = strnlen(s, cb - name.offset);
        return cp::fromSystem(QByteArrayView(s, qsizetype(n)));
    }
    }
    return {};
}

} // namespace pf::shell
