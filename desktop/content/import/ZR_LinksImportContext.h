#pragma once
// The links-data import: gives a desktop file the links library's tree once
// (the stream "VR Data" and the storage "VR Icons") from the user's links
// data file and icon folder, or an empty tree, through a four-page wizard
// and the links library's ConvertToStreamVersion.
//
// The context is at the same time the wizard's data and the site the links
// library talks to: it answers both host-browser IIDs with the one host
// table, of which it fills IsLocalInstall (the library's IsNotPortable) and
// QueryService; ShowAddressHistory and one more slot follow the table, every
// other slot answers E_NOTIMPL.
//
// Lifetime: count 0 at construction; the application takes one reference
// while the wizard runs. A Release that finds the count at 1 deletes the
// object (the links library's convention, as the links-library host).
//
// The conversion writes into the storage it is given and nowhere else: the
// caller commits it after a good result and reverts it otherwise.
//
// Threading: the main thread only; the conversion runs synchronously under a
// wait cursor. Errors: the wizard's pages show them; RunWizard's result.

#include "interfaces/IHostBrowser.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/IStorage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class CZR_LinksImportContext final : public IHostBrowser
{
public:
    // RunWizard's results besides 0 (converted and closed with Finish).
    enum { kCancelled = -10, kFailed = -11 };

    // The application's side; every member may be empty.
    struct Application
    {
        std::function<void(bool show)> showSplash;
        QWidget *parent = nullptr;
        // The typed-URL history under the widget: the address chosen, empty
        // when cancelled.
        std::function<QString(QWidget *anchor)> urlHistory;
    };

    CZR_LinksImportContext();
    explicit CZR_LinksImportContext(Application application);

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override;
    pf::u32 Release() override;

    pf::HResult ItemChanged(pf::u8 *list, pf::u32 mode) override;
    pf::HResult OnChangeNotify(pf::u32 event, const pf::u8 *list1, const pf::u8 *list2) override;
    pf::HResult Reserved() override;
    pf::HResult OpenItem(const pf::u8 *absolute, pf::IUnknown **view, pf::IUnknown **folder) override;
    pf::HResult GetStoreIcon(QWidget *window, void **largeList, void **smallList, pf::Guid *iconId,
        pf::i32 *index, bool choose) override;
    pf::HResult GetPreviewer(QWidget *window, pf::IUnknown **previewer) override;
    pf::HResult RegisterPreviewer(pf::IUnknown *previewer) override;
    pf::HResult GetLocationText(char *buffer, pf::u32 size) override;
    // 1 when the program runs in none of its portable modes, else 0.
    pf::HResult IsLocalInstall() override;
    pf::HResult QueryService(const pf::Guid &iid, void **out) override;
    pf::HResult ShowFolderDropDown(const pf::u8 *root, const pf::u8 *select, QWidget *window,
        const QRectLike &rect, int height, pf::u32 flags, pf::shell::IdList *out) override;
    pf::HResult ForwardToFirstPanel(pf::i64 value1, pf::i64 value2) override;
    pf::HResult ForwardToActivePanel(pf::i64 value1, pf::i64 value2, pf::i64 value3) override;
    pf::HResult QueueChangeDispatch(const pf::u8 *list, pf::u32 flags) override;
    pf::HResult HasSection(const QString &category, const QString &guidText) override;
    // After the table: the address history under the window, the chosen
    // address copied into the buffer as UTF-8 (at most size - 1 bytes, cut
    // at a whole character); S_FALSE when nothing was chosen, E_NOTIMPL
    // without a history, E_FAIL for an unknown window.
    virtual pf::HResult ShowAddressHistory(QWidget *window, char *buffer, pf::u32 size);
    virtual pf::HResult ReservedLast();

    // Runs the wizard over the root storage: 0 after a conversion closed with
    // Finish ("Close"), kCancelled, or kFailed when the last conversion the
    // library was asked for failed. The history is written on Finish only,
    // under the portable keys when portable.
    int RunWizard(pf::IStorage *root, bool portable);
    // True when the links library converted the data; else the reason.
    bool Convert(QString *errorText);

    // The history lists of the pages ("0", "1", ... up to the first missing
    // value), always from the program's own (not portable) keys.
    static QStringList readHistory(const QString &key);
    // The settings keys of the links library, portable or not.
    static QString linkKey(bool portable, const char *sub);

    Application m_app;
    QString m_strDataFile;
    QString m_strIconFolder;
    bool m_bUseDataFolder = false;
    bool m_bUseExistingFile = false;
    bool m_bImportIcons = false;
    pf::ComPtr<pf::IStorage> m_pRoot;
    bool m_bFailed = false;
    bool m_bPortable = false;
    // The links library by its plain name (tests name another).
    QString m_strLibrary = QStringLiteral("VrLink.dll");

private:
    ~CZR_LinksImportContext();
    pf::u32 m_refs = 0;
};

// Whether a links data file may be converted: *text is empty when it may,
// else the reason. With askLibrary the links library's ValidateDataFile
// judges the file too.
void CheckLinksDataFile(QString *text, const QString &path, bool askLibrary,
    const QString &library = QStringLiteral("VrLink.dll"));
