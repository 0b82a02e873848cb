// A library loaded by name in the tests of pf::Module: one flat export, one
// class registered by CLSID while it is loaded, and a string table of its own.

#include "platform/com/ClassRegistry.h"
#include "platform/com/Module.h"
#include "platform/com/RefCounted.h"
#include "platform/ui/strings/StringTable.h"
#include "tests/platform/com/TestModuleClasses.h"

#include <QFile>

#include <cstring>

namespace {

class TestAnswer final : public ITestAnswer, public pf::RefCounted
{
public:
    TestAnswer()
        : RefCounted(0)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        return pf::queryInterfaceTable(
            this, iid, out, { pf::interfaceEntry<ITestAnswer>(IID_ITestAnswer, this) });
    }
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }
    int answer() override { return 42; }
};

const pf::com::ClassRegistration<TestAnswer> registration(CLSID_TestModuleClass);

} // namespace

extern "C" {

__attribute__((visibility("default"))) int VrTestModuleAnswer(int x)
{
    return x * 2 + 1;
}

// The text of an id as this library loads it, as UTF-8 into the buffer.
__attribute__((visibility("default"))) int VrTestModuleString(int id, char *buffer, int size)
{
    const QByteArray text = pf::loadString(id).toUtf8();
    if (size <= text.size())
        return -1;
    std::memcpy(buffer, text.constData(), text.size() + 1);
    return int(text.size());
}

// The file of this library as it finds itself.
__attribute__((visibility("default"))) int VrTestModulePath(char *buffer, int size)
{
    const QByteArray path
        = pf::Module::pathOfAddress(reinterpret_cast<const void *>(&VrTestModulePath)).toUtf8();
    if (size <= path.size())
        return -1;
    std::memcpy(buffer, path.constData(), path.size() + 1);
    return int(path.size());
}

} // extern "C"

// Registration as regsvr32 would call it: each call is written to the file
// named by VR_TEST_REGISTER_LOG; unregistering answers SELFREG_E_CLASS.
extern "C" {

__attribute__((visibility("default"))) pf::HResult DllRegisterServer()
{
    QFile log(QString::fromLocal8Bit(qgetenv("VR_TEST_REGISTER_LOG")));
    if (log.open(QIODevice::Append))
        log.write("register\n");
    return pf::S_OK;
}

__attribute__((visibility("default"))) pf::HResult DllUnregisterServer()
{
    QFile log(QString::fromLocal8Bit(qgetenv("VR_TEST_REGISTER_LOG")));
    if (log.open(QIODevice::Append))
        log.write("unregister\n");
    return pf::HResult(0x80040201);
}
}
