#pragma once
// Shared pieces of the content tests: golden bytes written by hand after the
// record tables, an icon store that knows every icon, a panel that writes
// down what it is told, and a fixture that gives the content its services.

#include "tests/support/GTestQt.h"
#include "tests/support/RecordingPrompts.h"

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/content/ZRO_TemplateManager.h"
#include "desktop/objects/IObjectIconStore.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "platform/serial/Archive.h"
#include "platform/serial/MemFile.h"
#include "tests/support/TestDesktopServices.h"

#include <functional>
#include <memory>
#include <vector>

namespace contenttest {

// Little-endian bytes and MFC strings, as the record tables lay them out.
struct Bytes
{
    QByteArray b;
    Bytes &u8(int v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &i32(qint64 v)
    {
        for (int i = 0; i < 4; ++i)
            b.append(char((quint32(v) >> (8 * i)) & 0xFF));
        return *this;
    }
    Bytes &raw(const QByteArray &bytes)
    {
        b.append(bytes);
        return *this;
    }
    Bytes &str(const char *text)
    {
        const QByteArray t(text);
        return u8(int(t.size())).raw(t);
    }
    Bytes &guid(const CGuid &g)
    {
        return raw(QByteArray(reinterpret_cast<const char *>(g.toGuid().data()), 16));
    }
    // The base record of a content object (tab settings on, colours -1,
    // alignment 0, both texts kept in step, own icon).
    Bytes &base(const CGuid &id, const char *name, const char *caption = "", const char *tooltip = "",
        const char *comment = "", const CGuid &icon = CGuid())
    {
        u8(3).guid(id).str(name).str(caption).str(tooltip).str(comment).guid(icon);
        i32(-1).i32(-1).i32(1).i32(0).i32(-1).i32(-1).i32(-1);
        return i32(1).i32(1).i32(0);
    }
};

inline CGuid guidOf(int first)
{
    pf::u8 bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = pf::u8(first + i);
    return CGuid(pf::Guid::fromBytes(bytes));
}

inline QByteArray store(const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    pf::Archive ar(&file, pf::Archive::store);
    body(ar);
    ar.Close();
    return file.Detach();
}

inline void load(const QByteArray &bytes, const std::function<void(pf::Archive &)> &body)
{
    pf::MemFile file;
    file.Attach(bytes);
    pf::Archive ar(&file, pf::Archive::load);
    body(ar);
}

class KnowingIconStore : public IObjectIconStore
{
public:
    int AddIconRef(const CGuid &guid) override { return guid == CGuid() ? -1 : ++uses; }
    int ReleaseIconRef(const CGuid &) override { return --uses; }
    void DrawIcon(QPainter *, const CGuid &, int, int, unsigned, bool, bool) override { }
    int uses = 0;
};

struct Notice
{
    int code;
    CZRO_BaseObject *object;
    qintptr argument1;
    qintptr argument2;
    CZRO_Cabinet *cabinet = nullptr;
};

class RecordingPanel : public IContentViews
{
public:
    int OnContentChanged(
        CZRO_Cabinet *cabinet, int code, CZRO_BaseObject *object, qintptr a1, qintptr a2) override
    {
        notices.push_back({ code, object, a1, a2, cabinet });
        return 0;
    }
    // The codes of tree moves (not the "data changed" codes 1, 8, 13).
    std::vector<int> structuralCodes() const
    {
        std::vector<int> out;
        for (const Notice &n : notices)
            if (n.code != 1 && n.code != 8 && n.code != 13)
                out.push_back(n.code);
        return out;
    }
    std::vector<Notice> notices;
};

class ContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = contentServices();
        links = new CZRO_LinkManager(vrtest::unpromptedServices());
        ContentServices &s = contentServices();
        s.linkManager = links;
        s.templates = nullptr;
        s.aliases = nullptr;
        s.cabinets = nullptr;
        s.panels[0] = &panel;
        s.panels[1] = nullptr;
        s.prompts = &prompts;
        CZRO_BaseObject::SetIconStoreAccessor([this] { return &icons; });
    }
    void TearDown() override
    {
        CZRO_BaseObject::SetIconStoreAccessor({});
        contentServices() = saved;
        CZRO_BaseObject::deleteOwned(links);
    }

    ContentServices saved;
    CZRO_LinkManager *links = nullptr;
    KnowingIconStore icons;
    RecordingPanel panel;
    // The warnings shown (each an OK box with the exclamation icon).
    RecordingPrompts prompts;
    QStringList warnings() const
    {
        for (const RecordingPrompts::Asked &a : prompts.asked)
            EXPECT_EQ(a.prompt.style, pf::ui::MB_OK | pf::ui::MB_ICONEXCLAMATION);
        return prompts.texts();
    }
};

// A new desktop's content tree: the templates and the cabinet manager
// under one top object, the manager holding its default cabinet.
class ContentTreeTest : public ContentTest
{
protected:
    void SetUp() override
    {
        ContentTest::SetUp();
        top = new CZRO_BaseObject;
        templates = new CZRO_TemplateManager(vrtest::unpromptedServices());
        contentServices().templates = templates;
        ASSERT_TRUE(templates->Init(top, top));
        manager = new CZRO_CabinetManager(vrtest::unpromptedServices());
        contentServices().cabinets = manager;
        manager->AttachToParent(top);
    }
    void TearDown() override
    {
        CZRO_BaseObject::deleteOwned(top);
        ContentTest::TearDown();
    }

    CZRO_BaseObject *top = nullptr;
    CZRO_TemplateManager *templates = nullptr;
    CZRO_CabinetManager *manager = nullptr;
};

} // namespace contenttest
