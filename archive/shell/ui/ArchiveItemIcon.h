#pragma once
// The icon of one archive item (IExtractIconA): a member's icon is its
// type's, found by extension ("ZIPVIEW::.EXT"); folders and error items take
// the library's own pictures, which the caller takes from the module.

#include "platform/com/RefCounted.h"
#include "platform/shell/IExtractIconA.h"

#include <QString>

class CArchiveItemIcon final : public pf::shell::IExtractIconA, public pf::RefCounted
{
public:
    // kind: 1 file, 2 folder, 3 error 500, 4 error 502, 5 error 501.
    CArchiveItemIcon(const QString &name, int kind);
    ~CArchiveItemIcon() override;

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    pf::HResult GetIconLocation(pf::u32 flags, QString *location, int *index, pf::u32 *outFlags) override;
    pf::HResult Extract(
        const QString &location, pf::u32 index, void **large, void **small, pf::u32 sizes) override;

    // The library file whose picture indexes 4, 5, 10 and 11 stand for
    // folder, open folder, error and read error.
    static QString modulePath();

private:
    QString extension() const;

    QString m_name;
    int m_kind;
};
