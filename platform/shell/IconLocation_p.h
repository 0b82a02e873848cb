#pragma once
// Where a file-system item's icon comes from: the theme icon of its type
// ("inode-directory", the MIME type's icon name), per class.

#include "platform/com/RefCounted.h"
#include "platform/shell/IExtractIconA.h"

namespace pf::shell {

class IconLocation final : public IExtractIconA, public RefCounted
{
public:
    IconLocation(QString path, bool folder)
        : RefCounted(1)
        , m_path(std::move(path))
        , m_folder(folder)
    {
    }
    HResult QueryInterface(const Guid &iid, void **out) override;
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    HResult GetIconLocation(u32 flags, QString *location, int *index, u32 *outFlags) override;
    HResult Extract(const QString &location, u32 index, void **large, void **small, u32 sizes) override;

private:
    QString m_path;
    bool m_folder;
};

// The theme icon name of a path's type (folders open or closed).
QString iconNameOfPath(const QString &path, bool folder, bool open);

} // namespace pf::shell
