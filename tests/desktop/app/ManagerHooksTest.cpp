// The Desktop Manager as the program's document: a load of the cabinets
// starts from an empty Duzeved Oruzoza, a load of the icon store keeps the
// images read and gives the built-in icons their ids, the resets leave a
// default cabinet, and a whole save leaves nothing changed (a save of the
// settings alone does not). The Duzeved Oruzoza answers where sections are.

#include "tests/support/GTestQt.h"

#include "tests/desktop/app/ProgramFixture.h"

#include "desktop/app/DesktopApp.h"
#include "desktop/app/DesktopManagerDocument.h"
#include "desktop/content/ZRO_Cabinet.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/controls/MessageDialogBase.h"
#include "desktop/file/DesktopFileStorage.h"
#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/manager/ZRO_DesktopManager.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalResponder.h"

#include <QDir>

#include <functional>

using namespace pf::ui;

namespace {

CGuid newGuid()
{
    CGuid g;
    g.Init(1);
    return g;
}

QList<CGuid> cabinetGuids(CZRO_DesktopManager *manager)
{
    QList<CGuid> list;
    for (CZRO_BaseObject *cabinet : manager->GetCabinetManager()->children())
        list << cabinet->objectGuid();
    return list;
}

CZRO_Cabinet *addCabinet(CZRO_DesktopManager *manager, const QString &name)
{
    auto *cabinet = new CZRO_Cabinet;
    cabinet->setObjectGuid(newGuid());
    cabinet->SetName(name, true);
    manager->GetCabinetManager()->AddChild(cabinet, INSERT_LAST);
    return cabinet;
}

class ManagerHooks : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        m_file = m_dir.file(QStringLiteral("Hooks.zrd"));
    }

    // Writes the parts of `bits` of the document into a new desktop file.
    void save(CDesktopManagerDocument &doc, std::initializer_list<pf::u32> bits)
    {
        auto *file = new CDesktopFileStorage;
        ASSERT_TRUE(pf::succeeded(file->Open(m_file, true, false)));
        ASSERT_TRUE(file->WriteVersion());
        file->SetCurrentFormat();
        for (pf::u32 bit : bits)
            EXPECT_EQ(doc.StreamData(bit, file, false, false), 1) << bit;
        EXPECT_TRUE(pf::succeeded(file->Commit(0)));
        file->Release();
    }
    int load(CDesktopManagerDocument &doc, pf::u32 bit)
    {
        auto *file = new CDesktopFileStorage;
        if (pf::failed(file->Open(m_file, false, true))) {
            delete file;
            return -100;
        }
        file->CheckVersion();
        const int result = doc.StreamData(bit, file, true, true);
        file->Release();
        return result;
    }

    QString m_file;
};

} // namespace

TEST_F(ManagerHooks, CabinetLoad_ReplacesTheCabinetsTheDesktopHadBefore)
{
    QList<CGuid> saved;
    {
        CDesktopManagerDocument doc(nullptr, nullptr);
        addCabinet(doc.manager(), QStringLiteral("Second"));
        saved = cabinetGuids(doc.manager());
        ASSERT_EQ(saved.size(), 2);
        save(doc, { 0x80 });
    }
    CDesktopManagerDocument doc(nullptr, nullptr);
    addCabinet(doc.manager(), QStringLiteral("Stale"));
    ASSERT_EQ(load(doc, 0x80), 1);
    EXPECT_EQ(cabinetGuids(doc.manager()), saved);
}

TEST_F(ManagerHooks, IconLoad_LeavesTheBuiltInIconsWithTheirIds)
{
    {
        CDesktopManagerDocument doc(nullptr, nullptr);
        doc.manager()->iconStore()->SetModified(true);
        save(doc, { 0x40 });
    }
    CDesktopManagerDocument doc(nullptr, nullptr);
    // As a load does: every manager emptied first (the built-in ids zeroed).
    doc.ResetDesktop();
    ASSERT_EQ(doc.manager()->builtInIcon(0), CGuid());
    ASSERT_EQ(load(doc, 0x40), 1);
    CZRO_DesktopManager *m = doc.manager();
    EXPECT_GE(m->iconStore()->GetImageIndex(CZRO_DesktopManager::reservedIconId(-448)), 0);
    for (int i = 0; i < CZRO_DesktopManager::builtInIconCount; ++i) {
        EXPECT_EQ(m->builtInIcon(i), CZRO_DesktopManager::reservedIconId(-1 - i)) << i;
        EXPECT_GE(m->iconStore()->GetImageIndex(m->builtInIcon(i)), 0) << i;
    }
}

TEST_F(ManagerHooks, Resets_LeaveTheDefaultCabinet)
{
    const struct
    {
        const char *name;
        std::function<void(CDesktopManagerDocument &)> reset;
    } cases[] = {
        { "cabinets not read", [](CDesktopManagerDocument &d) { d.ResetData(0x80); } },
        { "empty desktop", [](CDesktopManagerDocument &d) { EXPECT_TRUE(d.ResetToEmptyDesktop()); } },
    };
    for (const auto &c : cases) {
        CDesktopManagerDocument doc(nullptr, nullptr);
        addCabinet(doc.manager(), QStringLiteral("Mine"));
        c.reset(doc);
        const auto &cabinets = doc.manager()->GetCabinetManager()->children();
        ASSERT_EQ(cabinets.size(), 1u) << c.name;
        EXPECT_EQ(cabinets.front()->GetName(), QStringLiteral("Private")) << c.name;
    }
}

TEST_F(ManagerHooks, SavedDesktop_NothingCountsAsChanged)
{
    CDesktopManagerDocument doc(nullptr, nullptr);
    CZRO_DesktopManager *m = doc.manager();
    m->filterManager()->SetModified();
    addCabinet(m, QStringLiteral("New"))->SetModified();
    ASSERT_TRUE(doc.IsDesktopModified());
    doc.OnDesktopSaved();
    EXPECT_FALSE(doc.IsDesktopModified());
}

TEST_F(ManagerHooks, ProgramSave_OnlyAWholeSaveClearsTheChanges)
{
    DesktopAppEnvironment environment = quietEnvironment();
    environment.documentFactory = CDesktopManagerDocument::programFactory();
    ModalResponderScope answers([](const ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Dialog)
            return dynamic_cast<MessageDialogBase *>(r.dialog) ? MessageDialogBase::IDC_NO
                                                               : int(QDialog::Rejected);
        return (r.style & MB_TYPEMASK) == MB_YESNO || (r.style & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES
                                                                                                : IDOK;
    });
    {
        CDesktopApp app({}, {}, environment);
        ASSERT_TRUE(app.InitInstance());
        auto *doc = dynamic_cast<CDesktopManagerDocument *>(app.document());
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(app.SaveDesktopFile(m_file, true, false));
        ASSERT_EQ(app.currentFile(), m_file);
        EXPECT_FALSE(doc->IsDesktopModified());

        doc->manager()->filterManager()->SetModified();
        ASSERT_TRUE(app.SaveDesktopFile({}, false, false));
        // The filters are not among the settings streams: still changed.
        EXPECT_TRUE(doc->IsDesktopModified());
        ASSERT_TRUE(app.SaveDesktopFile({}, true, false));
        EXPECT_FALSE(doc->IsDesktopModified());
        app.CloseDesktop(true);
    }
}

TEST_F(ManagerHooks, CabinetManager_AnswersWhereSectionsAre)
{
    CZRO_CabinetManager manager;
    for (int c = 0; c < 2; ++c) {
        auto *cabinet = new CZRO_Cabinet;
        manager.AddChild(cabinet, INSERT_LAST);
        for (int d = 0; d < 2; ++d) {
            auto *drawer = new CZRO_BaseObject(nullptr, true);
            cabinet->AddChild(drawer, INSERT_LAST);
            for (int s = 0; s < 3; ++s) {
                auto *section = new CZRO_BaseObject(nullptr, true);
                section->setObjectGuid(newGuid());
                drawer->AddChild(section, INSERT_LAST);
            }
        }
    }
    const ISectionDirectory &directory = manager;
    EXPECT_EQ(directory.SectionCabinets(), &manager);
    const CGuid wanted = manager.GetChildAt(1)->GetChildAt(0)->GetChildAt(2)->objectGuid();
    int cabinet = 0, drawer = 1; // a wrong hint
    EXPECT_EQ(directory.FindSectionPlace(wanted, cabinet, drawer), 2);
    EXPECT_EQ(cabinet, 1);
    EXPECT_EQ(drawer, 0);
    EXPECT_EQ(directory.FindSectionPlace(newGuid(), cabinet, drawer), -1);
    EXPECT_EQ(cabinet, -1);
    EXPECT_EQ(drawer, -1);
}
