/*
 * Drives the platform's COM layer with one small object, Probe, that answers two interfaces over a
 * single reference count. Its destructor adds to g_deleted, which the fixture clears before each
 * test, so most tests check a release twice: by the count and by the deletion. The first tests
 * call Probe directly, the next put ComPtr over it, and the last register variants of it with
 * ClassRegistry and create them by class id. The registry is shared by the whole process; the
 * registrations are local objects, so a class stays registered only while its test holds them.
 */
#include "tests/support/GTestQt.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IUnknown.h"
#include "platform/com/RefCounted.h"

#include <new>
#include <stdexcept>

using namespace pf;

namespace {

// {A0000001-0000-0000-0000-000000000001} and kin: interfaces of the probe.
constexpr Guid IID_IFirst { 0xA0000001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
constexpr Guid IID_ISecond { 0xA0000002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
// Probe has no entry for this one, so asking for it takes the E_NOINTERFACE path.
constexpr Guid IID_INone { 0xA0000003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };

class IFirst : public IUnknown
{
public:
    virtual int first() = 0;

protected:
    // Protected, so a holder of an interface pointer cannot delete the object and has to go
    // through Release.
    ~IFirst() = default;
};

class ISecond : public IUnknown
{
public:
    virtual int second() = 0;

protected:
    ~ISecond() = default;
};

// Tests that make several objects set this back to 0 between them, so each expectation reads just
// 0 or 1.
int g_deleted = 0;

// Two interfaces over one count; the data member puts ISecond at an offset,
// so a pointer handed out for the wrong interface shows.
class Probe : public IFirst, public ISecond, public RefCounted
{
public:
    // 0 makes an object nobody holds yet; 1 makes one whose creator owns a reference and must
    // release it.
    explicit Probe(u32 initial = 0)
        : RefCounted(initial)
    {
    }
    ~Probe() override { ++g_deleted; }

    HResult QueryInterface(const Guid &iid, void **out) override
    {
        // Probe has two IUnknown bases, so a plain cast to IUnknown would be ambiguous. Going
        // through IFirst fixes one of them as the identity, whichever interface the question came
        // in by.
        return queryInterfaceTable(static_cast<IFirst *>(this), iid, out,
            { interfaceEntry<IFirst>(IID_IFirst, this), interfaceEntry<ISecond>(IID_ISecond, this) });
    }
    // This one override serves the AddRef of both bases, so references taken through IFirst and
    // ISecond land in the same count.
    u32 AddRef() override { return addRef(); }
    u32 Release() override { return release(); }
    // Reading the member makes the call depend on a correctly adjusted this: with m_offset at 0
    // the answers are exactly 1 and 2, while a misplaced pointer would read other memory.
    int first() override { return 1 + m_offset; }
    int second() override { return 2 + m_offset; }

private:
    int m_offset = 0;
};

class ComTest : public ::testing::Test
{
protected:
    void SetUp() override { g_deleted = 0; }
};

} // namespace

TEST_F(ComTest, InitialCount_IsWhatTheClassAsks)
{
    // Count 1: the owner's reference keeps the object until its own release.
    Probe *owned = new Probe(1);
    EXPECT_EQ(owned->refCount(), 1u);
    EXPECT_EQ(owned->AddRef(), 2u);
    EXPECT_EQ(owned->Release(), 1u);
    EXPECT_EQ(g_deleted, 0);
    // The object is gone after this call, so the zero is taken from Release's return value and not
    // from refCount().
    EXPECT_EQ(owned->Release(), 0u);
    EXPECT_EQ(g_deleted, 1);

    // Count 0: the first AddRef is the first holder; its release deletes.
    g_deleted = 0;
    Probe *helper = new Probe(0);
    EXPECT_EQ(helper->refCount(), 0u);
    EXPECT_EQ(helper->AddRef(), 1u);
    EXPECT_EQ(helper->AddRef(), 2u);
    EXPECT_EQ(helper->Release(), 1u);
    EXPECT_EQ(g_deleted, 0);
    EXPECT_EQ(helper->Release(), 0u);
    EXPECT_EQ(g_deleted, 1);

    // Never referenced: its owner deletes it directly.
    g_deleted = 0;
    // No Release runs here, so the 1 comes from the destructor alone.
    delete new Probe(0);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ComTest, ReleaseAtZero_DeletesNothingAndAnswersZero)
{
    Probe p(0); // on the stack: a delete would crash the test
    // The count is unsigned, so stepping below zero would wrap to a huge value; both the answer
    // and the stored count have to stay 0.
    EXPECT_EQ(p.Release(), 0u);
    EXPECT_EQ(p.refCount(), 0u);
    // Read while p is still alive; its own destructor raises g_deleted only at the end of the
    // test.
    EXPECT_EQ(g_deleted, 0);
}

TEST_F(ComTest, QueryInterface_TableRules)
{
    struct Row
    {
        const char *name;
        Guid iid;
        HResult result;
        int which; // 0 none, 1 IFirst/IUnknown identity, 2 ISecond
    };
    // IUnknown and IFirst expect the same pointer, because the identity is the IFirst base. The
    // all-zero id is treated as one more unknown interface.
    const Row rows[] = {
        { "IUnknown", IID_IUnknown, S_OK, 1 },
        { "first", IID_IFirst, S_OK, 1 },
        { "second", IID_ISecond, S_OK, 2 },
        { "unknown", IID_INone, E_NOINTERFACE, 0 },
        { "null iid", Guid(), E_NOINTERFACE, 0 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A new object for each row, starting at 1: a hit must leave 2 and a miss 1, and the count
        // never reaches 0, which would delete a stack object.
        Probe probe(1);
        void *out = reinterpret_cast<void *>(0x1); // stale value must go
        EXPECT_EQ(probe.QueryInterface(r.iid, &out), r.result);
        switch (r.which) {
        case 0:
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(probe.refCount(), 1u);
            break;
        case 1:
            EXPECT_EQ(out, static_cast<void *>(static_cast<IFirst *>(&probe)));
            EXPECT_EQ(probe.refCount(), 2u);
            break;
        case 2:
            // ISecond sits at a different address inside Probe than IFirst, so returning the
            // IFirst pointer here would fail. The cast back from void* adjusts nothing, which is
            // why the address must already be right.
            EXPECT_EQ(out, static_cast<void *>(static_cast<ISecond *>(&probe)));
            EXPECT_EQ(static_cast<ISecond *>(out)->second(), 2);
            EXPECT_EQ(probe.refCount(), 2u);
            break;
        }
        if (r.which)
            probe.Release(); // back to 1; the stack object stays
    }
}

TEST_F(ComTest, QueryInterface_NullOut_IsInvalidArg)
{
    Probe probe(1);
    // The missing out pointer is refused before a reference is taken; otherwise the count would
    // stay at 2 with nobody able to release it.
    EXPECT_EQ(probe.QueryInterface(IID_IFirst, nullptr), E_INVALIDARG);
    EXPECT_EQ(probe.refCount(), 1u);
}

TEST_F(ComTest, QueryInterface_ThroughAnyInterfaceGivesOneIdentity)
{
    Probe probe(1);
    ISecond *second = &probe;
    void *a = nullptr, *b = nullptr;
    ASSERT_EQ(second->QueryInterface(IID_IUnknown, &a), S_OK);
    ASSERT_EQ(static_cast<IFirst *>(&probe)->QueryInterface(IID_IUnknown, &b), S_OK);
    EXPECT_EQ(a, b);
    // The starting reference plus one for each of the two successful queries. The two releases
    // below bring it back to 1.
    EXPECT_EQ(probe.refCount(), 3u);
    probe.Release();
    probe.Release();
}

TEST_F(ComTest, ComPtr_HoldsAndGivesBackReferences)
{
    Probe *p = new Probe(1);
    {
        ComPtr<IFirst> adopted = ComPtr<IFirst>::adopt(p); // takes the owner's reference
        EXPECT_EQ(p->refCount(), 1u);
        // Constructing from a raw pointer adds a reference, unlike adopt(), which takes over one
        // that already exists.
        ComPtr<IFirst> shared(p);
        EXPECT_EQ(p->refCount(), 2u);
        ComPtr<IFirst> copy = shared;
        EXPECT_EQ(p->refCount(), 3u);
        ComPtr<IFirst> moved = std::move(copy);
        // The move empties the source and leaves the count at 3; a copy would have made it 4.
        EXPECT_FALSE(copy);
        EXPECT_EQ(p->refCount(), 3u);
        moved = moved; // self-assignment keeps the reference
        EXPECT_EQ(p->refCount(), 3u);
        EXPECT_EQ(moved->first(), 1);
        moved = nullptr;
        EXPECT_EQ(p->refCount(), 2u);
        shared.reset();
        EXPECT_EQ(p->refCount(), 1u);
        // The temporary holds a reference of its own only until the end of this statement, so
        // adopted is again the sole holder afterwards.
        EXPECT_TRUE(adopted == ComPtr<IFirst>(p));
        EXPECT_EQ(g_deleted, 0);
    }
    // adopted held the last reference, and leaving the block released it.
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ComTest, ComPtr_DetachAndPut)
{
    Probe *p = new Probe(1);
    ComPtr<IFirst> a = ComPtr<IFirst>::adopt(p);
    // detach() empties a without releasing, so the single reference now belongs to raw and has to
    // be handed on by hand.
    IFirst *raw = a.detach();
    EXPECT_FALSE(a);
    EXPECT_EQ(p->refCount(), 1u);
    ComPtr<IFirst> b(raw); // 2
    // put() releases what is held before handing out the slot.
    IFirst **slot = b.put();
    EXPECT_EQ(p->refCount(), 1u);
    *slot = raw; // an out parameter filled with the last reference
    // The slot was filled without an AddRef, so b took over the reference raw carried. Count over
    // the test: 1 after detach, 2 with b, 1 after put(), 0 after the reset.
    EXPECT_EQ(b.get(), raw);
    b.reset();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ComTest, ComPtr_QueryInterface)
{
    ComPtr<IFirst> first = ComPtr<IFirst>::adopt(new Probe(1));
    ComPtr<ISecond> second;
    ASSERT_EQ(first.queryInterface(IID_ISecond, second), S_OK);
    EXPECT_EQ(second->second(), 2);
    // Filled beforehand so that the failing query below has something to clear.
    ComPtr<ISecond> none = second;
    EXPECT_EQ(first.queryInterface(IID_INone, none), E_NOINTERFACE);
    EXPECT_FALSE(none); // the old reference was let go and nothing replaced it
    ComPtr<IFirst> empty;
    // An empty source has no object to ask and answers with its own code, distinct from
    // E_NOINTERFACE.
    EXPECT_EQ(empty.queryInterface(IID_ISecond, none), E_POINTER);
    // second still holds a reference, so the object outlives the pointer it was created through.
    first.reset();
    EXPECT_EQ(g_deleted, 0);
    second.reset();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ComTest, QueryInterfaceHelper_AnswersAnOwnerOrNothing)
{
    Probe *p = new Probe(1);
    ComPtr<IFirst> first = ComPtr<IFirst>::adopt(p);
    {
        const ComPtr<ISecond> second = first.queryInterface<ISecond>(IID_ISecond);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->second(), 2);
        EXPECT_EQ(p->refCount(), 2u); // the answer holds one reference of its own
        // The free function does the same from a raw pointer, and its answer too owns one
        // reference: 2 becomes 3.
        const ComPtr<ISecond> fromRaw = pf::queryInterface<ISecond>(static_cast<IFirst *>(p), IID_ISecond);
        EXPECT_EQ(p->refCount(), 3u);
        EXPECT_FALSE(first.queryInterface<ISecond>(IID_INone));
        // A null source gives an empty answer, just as an interface that is not found does.
        EXPECT_FALSE(pf::queryInterface<ISecond>(static_cast<IFirst *>(nullptr), IID_ISecond));
        EXPECT_EQ(p->refCount(), 3u);
    }
    EXPECT_EQ(p->refCount(), 1u);
    first.reset();
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(ComTest, ComPtr_TakesOverAnOwnerOfTheDerivedClass)
{
    auto made = ComPtr<Probe>::adopt(new Probe(1));
    Probe *p = made.get();
    // The move also converts from Probe to IFirst, so the stored pointer changes type while the
    // reference passes over uncounted.
    ComPtr<IFirst> first = std::move(made);
    EXPECT_FALSE(made);
    EXPECT_EQ(first.get(), static_cast<IFirst *>(p));
    EXPECT_EQ(p->refCount(), 1u); // moved, not shared
    EXPECT_TRUE(first == static_cast<IFirst *>(p));
    first.reset();
    EXPECT_EQ(g_deleted, 1);
}

namespace {

// {B0000001-...}: classes registered by the tests below.
constexpr Guid CLSID_ProbeZero { 0xB0000001, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
constexpr Guid CLSID_ProbeOne { 0xB0000002, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
// No test registers this id, so looking it up must fail.
constexpr Guid CLSID_Absent { 0xB0000003, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
constexpr Guid CLSID_Throws { 0xB0000004, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
constexpr Guid CLSID_NoMemory { 0xB0000005, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };

// A registration is given just the type and the class id, so the starting count is fixed here in a
// default constructor.
struct ProbeZero : Probe
{
    ProbeZero()
        : Probe(0)
    {
    }
};
struct ProbeOne : Probe
{
    ProbeOne()
        : Probe(1)
    {
    }
};
struct Throws : Probe
{
    // The Probe base is complete when this throws, so its destructor still runs and raises
    // g_deleted although no object came out.
    Throws() { throw std::runtime_error("broken"); }
};
struct NoMemory : Probe
{
    // bad_alloc and runtime_error both derive from std::exception, so creation has to tell this
    // one apart to answer E_OUTOFMEMORY and not E_FAIL.
    NoMemory() { throw std::bad_alloc(); }
};

} // namespace

TEST_F(ComTest, ClassRegistry_CreatesRegisteredClass_WithOneReferenceForTheCaller)
{
    struct Row
    {
        const char *name;
        Guid clsid;
    };
    com::ClassRegistration<ProbeZero> zero(CLSID_ProbeZero);
    com::ClassRegistration<ProbeOne> one(CLSID_ProbeOne);
    ASSERT_TRUE(zero.isRegistered());
    ASSERT_TRUE(one.isRegistered());
    for (const Row &r : { Row { "starts at 0", CLSID_ProbeZero }, Row { "starts at 1", CLSID_ProbeOne } }) {
        SCOPED_TRACE(r.name);
        g_deleted = 0;
        ComPtr<ISecond> obj;
        ASSERT_EQ(com::ClassRegistry::instance().createInstance(r.clsid, IID_ISecond, obj), S_OK);
        EXPECT_EQ(obj->second(), 2);
        // A class starting at 0 gets to 1 through the query alone; one starting at 1 would stand
        // at 2 unless its creation reference is given back. Reading 2 after this AddRef shows both
        // end at 1.
        EXPECT_EQ(obj->AddRef(), 2u); // the caller's reference was the only one
        obj->Release();
        obj.reset();
        EXPECT_EQ(g_deleted, 1);
    }
}

TEST_F(ComTest, ClassRegistry_Failures_GiveCodeAndNullOut)
{
    com::ClassRegistration<ProbeZero> zero(CLSID_ProbeZero);
    com::ClassRegistration<Throws> throws(CLSID_Throws);
    com::ClassRegistration<NoMemory> noMemory(CLSID_NoMemory);
    // Serves only as a non-null outer object; its count is checked at the end to show that the
    // refusal kept no reference to it.
    Probe outer(1);
    struct Row
    {
        const char *name;
        Guid clsid;
        IUnknown *outer;
        Guid iid;
        HResult result;
    };
    const Row rows[] = {
        { "absent class", CLSID_Absent, nullptr, IID_IFirst, CLASS_E_CLASSNOTAVAILABLE },
        { "aggregation", CLSID_ProbeZero, static_cast<IFirst *>(&outer), IID_IFirst, CLASS_E_NOAGGREGATION },
        { "interface not answered", CLSID_ProbeZero, nullptr, IID_INone, E_NOINTERFACE },
        { "constructor throws", CLSID_Throws, nullptr, IID_IFirst, E_FAIL },
        { "out of memory", CLSID_NoMemory, nullptr, IID_IFirst, E_OUTOFMEMORY },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        g_deleted = 0;
        void *out = reinterpret_cast<void *>(0x1);
        EXPECT_EQ(com::ClassRegistry::instance().createInstance(r.clsid, r.outer, r.iid, &out), r.result);
        EXPECT_EQ(out, nullptr);
    }
    // The object made for an interface it does not answer is not leaked.
    void *out = nullptr;
    g_deleted = 0;
    // ProbeZero starts at 0 and the failed query adds nothing, so no Release by a caller could
    // ever free it; creation itself has to.
    com::ClassRegistry::instance().createInstance(CLSID_ProbeZero, nullptr, IID_INone, &out);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(com::ClassRegistry::instance().createInstance(CLSID_ProbeZero, nullptr, IID_IFirst, nullptr),
        E_INVALIDARG);
    EXPECT_EQ(outer.refCount(), 1u);
}

TEST_F(ComTest, ClassRegistry_ClassObject)
{
    com::ClassRegistration<ProbeZero> zero(CLSID_ProbeZero);
    void *out = nullptr;
    ASSERT_EQ(com::ClassRegistry::instance().getClassObject(CLSID_ProbeZero, IID_IClassFactory, &out), S_OK);
    // getClassObject hands over a reference, hence adopt. factory is declared after zero, so it
    // lets go before the registration is destroyed.
    ComPtr<IClassFactory> factory = ComPtr<IClassFactory>::adopt(static_cast<IClassFactory *>(out));
    EXPECT_EQ(factory.get(), static_cast<IClassFactory *>(zero.factory()));
    EXPECT_EQ(factory->LockServer(true), S_OK);
    EXPECT_EQ(zero.factory()->lockCount(), 1);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    EXPECT_EQ(zero.factory()->lockCount(), 0);

    void *obj = reinterpret_cast<void *>(0x1);
    // Any non-null outer is refused; the factory itself is simply an IUnknown at hand.
    EXPECT_EQ(factory->CreateInstance(static_cast<IClassFactory *>(zero.factory()), IID_IFirst, &obj),
        CLASS_E_NOAGGREGATION);
    EXPECT_EQ(obj, nullptr);

    out = reinterpret_cast<void *>(0x1);
    // The class is known but its factory does not answer IFirst, which gives a different code from
    // the unknown class below.
    EXPECT_EQ(
        com::ClassRegistry::instance().getClassObject(CLSID_ProbeZero, IID_IFirst, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void *>(0x1);
    EXPECT_EQ(com::ClassRegistry::instance().getClassObject(CLSID_Absent, IID_IClassFactory, &out),
        CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ComTest, ClassRegistry_FirstRegistrationWins_AndOnlyItsOwnerRemovesIt)
{
    // Held by pointer so that the registration can be ended in the middle of the test.
    auto first = std::make_unique<com::ClassRegistration<ProbeZero>>(CLSID_ProbeZero);
    {
        com::ClassRegistration<ProbeOne> second(CLSID_ProbeZero);
        EXPECT_FALSE(second.isRegistered());
    } // the refused one goes without taking the first one's class along
    EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(CLSID_ProbeZero));
    // Unregistering with a factory other than the registered one, here null, leaves the entry in
    // place.
    com::ClassRegistry::instance().unregisterClass(CLSID_ProbeZero, nullptr);
    EXPECT_TRUE(com::ClassRegistry::instance().isRegistered(CLSID_ProbeZero));
    first.reset();
    EXPECT_FALSE(com::ClassRegistry::instance().isRegistered(CLSID_ProbeZero));
    void *out = nullptr;
    EXPECT_EQ(com::ClassRegistry::instance().createInstance(CLSID_ProbeZero, nullptr, IID_IFirst, &out),
        CLASS_E_CLASSNOTAVAILABLE);
}
