// The import of export files: loading the file's template, images and
// bitmaps into an import template, then reading its skins, cabinets and
// filters into the template's own managers and merging the chosen objects
// into the desktop.

#include "desktop/content/ContentServices.h"
#include "desktop/content/ZRO_CabinetManager.h"
#include "desktop/content/ZRO_LinkManager.h"
#include "desktop/exchange/ImportTemplate.h"
#include "desktop/exchange/LibraryFile.h"
#include "desktop/file/DesktopStream.h"
#include "desktop/file/ExportFile.h"
#include "desktop/file/ProgressSink.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_BMPManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/objects/DesktopServices.h"
#include "desktop/search/ZRO_Filter.h"
#include "desktop/search/ZRO_FilterGroup.h"
#include "desktop/search/ZRO_FilterManager.h"
#include "platform/core/IUserPrompts.h"
#include "platform/serial/Archive.h"

#include <QFileInfo>

namespace {

// The accessors answer the import's stores only inside the guard's life,
// whichever way the run leaves.
class ImportStoresGuard
{
public:
    explicit ImportStoresGuard(const ExchangeDesktop &desktop)
        : m_set(desktop.setImportStores)
    {
    }
    ~ImportStoresGuard() { set(nullptr, nullptr, nullptr); }
    // Called several times in one run, since the stores that may be answered change as managers
    // are made and dropped. Null withdraws a store.
    void set(CZR_Images *icons, CZR_BMPManager *bitmaps, CZRO_SkinManager *skins)
    {
        if (m_set)
            m_set(icons, bitmaps, skins);
    }

private:
    std::function<void(CZR_Images *, CZR_BMPManager *, CZRO_SkinManager *)> m_set;
};

// Commands wait while the import runs; the state before comes back on
// every way out.
class BusyGuard
{
public:
    explicit BusyGuard(const ExchangeDesktop &desktop)
        : m_set(desktop.setBusy)
    {
        if (m_set)
            m_before = m_set(true);
    }
    ~BusyGuard() { end(); }
    // Gives the earlier state back once: m_set is emptied, so the destructor does nothing after an
    // explicit call. RunImport relies on this to free the commands before it reports the end.
    void end()
    {
        if (m_set)
            m_set(m_before);
        m_set = nullptr;
    }

private:
    std::function<bool(bool)> m_set;
    bool m_before = false;
};

// Goes by the file's ending alone, in any letter case; the content is not looked at.
bool isLibraryPath(const QString &path)
{
    return path.endsWith(QLatin1String(".tmx"), Qt::CaseInsensitive);
}

// Nulls the variable it is given, which is of the base type. Callers with a member of a derived
// type pass a copy, so they must null the member themselves.
void dropManager(CZRO_BaseObject *&manager)
{
    CZRO_BaseObject::deleteOwned(manager);
    manager = nullptr;
}

void clearIconsOf(CZRO_BaseObject *object)
{
    if (object)
        object->ClearIconsRecursive();
}

} // namespace

CImportTemplate::CImportTemplate() = default;

// The link manager outlives the cabinets on purpose of order: the cabinet manager was given
// m_importContent, which points to it. releaseManagers doesn't touch it, so it is dropped here,
// last.
CImportTemplate::~CImportTemplate()
{
    releaseManagers();
    CZRO_BaseObject *links = m_importLinks;
    dropManager(links);
}

// Makes a cabinet manager with content services of the import's own, apart from the desktop's. The
// services are built on the first call and kept for later runs; the manager is new each time and
// belongs to the caller, who keeps it in m_cabinets.
CZRO_CabinetManager *CImportTemplate::newImportCabinets(const DesktopServices &services)
{
    if (!m_importContent) {
        m_importContent = std::make_unique<ContentServices>();
        m_importShell = std::make_unique<CContentShell>();
        m_importLibrary = std::make_unique<CContentLinkLibrary>();
        m_importLinks = new CZRO_LinkManager(services);
        m_importLinks->setContentServices(m_importContent.get());
        m_importContent->linkManager = m_importLinks;
        // The shell gets the address of the ui member, so the desktop's ui is later assigned into
        // that same object and the address stays valid.
        m_importShell->setUi(&m_importContent->ui);
        m_importContent->shell = m_importShell.get();
        m_importContent->linkLibrary = m_importLibrary.get();
        // The desktop's menus and dialogs, should a read object need one.
        if (const ContentServices *desktop
            = m_desktop.cabinets ? findContentServices(m_desktop.cabinets) : nullptr)
            m_importContent->ui = desktop->ui;
    }
    // Set on each call, outside the block above, because a later run may come with other services.
    m_importContent->prompts = &services.prompts();
    auto *cabinets = new CZRO_CabinetManager(services);
    cabinets->setContentServices(m_importContent.get());
    return cabinets;
}

// Goes from users to used: filters and cabinets first, then the skins, and the image and bitmap
// stores last. The link manager and content services stay for the next run.
void CImportTemplate::releaseManagers()
{
    CZRO_BaseObject *filters = m_filterManager;
    CZRO_BaseObject *cabinets = m_cabinets;
    CZRO_BaseObject *skins = m_skinManager;
    dropManager(filters);
    dropManager(cabinets);
    dropManager(skins);
    m_filterManager = nullptr;
    m_cabinets = nullptr;
    m_skinManager = nullptr;
    m_icons.reset();
    m_bitmaps.reset();
}

// Reads one named stream of the file. Its body starts with a version text, and the caller's reader
// runs only if that text is in the list, so an unknown layout is never parsed.
int CImportTemplate::readStream(CExportFile &file, const char *stream, QStringList versions,
    const QString &action, CProgressSink *progress, const std::function<void(pf::Archive &)> &body)
{
    CDesktopStream s(file.root(), QString::fromLatin1(stream), CDesktopStream::Load, progress);
    s.setAction(action);
    if (s.open() != ExchangeResult::Done)
        return ExchangeResult::Failed;
    s.version(QString());
    // Stays false if the body is not run at all.
    bool versionOk = false;
    s.body([&](pf::Archive &ar) {
        QString text;
        ar >> text;
        versionOk = versions.contains(text);
        if (versionOk)
            body(ar);
    });
    const int result = s.close();
    // A failure told by close goes before a wrong version; WrongVersion is answered only when the
    // stream itself was read without trouble. With "Skins Ver.2.0" where "Skins Ver.1.0" is
    // expected, the result is WrongVersion and no skin is read.
    if (result == ExchangeResult::Done && !versionOk)
        return ExchangeResult::WrongVersion;
    return result;
}

int CImportTemplate::ReadSkinsStream(
    const DesktopServices &services, CExportFile &file, CProgressSink *progress)
{
    // NothingChosen is not a failure: RunImport takes it as done and goes on with the next stream.
    if (CountObjects(ExchangeKind::Skins, true) == 0)
        return ExchangeResult::NothingChosen;
    if (!m_skinManager)
        m_skinManager = new CZRO_SkinManager(services);
    return readStream(file, "ZR Panel Skins", { QStringLiteral("Skins Ver.1.0") },
        QStringLiteral("Importing Skins..."), progress,
        [this](pf::Archive &ar) { m_skinManager->Serialize(ar); });
}

int CImportTemplate::ReadCabinetsStream(
    const DesktopServices &services, CExportFile &file, CProgressSink *progress)
{
    // Chosen sections decide whether the stream is read, so a tree without any leaves m_cabinets
    // as it was.
    if (!m_root || m_root->CountNodes(CExpImpNode::Section, true) == 0)
        return ExchangeResult::NothingChosen;
    if (!m_cabinets)
        m_cabinets = newImportCabinets(services);
    // Two version texts are accepted, and both are read by the same record reader.
    return readStream(file, "ZR Portals",
        { QStringLiteral("Cabinets Export Ver.1.0"), QStringLiteral("Portals Export Ver.1.0") },
        QStringLiteral("Importing Cabinets"), progress,
        [this](pf::Archive &ar) { m_cabinets->ReadExportRecord(ar); });
}

int CImportTemplate::ReadFiltersStream(
    const DesktopServices &services, CExportFile &file, CProgressSink *progress)
{
    if (CountObjects(ExchangeKind::FilterGroups, true) + CountObjects(ExchangeKind::Filters, true) == 0)
        return ExchangeResult::NothingChosen;
    if (!m_filterManager)
        m_filterManager = new CZRO_FilterManager(services);
    // Empties the manager before reading. Entries are later matched with filters and groups by
    // position, so leftovers of an earlier read would shift them.
    m_filterManager->Clear(nullptr);
    return readStream(file, "ZR Filters", { QStringLiteral("Filters Ver.1.0") },
        QStringLiteral("Importing Filters..."), progress,
        [this](pf::Archive &ar) { m_filterManager->Serialize(ar); });
}

int CImportTemplate::ReadImagesStream(CExportFile &file, CProgressSink *progress)
{
    // An empty list answers Done, not NothingChosen, because LoadImportFile takes anything but
    // Done as a failure and clears the template.
    if (images.empty())
        return ExchangeResult::Done;
    if (!m_icons) {
        m_icons = std::make_unique<CZR_Images>();
        m_icons->Create(16, 16, 32, 32, 33, 0, 10);
    }
    return readStream(file, "ZR ImageLists", { QStringLiteral("Images Ver.1.0") },
        QStringLiteral("Importing Images..."), progress, [this](pf::Archive &ar) { m_icons->Serialize(ar); });
}

int CImportTemplate::ReadBitmapsStream(
    const DesktopServices &services, CExportFile &file, CProgressSink *progress)
{
    if (bitmaps.empty())
        return ExchangeResult::Done;
    if (!m_bitmaps)
        m_bitmaps = std::make_unique<CZR_BMPManager>(services);
    return readStream(file, "ZR Bitmaps", { QStringLiteral("Bitmaps Ver.1.0") },
        QStringLiteral("Importing Bitmaps..."), progress,
        [this](pf::Archive &ar) { m_bitmaps->Serialize(ar); });
}

// Needs the image stream to have been read; without a store the entries get -1.
void CImportTemplate::ResolveImageIndexes()
{
    for (auto it = images.rbegin(); it != images.rend(); ++it)
        it->index = m_icons ? m_icons->GetImageIndex(it->uid) : -1;
}

void CImportTemplate::ResolveBitmapIndexes()
{
    for (auto it = bitmaps.rbegin(); it != bitmaps.rend(); ++it)
        it->index = m_bitmaps ? m_bitmaps->GetBitmapIndex(it->uid) : -1;
}

// Writes the fields directly, past the setters, so no image uses move and m_selectionChanged is
// not set.
void CImportTemplate::SelectAllEntries()
{
    for (auto &e : skins)
        e.selected = 1;
    for (auto &e : filters)
        e.selected = 1;
    for (auto &e : images)
        e.selected = 1;
    for (auto &e : bitmaps)
        e.selected = 1;
}

// Does the same lookups as the Apply...Rules methods do with resolve, but leaves choices and image
// uses alone. A missing desktop manager makes its entries count as new. ApplyTemplateRules passes
// false for resolve and so depends on objects found earlier.
void CImportTemplate::MarkExistingEntries()
{
    for (auto &e : skins)
        e.object = m_desktop.skins ? m_desktop.skins->FindChildByGuid(e.uid) : nullptr;
    for (auto &e : filters)
        e.object = m_desktop.filters ? static_cast<CZRO_BaseObject *>(m_desktop.filters->FindFilter(e.uid))
                                     : nullptr;
    for (auto &e : filterGroups)
        e.object = m_desktop.filters ? static_cast<CZRO_BaseObject *>(m_desktop.filters->FindGroup(e.uid))
                                     : nullptr;
    for (auto &e : images)
        e.reserved = m_desktop.images && m_desktop.images->HasImage(e.uid) ? 1 : 0;
    for (auto &e : bitmaps)
        e.reserved = m_desktop.bitmaps && m_desktop.bitmaps->HasBitmap(e.uid) ? 1 : 0;
}

int CImportTemplate::LoadImportFile(const DesktopServices &services, CProgressSink *progress)
{
    pf::IUserPrompts &ui = services.prompts();
    // A copy, so loadedFile gets the path that was asked for, whatever CopyFrom puts into the
    // members.
    const QString path = exportPath;
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return ExchangeResult::Failed;
    // A library file has no streams, so it takes a path of its own through the codec and returns
    // from there.
    if (isLibraryPath(path)) {
        CLibraryFile codec;
        codec.setPrompts(&ui);
        codec.setPasswordAsker(passwordAsker);
        return LoadLibraryFile(codec, progress);
    }
    CExportFile file;
    if (!file.Open(&ui, path)) {
        file.Close();
        return ExchangeResult::Failed;
    }
    // The file's template is read into a local one and copied over only when complete. On failure
    // this template is cleared, so the caller finds it empty, not half filled.
    CExportTemplate stored;
    stored.AttachToManager(m_manager);
    int result = stored.StreamTemplate(file, true, progress);
    if (result != ExchangeResult::Done) {
        Clear();
        return result;
    }
    CExpImpTemplate::CopyFrom(stored);
    if (m_root)
        m_root->setOwner(this);
    // The local template ends with this function, so the whole tree is given this one as owner.
    std::function<void(CExpImpNode &)> own = [&](CExpImpNode &n) {
        n.setOwner(this);
        for (const auto &c : n.children())
            own(*c);
    };
    if (m_root)
        own(*m_root);
    SelectAllEntries();
    ResetOptions();
    {
        // The stores read take their uses in the import's own stores.
        ImportStoresGuard guard(m_desktop);
        result = ReadImagesStream(file, progress);
        if (result == ExchangeResult::Done)
            result = ReadBitmapsStream(services, file, progress);
    }
    if (result != ExchangeResult::Done) {
        Clear();
        return result;
    }
    // The indexes can be looked up only now that the stores are filled.
    ResolveImageIndexes();
    ResolveBitmapIndexes();
    MarkExistingEntries();
    MatchWithDesktop(progress);
    loadedFile = path;
    file.Close();
    return ExchangeResult::Done;
}

int CImportTemplate::MarkImagesForImport()
{
    if (!m_icons)
        return 0;
    // Marks left by an earlier run would otherwise be merged again.
    m_icons->ClearMarks();
    int marked = 0;
    // Under the same test as CountObjects: a used image comes in unless it
    // exists in the desktop while no-replace is on.
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
        // A chosen image always qualifies. With selected 0, useCount 2 and the used-images option
        // on, an image the desktop has is left out while NoReplaceImages is on, and taken when
        // that rule is off; one the desktop lacks is taken either way.
        const bool take = it->selected
            || (it->useCount != 0 && GetExportUsedImages() && (!rule(NoReplaceImages) || !it->reserved));
        // The count covers only entries the store accepted, so an entry it can't mark doesn't
        // start a merge.
        if (take && m_icons->MarkImage(it->uid))
            ++marked;
    }
    return marked;
}

int CImportTemplate::MarkBitmapsForImport()
{
    if (!m_bitmaps)
        return 0;
    m_bitmaps->ClearMarks();
    int marked = 0;
    for (auto it = bitmaps.rbegin(); it != bitmaps.rend(); ++it) {
        // Like the images, but without the used-images option: a used bitmap comes in unless
        // no-replace is on and the desktop has it.
        const bool take = it->selected || (it->useCount != 0 && (!rule(NoReplaceBitmaps) || !it->reserved));
        if (take && m_bitmaps->MarkBitmap(it->uid))
            ++marked;
    }
    return marked;
}

// Entry i of the list stands for filter i of the manager, so both must keep the file's order. The
// answer is the number included; 0 also stands for a missing manager, which lets RunImport use
// m_filterManager without testing it again.
int CImportTemplate::MarkFiltersForImport()
{
    if (!m_filterManager)
        return 0;
    int included = 0;
    for (size_t i = 0; i < filters.size(); ++i) {
        CZRO_BaseObject *filter = m_filterManager->filterAt(int(i));
        // The manager holds fewer filters than the list has entries; the rest can't be matched.
        if (!filter)
            break;
        const bool take = IsFilterImported(int(i));
        filter->SetIncluded(take, false);
        included += take ? 1 : 0;
    }
    return included;
}

int CImportTemplate::MarkFilterGroupsForImport()
{
    if (!m_filterManager)
        return 0;
    int included = 0;
    for (size_t i = 0; i < filterGroups.size(); ++i) {
        CZRO_BaseObject *group = m_filterManager->groupAt(int(i));
        if (!group)
            break;
        // Groups come in by choice alone; there is no count of uses to look at, unlike for filters
        // and skins.
        group->SetIncluded(filterGroups[i].selected != 0, false);
        included += filterGroups[i].selected ? 1 : 0;
    }
    return included;
}

int CImportTemplate::MarkSkinsForImport()
{
    if (!m_skinManager)
        return 0;
    int included = 0;
    for (size_t i = 0; i < skins.size(); ++i) {
        CZRO_BaseObject *skin = m_skinManager->GetChildAt(int(i));
        if (!skin)
            break;
        // A skin that chosen cabinets use comes in with them, as the wizard
        // shows and counts it (else they would lose it and its bitmaps came
        // in alone).
        const bool take = IsSkinImported(int(i));
        skin->SetIncluded(take, false);
        included += take ? 1 : 0;
    }
    return included;
}

// The tree turns its check states and rules into include codes on the managers read. Without a
// tree or cabinets the answer is 0 and no merge follows.
int CImportTemplate::MarkCabinetsForImport()
{
    if (!m_cabinets || !m_root)
        return 0;
    return m_root->ApplyIncludeCodes(m_cabinets);
}

// Reads what is chosen into the import's own managers, marks what comes in, merges it into the
// desktop and drops the managers again. The image and bitmap stores are kept, as they belong to
// the loaded file.
int CImportTemplate::RunImport(const DesktopServices &services, CProgressSink *progress)
{
    pf::IUserPrompts &ui = services.prompts();
    const QString path = exportPath;
    if (path.isEmpty() || !QFileInfo(path).isAbsolute())
        return ExchangeResult::Failed;
    // Declared before the stores guard, so on an early return the stores are withdrawn first and
    // the commands come back after that.
    BusyGuard busy(m_desktop);
    ImportStoresGuard guard(m_desktop);
    if (isLibraryPath(path)) {
        CLibraryFile codec;
        codec.setPrompts(&ui);
        codec.setPasswordAsker(passwordAsker);
        const int built = ImportLibraryFile(services, codec, progress);
        if (built != ExchangeResult::Done)
            return built;
    } else {
        CExportFile file;
        if (!file.Open(&ui, path)) {
            file.Close();
            return ExchangeResult::Failed;
        }
        // The skin manager may not exist yet, so only the images and bitmaps are offered while
        // skins are read.
        guard.set(m_icons.get(), m_bitmaps.get(), nullptr);
        int result = ReadSkinsStream(services, file, progress);
        if (result == ExchangeResult::NothingChosen)
            result = ExchangeResult::Done;
        // Set again because ReadSkinsStream may just have made the manager, and the cabinets read
        // next need to find their skins in it.
        guard.set(m_icons.get(), m_bitmaps.get(), m_skinManager);
        if (result == ExchangeResult::Done) {
            result = ReadCabinetsStream(services, file, progress);
            // Having no chosen cabinets must not stop the filters, which can be imported alone.
            if (result == ExchangeResult::Done || result == ExchangeResult::NothingChosen) {
                result = ReadFiltersStream(services, file, progress);
                if (result == ExchangeResult::NothingChosen)
                    result = ExchangeResult::Done;
            }
        }
        file.Close();
        if (result != ExchangeResult::Done)
            return result;
    }

    // With the option off, used images don't come in for their use, so the objects lose their
    // icons before the merge.
    if (!GetExportUsedImages()) {
        clearIconsOf(m_filterManager);
        clearIconsOf(m_skinManager);
        clearIconsOf(m_cabinets);
    }
    // Images and bitmaps go first, so that they are in the desktop when the objects using them
    // arrive. In the same way filters go before groups and skins before cabinets. Marking answers
    // 0 without a store, so the pointers passed here are not null.
    if (MarkImagesForImport() > 0 && m_desktop.images)
        m_desktop.images->MergeFrom(m_icons.get(), true);
    if (MarkBitmapsForImport() > 0 && m_desktop.bitmaps)
        m_desktop.bitmaps->MergeFrom(m_bitmaps.get(), true);
    // From here the accessors must not answer the import's stores, since the merged objects belong
    // to the desktop.
    guard.set(nullptr, nullptr, nullptr);
    if (m_desktop.filters && MarkFiltersForImport() > 0)
        m_desktop.filters->MergeFilters(m_desktop.filters->filterList(), m_filterManager->filterList(), true);
    if (m_desktop.filters && MarkFilterGroupsForImport() > 0)
        m_desktop.filters->MergeFilterGroups(
            m_desktop.filters->groupList(), m_filterManager->groupList(), true);
    if (MarkSkinsForImport() > 0 && m_desktop.skins)
        m_desktop.skins->MergeSkins(m_skinManager, true);
    if (MarkCabinetsForImport() > 0 && m_desktop.cabinets)
        m_desktop.cabinets->MergeFrom(m_cabinets);

    // What was read gives its uses back to the import's own stores.
    guard.set(m_icons.get(), m_bitmaps.get(), m_skinManager);
    if (m_filterManager)
        m_filterManager->Clear(progress);
    CZRO_BaseObject *filterManager = m_filterManager;
    dropManager(filterManager);
    m_filterManager = nullptr;
    // Dropped while the import's skins are still offered, so the cabinets can give their skin uses
    // back there.
    CZRO_BaseObject *cabinets = m_cabinets;
    dropManager(cabinets);
    m_cabinets = nullptr;
    // The skin manager is withdrawn before it is deleted, so the accessors never answer a deleted
    // one.
    guard.set(m_icons.get(), m_bitmaps.get(), nullptr);
    CZRO_BaseObject *skinManager = m_skinManager;
    dropManager(skinManager);
    m_skinManager = nullptr;
    if (m_icons)
        m_icons->ClearMarks();
    if (m_bitmaps)
        m_bitmaps->ClearMarks();
    // Stores withdrawn and commands freed before importDone is called, so the desktop's callback
    // runs in the normal state.
    guard.set(nullptr, nullptr, nullptr);
    busy.end();
    if (m_desktop.importDone)
        m_desktop.importDone();
    return ExchangeResult::Done;
}
