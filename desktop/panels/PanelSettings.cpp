#include "desktop/panels/PanelSettings.h"

#include "desktop/helpers/ArchiveStream.h"
#include "platform/core/Exception.h"
#include "platform/serial/Archive.h"
#include "platform/storage/IStream.h"

#include <QtEndian>

namespace {

[[noreturn]] void refuse()
{
    throw pf::ArchiveException(pf::ArchiveException::genericException);
}

void put32(pf::IStream *stream, pf::u32 value)
{
    pf::u32 written = 0;
    value = qToLittleEndian(value);
    if (stream->Write(&value, 4, &written) != pf::S_OK || written != 4)
        throw pf::ArchiveException(pf::ArchiveException::genericException);
}

pf::u32 get32(pf::IStream *stream)
{
    pf::u32 value = 0, read = 0;
    if (stream->Read(&value, 4, &read) != pf::S_OK || read != 4)
        throw pf::ArchiveException(pf::ArchiveException::endOfFile);
    return qFromLittleEndian(value);
}

} // namespace

pf::HResult CPreviewerSettingsStandIn::SaveSettings(pf::IStream *stream)
{
    if (!stream)
        return pf::E_INVALIDARG;
    put32(stream, 0xFFFF);
    put32(stream, reserved);
    put32(stream, 0); // associations
    put32(stream, 0); // viewers
    put32(stream, optionBits);
    put32(stream, showShortcutsAsFiles);
    return stream->Commit(0);
}

pf::HResult CPreviewerSettingsStandIn::LoadSettings(pf::IStream *stream)
{
    if (!stream)
        return pf::E_INVALIDARG;
    pf::u32 first = get32(stream);
    const bool current = first == 0xFFFF;
    if (current) {
        reserved = get32(stream);
        first = get32(stream);
    }
    // Associations name viewers this stand-in has none of: read past them.
    for (pf::u32 i = 0; i < first; ++i) {
        const pf::u32 length = get32(stream);
        if (length > 4096)
            refuse();
        QByteArray text(qsizetype(length), Qt::Uninitialized);
        pf::u32 read = 0;
        if (length && (stream->Read(text.data(), length, &read) != pf::S_OK || read != length))
            throw pf::ArchiveException(pf::ArchiveException::endOfFile);
        get32(stream);
    }
    if (get32(stream) != 0)
        refuse(); // viewers and their states: only the previewer can read them
    optionBits = get32(stream);
    if (!current)
        optionBits = optionBits ? 1 : 0;
    showShortcutsAsFiles = get32(stream);
    return pf::S_OK;
}

void CZR_PanelSettings::ResetSettings()
{
    const pf::u16 keptLinkState = linkViewState;
    const pf::i32 keptPageTabs = pageTabsEnabled;
    const pf::i32 keptBarMode = filterBarMode;
    const QString keptText = quickFilterText;
    const pf::i32 keptFolders[3] = { showFolders, filterFolders, filterShortcutTargets };
    *this = CZR_PanelSettings();
    linkViewState = keptLinkState;
    pageTabsEnabled = keptPageTabs;
    filterBarMode = keptBarMode;
    quickFilterText = keptText;
    showFolders = keptFolders[0];
    filterFolders = keptFolders[1];
    filterShortcutTargets = keptFolders[2];
    // The panel tells its previewer again what it may show (ConfigurePreviewer).
}

void CZR_PanelSettings::Serialize(pf::Archive &ar, CZRO_BaseObject &base, IPreviewerState &previewer)
{
    pf::i32 *block1[] = { &followCabinetSkin, &shareViewMode, &captionCabinetTree, &captionCabinetList,
        &captionCabinetPreview, &captionPathTree, &captionPathList, &captionItemList, &reserved2,
        &treeRowStripShown, &treeTabStripShown, &listRowStripShown, &listTabStripShown, &treeRowStyle,
        &treeTabStyle, &listRowStyle, &listTabStyle, &filterBarTabStyle, &currentRow, &currentTab,
        &captionFilter, &viewMode, &viewFlags, &reserved1 };
    pf::i32 *filters[] = { &filtersEnabled, &filterBarShown, &quickFilterMode };
    pf::i32 *block2[] = { &showFolders, &filterFolders, &filterShortcutTargets, &filterBarMode,
        &captionNumberTree, &captionNumberList, &captionNumberPreview };
    pf::i32 *styleValues[] = { &treeRowStyleValue, &treeTabStyleValue, &listRowStyleValue, &listTabStyleValue,
        &filterBarStyleValue };
    pf::i32 *pageBar[] = { &pageBarTabStyle, &pageBarStyleValue, &pageTabsShown };
    CArchiveStream stream(&ar);
    stream.AddRef();
    if (ar.IsStoring()) {
        ar << storedVersion;
        base.Serialize(ar);
        ar << cabinetGuid;
        const pf::HResult hr = previewer.SaveSettings(&stream);
        if (hr != pf::S_OK)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        ar << skinGuid;
        for (pf::i32 *v : block1)
            ar << *v;
        ar << linkViewState;
        for (pf::i32 *v : filters)
            ar << *v;
        ar << filterGuid << filterGroupGuid << quickFilterText;
        for (pf::i32 *v : block2)
            ar << *v;
        for (pf::i32 *v : styleValues)
            ar << *v;
        ar << keepSelection;
        for (pf::i32 *v : pageBar)
            ar << *v;
        ar << pageTabsEnabled;
        return;
    }
    pf::u8 version = 0;
    ar >> version;
    if (version >= 1) {
        base.Serialize(ar);
        ar >> cabinetGuid;
        if (previewer.LoadSettings(&stream) != pf::S_OK)
            throw pf::ArchiveException(pf::ArchiveException::genericException);
        ar >> skinGuid;
        for (pf::i32 *v : block1)
            ar >> *v;
        ar >> linkViewState;
        for (pf::i32 *v : filters)
            ar >> *v;
        ar >> filterGuid >> filterGroupGuid >> quickFilterText;
        for (pf::i32 *v : block2)
            ar >> *v;
    }
    if (version >= 2)
        for (pf::i32 *v : styleValues)
            ar >> *v;
    if (version >= 3)
        ar >> keepSelection;
    pageBarStyleValue = filterBarStyleValue;
    if (version >= 4)
        for (pf::i32 *v : pageBar)
            ar >> *v;
    if (version >= 5)
        ar >> pageTabsEnabled;
}

pf::HResult CPanelPreviewerSettings::SaveSettings(pf::IStream *stream)
{
    IPreviewer *previewer = m_previewer ? m_previewer() : nullptr;
    return previewer ? previewer->SaveSettings(stream) : m_standIn.SaveSettings(stream);
}

pf::HResult CPanelPreviewerSettings::LoadSettings(pf::IStream *stream)
{
    IPreviewer *previewer = m_previewer ? m_previewer() : nullptr;
    return previewer ? previewer->LoadSettings(stream) : m_standIn.LoadSettings(stream);
}
