#pragma once
// The ZOZ Ivuravo: the options of the links library's feed engine (where the
// headline files lie, how often feeds update, how long old headlines stay,
// the notify window, the headline colours, the unread counts). It keeps them
// as the 320-byte block of 80 little-endian words that the links library
// keeps too, hands the block to the library after the pages were applied and
// takes it back before the desktop is saved, and stores it in the desktop
// file.
//
// Threading: the main thread only.
// Errors: Serialize throws pf::ArchiveException; ChangeFeedFolder tells the
// user through the manager's prompts and answers false.

#include "desktop/objects/ManagerObject.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class CCtrlTab2DDlg;
class CCtrlTab2DDlgPage;
class CProgressSink;
class QWidget;

// The words of the block.
namespace rss {
enum Word : int {
    AutoUpdate = 0,
    Interval = 1,
    AutoRemove = 2,
    StoragePeriod = 3,
    ColourCurrent = 4,
    ColourOld = 5,
    ColourNew = 6,
    ColourImportant = 7,
    FolderText = 8, // 260 bytes up to word 72
    EngineSetting73 = 73,
    EngineSetting74 = 74,
    ShowNotify = 75,
    PlaySound = 76,
    AutoHideSeconds = 77,
    EngineSeconds = 78,
    UnreadDisplay = 79,
    WordCount = 80,
};
inline constexpr int folderBytes = 260;
inline constexpr int maxFolderChars = 248;
inline constexpr int maxAutoHideSeconds = 500;
} // namespace rss

struct RssSettings
{
    std::array<pf::u32, rss::WordCount> words {};

    pf::u32 word(int index) const { return words[size_t(index)]; }
    void setWord(int index, pf::u32 value) { words[size_t(index)] = value; }
    // The folder text (system code page), at most 259 bytes.
    QString folder() const;
    void setFolder(const QString &text, int maxChars = rss::folderBytes - 1);
    // The field's bytes up to its terminator, as stored.
    QByteArray folderField() const;
    void setFolderField(const QByteArray &text);
    // The block as it is stored and handed over: 320 little-endian bytes.
    QByteArray bytes() const;
    static RssSettings fromBytes(const QByteArray &bytes);
    bool operator==(const RssSettings &) const = default;
};

// The links library's side of the block; empty functions: no library.
struct RssLinkHooks
{
    // Copies the library's block; false when none can be had.
    std::function<bool(pf::u32 *block)> read;
    std::function<void(const pf::u32 *block)> write;
    // The library's question before a headline is deleted: its state (-1
    // when none can be had), and setting it.
    std::function<int()> readDeleteQuestion;
    std::function<void(bool ask)> writeDeleteQuestion;
};

// What the RSS and Update pages show and edit.
struct RssPageValues
{
    RssSettings settings;
    bool useDefaultFolder = true;
    // The folder text as typed (the block's is cut to 248 characters).
    QString folder;
};

// The manager's two pages in the Desktop Manager's properties dialog; the UI
// makes them.
class IRssPages : public IManagerPages
{
public:
    virtual void fill(const RssPageValues &values) = 0;
    virtual RssPageValues values() const = 0;
    // Enter and Escape there commit or keep the folder, not the dialog.
    virtual bool focusInFolderEdit() const = 0;
    // The owner of the folder questions and the copy's progress.
    virtual QWidget *window() const = 0;
};

class CZRO_RSSManager : public CManagerObject
{
public:
    static constexpr const char *versionText = "ZOZ Ivuravo Ver.1.00";
    static constexpr pf::u8 recordVersion = 3;

    explicit CZRO_RSSManager(const DesktopServices &services);

    void Serialize(pf::Archive &ar) override;
    // Also when the user answered the library's old-headline question with
    // "Don't show this dialog again": the save takes the answer along
    // (RefreshSettings).
    bool IsModified(bool recursive) const override;
    // The defaults (SetDefaults); 1.
    int ResetSettings(CProgressSink *progress) override;
    int GetImageIndex(bool selected) const override;

    static RssSettings defaultSettings();
    void SetDefaults();
    const RssSettings &settings() const { return m_settings; }
    bool useDefaultFolder() const { return m_useDefaultFolder; }
    // Takes the pages' values: the block and the folder choice.
    void setSettings(const RssSettings &settings, bool useDefaultFolder);

    // "%EXEDIR%\RSS" in portable mode, else "%APPDATA%\Velunor Data\RSS".
    QString defaultFolderText() const;
    void setPortable(bool portable) { m_portable = portable; }

    void setLinkHooks(RssLinkHooks hooks) { m_links = std::move(hooks); }
    // Takes the links library's block when it differs (and marks the
    // manager modified), and its headline delete question.
    void PullLinkSettings();
    // Hands the block and the headline delete question to the links
    // library.
    void PushLinkSettings();

private:
    // The library's "ask before the removal run" entry; -1 when unknown.
    int libraryRemovalQuestion() const;

public:
    // The Desktop Manager's name for PullLinkSettings before a save.
    void RefreshSettings() { PullLinkSettings(); }

    // The questions before a headline is deleted and before old headlines
    // are removed; for the program's run.
    int confirmDeleteHeadline() const { return m_confirmDeleteHeadline; }
    int confirmRemoveOldHeadlines() const { return m_confirmRemoveOld; }
    void setFeedConfirms(int deleteHeadline, int removeOld)
    {
        m_confirmDeleteHeadline = deleteHeadline;
        m_confirmRemoveOld = removeOld;
    }

    // Takes another feed folder (the default one or the text), creating it
    // and offering to copy the headline files of the old one; false, with
    // the reason told, when the folder cannot be used.
    bool ChangeFeedFolder(bool useDefault, const QString &text);
    // %placeholder% texts to real paths (the desktop's resolver); none: as
    // they are.
    void setPathExpander(std::function<QString(const QString &)> expand) { m_expand = std::move(expand); }
    QString expandPath(const QString &text) const { return m_expand ? m_expand(text) : text; }

    // ---- pages
    using PagesFactory = std::function<std::unique_ptr<IRssPages>(CZRO_RSSManager *, CCtrlTab2DDlg *)>;
    static void setPagesFactory(PagesFactory factory);
    IRssPages *pages() const { return m_pages.get(); }
    RssPageValues pageValues() const;
    void CreatePropertyPages(CCtrlTab2DDlg *dialog, CZRO_BaseObject *previous) override;
    bool SaveEditState(int reserved) override;
    void RestoreEditState(CZR_ObjectManager *manager) override;
    bool OnPageNotify(CCtrlTab2DDlg *dialog, CCtrlTab2DDlgPage *page, bool activated) override;
    void ReleasePropertyPages(CCtrlTab2DDlg *dialog, bool pagesRemoved) override;
    bool AllowDefaultReturn() override;
    bool AllowDefaultEscape() override;
    bool CanRunCommand(unsigned id) const override;

private:
    std::function<QString(const QString &)> m_expand;
    std::unique_ptr<IRssPages> m_pages;
    RssSettings m_settings;
    bool m_useDefaultFolder = true;
    bool m_portable = false;
    int m_confirmDeleteHeadline = 1;
    int m_confirmRemoveOld = 1;
    RssLinkHooks m_links;
};
