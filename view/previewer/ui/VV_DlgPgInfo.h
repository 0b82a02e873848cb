#pragma once
// The page-information dialog: General, Forms, Links and Media pages of the
// page a web view shows. One snapshot of the page is taken when the dialog
// opens; the lists fill when it arrives. The dialog's place and page are
// kept in the settings ("DialogRect", "Page"). The Media page's Save As
// downloads on a worker while a modal window ("mediaSaveProgress", run
// through execModal) shows the bytes received ("received") and a Cancel
// ("cancel") that stops it and leaves no file; failures go to the prompts.
// Threading: the UI thread only.

#include "view/previewer/PageInfo.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace pf {
class IUserPrompts;
}
namespace pf::web {
class WebView;
}

class CVV_DlgPgInfo final : public QDialog
{
    Q_OBJECT
public:
    // `prompts` tells the user of a failed Save As; it outlives the dialog.
    // Without one (a host that hands none in) the dialog asks through
    // message boxes of its own.
    CVV_DlgPgInfo(pf::web::WebView *page, pf::IUserPrompts *prompts, QWidget *parent);
    ~CVV_DlgPgInfo() override;

    static constexpr int GeneralPage = 0;
    // Runs the dialog for the page: modal answers its end code, modeless 0
    // at once (the dialog frees itself when closed); -1 without a page. It
    // opens on `startPage`, or on the page it showed last when that is -1.
    static int ShowPageInfo(
        pf::web::WebView *page, pf::IUserPrompts *prompts, QWidget *parent, bool modal, int startPage = -1);

    bool isFilled() const { return m_filled; }
    // The snapshot the lists show (tests hand one in to fill the lists).
    // The snapshot with the links of the frames of other sites, then fill.
    void addForeignFrameLinks(const pf::web::PageSnapshot &snapshot);
    void fill(const pf::web::PageSnapshot &snapshot);
    QTreeWidget *list(const char *objectName) const;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void saveSettings();
    void restoreSettings();
    struct StoredList
    {
        QTreeWidget *list;
        page_info::SortState *sort;
        const char *subkey;
        const char *prefix;
        QList<int> widths; // stored, or empty for the default shares
    };
    void restoreLists();
    void saveLists();
    void placeColumns(QTreeWidget *list, std::initializer_list<int> shares);
    void previewMedia(const page_info::MediaRow &row, bool has);
    void showFields(int form);
    void showMedia(int row);
    void saveMediaAs();
    template <class Row> void fillList(QTreeWidget *list, QList<Row> rows, page_info::SortState *state);
    template <class Row>
    void connectSorting(QTreeWidget *list, QList<Row> *rows, page_info::SortState *state);

    std::unique_ptr<pf::IUserPrompts> m_ownPrompts;
    pf::IUserPrompts &m_prompts;
    QPointer<pf::web::WebView> m_page;
    QTabWidget *m_tabs;
    QTreeWidget *m_meta, *m_forms, *m_fields, *m_links, *m_media;
    QLabel *m_title, *m_url, *m_type, *m_charset, *m_size, *m_modified;
    QLabel *m_mediaUrl, *m_mediaTitle, *m_mediaAlt, *m_mediaSize, *m_mediaType, *m_mediaWidth, *m_mediaHeight;
    QPushButton *m_saveAs;
    QWidget *m_previewPlace;
    QPointer<pf::web::WebView> m_preview;
    bool m_previewCleared = false;
    QList<StoredList> m_stored;
    // Lists whose default column shares wait for their first showing.
    QHash<QTreeWidget *, QList<int>> m_pendingShares;
    pf::web::PageSnapshot m_snapshot;
    QList<page_info::MetaRow> m_metaRows;
    QList<page_info::LinkRow> m_linkRows;
    QList<page_info::FormRow> m_formRows;
    QList<page_info::FieldRow> m_fieldRows;
    QList<page_info::MediaRow> m_mediaRows;
    page_info::SortState m_metaSort { -1, false }, m_linkSort, m_formSort, m_fieldSort, m_mediaSort;
    bool m_filled = false;
};
