/*
 * Turns a bare library name into a file in the program folder, opens it with dlopen and looks up
 * its exports. A Module owns one handle: moving passes it on, while destroying or reloading closes
 * it. Failures of loading, unloading and lookup go through fail(), which stores the text and logs
 * it. loadServer() instead keeps its modules in a process-wide table guarded by a mutex.
 */
#include "platform/com/Module.h"

#include "platform/com/ComLogging.h"

#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

#include <memory>
#include <mutex>
#include <utility>

namespace pf {

Module::~Module()
{
    unload();
}

Module::Module(Module &&o) noexcept
    : m_handle(std::exchange(o.m_handle, nullptr))
    , m_path(std::move(o.m_path))
    , m_error(std::move(o.m_error))
{
}

Module &Module::operator=(Module &&o) noexcept
{
    // Without this test a self-move would close the library it is meant to keep.
    if (this != &o) {
        unload();
        m_handle = std::exchange(o.m_handle, nullptr);
        m_path = std::move(o.m_path);
        m_error = std::move(o.m_error);
    }
    return *this;
}

QString Module::fileNameFor(QStringView name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    QStringView base = name;
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    // ".dll" alone passes the first test but leaves an empty base here.
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QString();
    return QLatin1String("lib") + base.toString() + QLatin1String(".so");
}

QString Module::programFolder()
{
    // The function's own address lets dladdr name the file that holds it; worked out once per
    // process.
    static const QString folder
        = QFileInfo(pathOfAddress(reinterpret_cast<const void *>(&Module::programFolder))).absolutePath();
    return folder;
}

QString Module::pathOfAddress(const void *address)
{
    Dl_info info {};
    if (!address || dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return QString();
    // The main program reports the name it was started by; make it absolute.
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

void Module::fail(const QString &message)
{
    m_error = message;
    qCWarning(lcCom).noquote() << message;
}

bool Module::load(QStringView name)
{
    unload();
    // Cleared after unload(), whose failure text would otherwise outlast a successful load.
    m_error.clear();
    const QString file = fileNameFor(name);
    if (file.isEmpty()) {
        fail(QLatin1String("not a library name: \"") + name.toString() + QLatin1String("\""));
        return false;
    }
    const QString path = programFolder() + QLatin1Char('/') + file;
    // Drops any older error, so the text read below belongs to this dlopen.
    dlerror();
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *why = dlerror();
        fail(QLatin1String("cannot load ") + path + QLatin1String(": ")
            + (why ? QString::fromLocal8Bit(why) : QLatin1String("unknown reason")));
        return false;
    }
    m_handle = handle;
    m_path = path;
    return true;
}

void Module::unload()
{
    if (!m_handle)
        return;
    // The handle is given up even when dlclose fails, so the destructor does not close it a second
    // time.
    if (dlclose(std::exchange(m_handle, nullptr)) != 0) {
        const char *why = dlerror();
        fail(QLatin1String("cannot unload ") + m_path + QLatin1String(": ")
            + (why ? QString::fromLocal8Bit(why) : QLatin1String("unknown reason")));
    }
    m_path.clear();
}

bool Module::loadServer(QStringView name)
{
    static std::mutex lock;
    // Never unloaded: the servers' own statics end with the process.
    static auto *servers = new QHash<QString, Module *>();
    // The file name is the key, so "VrView" and "VrView.dll" share one entry.
    const QString file = fileNameFor(name);
    if (file.isEmpty())
        return false;
    // Held during the load, so two threads cannot both load one server; a library's static set-up
    // must therefore not call loadServer().
    std::lock_guard guard(lock);
    if (servers->contains(file))
        return true;
    auto module = std::make_unique<Module>();
    if (!module->load(name))
        return false;
    // Only a successful load is recorded; after a failure the next call tries again.
    servers->insert(file, module.release());
    return true;
}

void *Module::symbol(const char *name)
{
    if (!m_handle) {
        fail(QLatin1String("no library loaded for export ") + QLatin1String(name));
        return nullptr;
    }
    dlerror();
    void *p = dlsym(m_handle, name);
    if (!p) {
        fail(m_path + QLatin1String(" has no export ") + QLatin1String(name));
        return nullptr;
    }
    m_error.clear();
    return p;
}

} // namespace pf
