#pragma once
// A library of ours loaded by name (LoadLibrary, GetProcAddress, FreeLibrary).
//
// "VrView.dll" names libVrView.so in the program folder: the folder that holds
// the platform's own shared library (libpf_com.so), which is installed beside
// the programs and the libraries they load. Only that folder is searched, so
// no other library of the same name can stand in.
//
// Errors: load() and symbol() answer false / null, keep the reason in
// errorString() and log it; nothing throws. Loading runs the library's static
// registrations (classes, string tables); unloading runs their removal.
// Not thread-safe: load and unload on one thread.

#include <QString>
#include <QStringView>

namespace pf {

class Module
{
public:
    Module() = default;
    ~Module();
    Module(Module &&o) noexcept;
    Module &operator=(Module &&o) noexcept;
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;

    // "VrView.dll" (or "VrView") -> "libVrView.so"; empty for a name that is
    // not a bare library name (a path, an empty name).
    static QString fileNameFor(QStringView name);
    // The folder searched for libraries, without a trailing '/'.
    static QString programFolder();
    // The file of the loaded module (program or library) that holds the
    // address; empty when none does.
    static QString pathOfAddress(const void *address);

    bool load(QStringView name);
    void unload();

    // An in-process server: the library of a class asked for by CLSID is
    // loaded once and stays for the rest of the process, since objects it
    // made may live until exit. True when it is loaded, now or before.
    static bool loadServer(QStringView name);
    bool isLoaded() const { return m_handle != nullptr; }

    // The address of an export; null (and errorString set) when missing.
    void *symbol(const char *name);
    template <class Function> Function function(const char *name)
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    QString path() const { return m_path; }
    QString errorString() const { return m_error; }

private:
    void fail(const QString &message);

    void *m_handle = nullptr;
    QString m_path;
    QString m_error;
};

} // namespace pf
