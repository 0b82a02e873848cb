#include "desktop/browser/ui/StateShellSource.h"

#include "desktop/browser/ShellBrowserEngine.h"
#include "desktop/pidl/PidlHelpers.h"
#include "desktop/states/ui/IStateShellSource.h"
#include "desktop/states/ui/StatePages.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/IShellFolder.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"

#include <QWidget>

#include <memory>

namespace {

using pf::ComPtr;
using pf::shell::IdList;
using pf::shell::IShellFolder;

QIcon smallIcon(const IdList &list)
{
    pf::shell::FileInfo info;
    pf::shell::FileIcons::instance().fileInfo(
        list.data(), pf::shell::shgfi::ICON | pf::shell::shgfi::SMALLICON, &info);
    return info.icon;
}

class EngineStateShellSource final : public IStateShellSource
{
public:
    explicit EngineStateShellSource(CShellBrowserEngine *engine)
        : m_engine(engine)
    {
    }

    bool describeFolder(const IdList &folder, QString *name, QIcon *icon) const override
    {
        if (folder.isNull() || !bindable(folder))
            return false;
        bool ok = false;
        *name = GetPidlShownAddress(folder.data(), &ok);
        if (!ok || name->isEmpty())
            m_engine->archives().GetDisplayName(folder.data(), pf::shell::shgdn::NORMAL, name);
        *icon = smallIcon(folder);
        return true;
    }

    bool enumerate(const IdList &folder, std::vector<Entry> *items) const override
    {
        items->clear();
        auto f
            = ComPtr<IShellFolder>::adopt(folder.isNull() ? nullptr : m_engine->GetFolderOf(folder.data()));
        namespace shcontf = pf::shell::shcontf;
        const pf::u32 kinds = shcontf::FOLDERS | shcontf::NONFOLDERS
            | (m_engine->options().showsHiddenItems() ? shcontf::INCLUDEHIDDEN : 0u);
        ComPtr<pf::shell::IEnumIDList> e;
        if (!f || pf::failed(f->EnumObjects(nullptr, kinds, e.put())) || !e)
            return false;
        IdList relative;
        while (e->Next(&relative) == pf::S_OK) {
            Entry entry;
            pf::shell::StrRet s;
            if (pf::succeeded(f->GetDisplayNameOf(relative.data(), pf::shell::shgdn::NORMAL, &s)))
                entry.name = pf::shell::strRetToString(s, relative.data());
            entry.list = folder.concat(relative);
            entry.icon = smallIcon(entry.list);
            items->push_back(std::move(entry));
        }
        return true;
    }

    bool sameItem(const IdList &a, const IdList &b) const override
    {
        return !a.isNull() && !b.isNull() && m_engine->ComparePidls(a.data(), b.data(), true);
    }

    QList<QByteArray> verbs(const IdList &item, bool *isFolder) const override
    {
        *isFolder = false;
        ComPtr<IShellFolder> parent;
        IdList last;
        if (item.isNull() || !m_engine->BindPidl(item.data(), parent.put(), &last) || !parent)
            return {};
        pf::u32 attributes = pf::shell::sfgao::FOLDER;
        const pf::u8 *rel = last.data();
        if (pf::succeeded(parent->GetAttributesOf(1, &rel, &attributes)))
            *isFolder = (attributes & pf::shell::sfgao::FOLDER) != 0;
        return m_engine->menus().ContextMenuVerbs(item.data());
    }

    IdList chooseFolder(
        const IdList &root, const IdList &start, QWidget *anchor, const QRect &r) const override
    {
        // The drop-down's height.
        constexpr int height = 300;
        const QRectLike rect { r.left(), r.top(), r.right() + 1, r.bottom() + 1 };
        IdList chosen;
        if (pf::failed(m_engine->hostBrowser().ShowFolderDropDown(
                root.data(), start.data(), anchor, rect, height, 0, &chosen)))
            return {};
        return chosen;
    }

private:
    bool bindable(const IdList &folder) const
    {
        // The engine's tree may still hold a folder that is gone.
        return m_engine->refresh().ItemExists(folder.data())
            && bool(ComPtr<IShellFolder>::adopt(m_engine->GetFolderOf(folder.data())));
    }

    CShellBrowserEngine *m_engine;
};

std::unique_ptr<EngineStateShellSource> &installed()
{
    static std::unique_ptr<EngineStateShellSource> source;
    return source;
}

} // namespace

void InstallStateShellSource(CShellBrowserEngine *engine)
{
    CStatePages::setShellSource(nullptr);
    installed() = engine ? std::make_unique<EngineStateShellSource>(engine) : nullptr;
    CStatePages::setShellSource(installed().get());
}
