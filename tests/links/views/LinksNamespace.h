#pragma once
// The links root as a desktop item for one test: a registry of the test's
// own with the root's NameSpace key and class name, and the library's class
// factory registered in process, so the desktop lists "Velunor Bookmark" and
// binds it to the root folder object.

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/IClassFactory.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/shell/Shell.h"

#include <QTemporaryDir>

#include <memory>

namespace linktest {

class LinksNamespace
{
public:
    LinksNamespace()
    {
        m_previous = pf::Registry::replaceProgram(
            std::make_unique<pf::Registry>(m_dir.filePath(QStringLiteral("reg"))));
        pf::Registry &reg = pf::Registry::program();
        const QString clsid = CLSID_VelunorLink.toRegistryString();
        pf::RegistryKey key;
        reg.createKey(pf::RegistryRoot::CurrentUser,
            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Desktop\\NameSpace\\")
                + clsid,
            &key);
        pf::RegistryKey cls;
        reg.createKey(pf::RegistryRoot::ClassesRoot, QStringLiteral("CLSID\\") + clsid, &cls);
        cls.setString(QString(), QStringLiteral("Velunor Bookmark"));
        pf::shell::setRegistry(&reg);
        void *f = nullptr;
        if (pf::succeeded(GetLinkClassObject(CLSID_VelunorLink, pf::IID_IClassFactory, &f)) && f) {
            m_factory = static_cast<pf::IClassFactory *>(f);
            pf::com::ClassRegistry::instance().registerClass(CLSID_VelunorLink, m_factory);
        }
    }
    ~LinksNamespace()
    {
        if (m_factory) {
            pf::com::ClassRegistry::instance().unregisterClass(CLSID_VelunorLink, m_factory);
            m_factory->Release();
        }
        pf::shell::setRegistry(nullptr);
        pf::Registry::replaceProgram(std::move(m_previous));
    }
    LinksNamespace(const LinksNamespace &) = delete;
    LinksNamespace &operator=(const LinksNamespace &) = delete;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<pf::Registry> m_previous;
    pf::IClassFactory *m_factory = nullptr;
};

} // namespace linktest
