#pragma once
// A panel's display settings and the panel record of the stream
// "ZR Desktop": version byte 5; the base-object part; the cabinet GUID; the
// preview pane's previewer state; the skin GUID; 24 ints of settings; the
// 16-bit link-view state; the filter state; from version 2 the five tab
// style values, 3 keepSelection, 4 the page bar style, value and
// visibility, 5 pageTabsEnabled. Older versions read what they carry; the
// rest keeps its value.
//
// Threading: the main thread only. Errors: the archive's exceptions.

#include "desktop/objects/ZRO_BaseObject.h"
#include "desktop/text/Guid.h"
#include "interfaces/PreviewerInterfaces.h"
#include "platform/core/Types.h"

#include <functional>

#include <QString>

namespace pf {
class Archive;
class IStream;
} // namespace pf

// The preview pane's previewer as the panel record needs it: its settings
// stream saved into and loaded from the record.
class IPreviewerState
{
public:
    virtual pf::HResult SaveSettings(pf::IStream *stream) = 0;
    virtual pf::HResult LoadSettings(pf::IStream *stream) = 0;

protected:
    ~IPreviewerState() = default;
};

// Until the previewer exists: its settings stream with no associations and
// no viewers (the options kept as read). A stream that lists viewers is
// refused with an archive exception rather than misread.
class CPreviewerSettingsStandIn : public IPreviewerState
{
public:
    pf::HResult SaveSettings(pf::IStream *stream) override;
    pf::HResult LoadSettings(pf::IStream *stream) override;

    pf::u32 reserved = 0;
    pf::u32 optionBits = 1; // AskViewersFirst
    pf::u32 showShortcutsAsFiles = 0;
};

// The panel's settings stream is its own previewer's (the preview pane's):
// the viewers, associations, options and the viewers' states (zoom, font)
// are the ones the user last had. Without the previewer library the
// stand-in record keeps the options.
class CPanelPreviewerSettings : public IPreviewerState
{
public:
    // `previewer` makes (or gives) the panel's own previewer; null without the library.
    explicit CPanelPreviewerSettings(std::function<IPreviewer *()> previewer)
        : m_previewer(std::move(previewer))
    {
    }
    pf::HResult SaveSettings(pf::IStream *stream) override;
    pf::HResult LoadSettings(pf::IStream *stream) override;

private:
    std::function<IPreviewer *()> m_previewer;
    CPreviewerSettingsStandIn m_standIn;
};

struct CZR_PanelSettings
{
    static constexpr pf::u8 storedVersion = 5;

    // The defaults; linkViewState, pageTabsEnabled and the filter bar mode,
    // quick-filter text and folder filter flags keep their values.
    void ResetSettings();

    pf::i32 followCabinetSkin = 1;
    pf::i32 reserved1 = 1;
    pf::u16 linkViewState = 0;
    pf::i32 viewMode = 1;
    pf::i32 viewFlags = 1;
    pf::i32 currentRow = -1;
    pf::i32 currentTab = -1;
    pf::i32 keepSelection = 0;
    pf::i32 shareViewMode = 1;
    pf::i32 captionNumberTree = 1, captionNumberList = 1, captionNumberPreview = 1;
    pf::i32 captionCabinetTree = 1, captionCabinetList = 1, captionCabinetPreview = 1;
    pf::i32 captionPathTree = 0;
    pf::i32 captionPathList = 1;
    pf::i32 captionFilter = 1;
    pf::i32 captionItemList = 1;
    pf::i32 reserved2 = 1;
    pf::i32 treeRowStripShown = 0, treeTabStripShown = 0;
    pf::i32 listRowStripShown = 1, listTabStripShown = 1;
    pf::i32 treeRowStyle = 26, treeTabStyle = 0;
    pf::i32 listRowStyle = 26, listTabStyle = 0;
    pf::i32 filterBarTabStyle = 24;
    pf::i32 treeRowStyleValue = 0, treeTabStyleValue = 0;
    pf::i32 listRowStyleValue = 0, listTabStyleValue = 0;
    pf::i32 filterBarStyleValue = 0;
    pf::i32 pageBarTabStyle = 24;
    pf::i32 pageTabsShown = 1;
    pf::i32 pageTabsEnabled = 1;
    pf::i32 pageBarStyleValue = 0;

    CGuid cabinetGuid;
    CGuid skinGuid;
    CGuid filterGuid;
    CGuid filterGroupGuid;
    pf::i32 quickFilterMode = 0;
    pf::i32 filtersEnabled = 0;
    pf::i32 filterBarShown = 1;
    pf::i32 filterBarMode = 3;
    QString quickFilterText;
    pf::i32 showFolders = 1;
    pf::i32 filterFolders = 0;
    pf::i32 filterShortcutTargets = 0;

    // The record after the application panel's byte; base is the panel's
    // base-object part, previewer its preview pane's previewer.
    void Serialize(pf::Archive &ar, CZRO_BaseObject &base, IPreviewerState &previewer);
};
