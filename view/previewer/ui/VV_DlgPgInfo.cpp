/*
 * Shows what a web page consists of: general facts, forms, links and media, with a preview and a
 * Save As for media. The constructor builds the tabs, restores the stored layout and asks the page
 * for a snapshot; the answer goes through addForeignFrameLinks to fill, which sets the row lists
 * and hands them to fillList. Selecting a form or a medium updates the fields or the details. The
 * row lists keep document order and the tree items carry an index into them, so sorting changes
 * only the view. done writes the layout back to the registry.
 */
#include "view/previewer/ui/VV_DlgPgInfo.h"

#include "platform/core/IUserPrompts.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryKey.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBoxPrompts.h"
#include "platform/ui/ModalResponder.h"
#include "platform/web/FrameLinks.h"
#include "platform/web/WebView.h"
#include "view/previewer/MediaDownload.h"
#include "view/previewer/PreviewerModule.h"

#include <QEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtEndian>

namespace {

// Portable mode has a key of its own, so the two modes don't overwrite each other's layout. The
// settings of the lists lie in subkeys below it.
QString settingsKey()
{
    return previewer_module::portableMode()
        ? QStringLiteral("Software\\Corvana\\Velunor Desktop Roamix\\Settings\\PageInfo")
        : QStringLiteral("Software\\Corvana\\Velunor Desktop\\Settings\\PageInfo");
}

// Packs each value as four little-endian bytes, the form that restoreSettings checks by size and
// reads back: four values make 16 bytes, one makes 4.
QByteArray ints(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) {
        char four[4];
        qToLittleEndian<qint32>(v, four);
        b.append(four, 4);
    }
    return b;
}

// Column shares of the list's width, in per cent.
void shareColumns(QTreeWidget *list, const QList<int> &shares)
{
    // The floor of 200 keeps the columns usable when the viewport is narrow or has no real width
    // yet. At 500 pixels the shares 10, 25, 40, 25 give 50, 125, 200 and 125.
    const int width = std::max(200, list->viewport()->width());
    int column = 0;
    for (int share : shares)
        list->setColumnWidth(column++, width * share / 100);
}

QTreeWidget *makeList(const char *name, const QStringList &columns, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setHeaderLabels(columns);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Header clicks and the arrow are switched on without setSortingEnabled: with that the tree
    // would sort its items by itself, while here fillList sorts the rows with page_info::compare.
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(true);
    return list;
}

QLabel *valueLabel(QFormLayout *form, const QString &label, const char *name)
{
    // Made without a parent; the label gets one when its form layout is placed under the tab's
    // widget.
    auto *value = new QLabel;
    value->setObjectName(QString::fromLatin1(name));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label, value);
    return value;
}

// fillList picks the overload by its row type. The cells have to follow the header order given to
// makeList, because the clicked column number is also what page_info::compare receives. The int is
// the row's zero-based document index; the lists with a No. column show it plus 1.
QStringList columnsOf(const page_info::MetaRow &r, int)
{
    return { r.name, r.content };
}
QStringList columnsOf(const page_info::LinkRow &r, int n)
{
    return { QString::number(n + 1), r.name, page_info::displayAddress(r.address), r.type };
}
QStringList columnsOf(const page_info::FormRow &r, int n)
{
    return { QString::number(n + 1), r.name, r.method, r.action };
}
QStringList columnsOf(const page_info::FieldRow &r, int n)
{
    return { QString::number(n + 1), r.name, r.type, r.value };
}
QStringList columnsOf(const page_info::MediaRow &r, int n)
{
    return { QString::number(n + 1), page_info::displayAddress(r.address), r.type, r.imageSize(),
        page_info::wholeNumber(r.fileSize) };
}

// The window a media Save As runs in: the address, the bytes received and
// Cancel. Cancel (and Escape, and closing) asks the download to stop; the
// window ends when the download has ended, so nothing is left half-written.
class MediaSaveWindow final : public QDialog
{
    Q_OBJECT
public:
    MediaSaveWindow(const QString &address, QWidget *parent)
        : QDialog(parent)
    {
        setObjectName(QStringLiteral("mediaSaveProgress"));
        setWindowTitle(QStringLiteral("Save As"));
        auto *layout = new QVBoxLayout(this);
        auto *what = new QLabel(QStringLiteral("Downloading %1").arg(address), this);
        what->setObjectName(QStringLiteral("address"));
        what->setWordWrap(true);
        layout->addWidget(what);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("bar"));
        // A range of 0 to 0 shows a busy bar, which stays until a total size is known.
        m_bar->setRange(0, 0);
        layout->addWidget(m_bar);
        m_received = new QLabel(this);
        m_received->setObjectName(QStringLiteral("received"));
        layout->addWidget(m_received);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        connect(m_cancel, &QPushButton::clicked, this, &MediaSaveWindow::reject);
        showReceived(0, -1);
        resize(420, sizeHint().height());
    }

    // Maps the bytes to a scale of 1000, as the bar takes an int while the sizes are 64-bit:
    // 500000 of 2000000 sets 250. The cap holds the bar at its end if more arrives than announced.
    // A total of 0 or less counts as unknown and leaves the bar as it is.
    void showReceived(qint64 received, qint64 total)
    {
        if (total > 0) {
            m_bar->setRange(0, 1000);
            m_bar->setValue(int(std::min<qint64>(1000, received * 1000 / total)));
            m_received->setText(QStringLiteral("%1 of %2 bytes received").arg(received).arg(total));
        } else {
            m_received->setText(QStringLiteral("%1 bytes received").arg(received));
        }
    }

    // Doesn't call QDialog::reject, so the window stays open until saveMediaAs ends it with done
    // on the download's finished signal. The button is disabled after the first click, but Escape
    // can still lead here again, so cancelRequested may be emitted more than once.
    void reject() override
    {
        m_cancel->setEnabled(false);
        m_received->setText(QStringLiteral("Cancelling..."));
        emit cancelRequested();
    }

signals:
    void cancelRequested();

private:
    QProgressBar *m_bar;
    QLabel *m_received;
    QPushButton *m_cancel;
};

} // namespace

// Without prompts from the caller the dialog owns a MessageBoxPrompts and m_prompts refers to it.
// m_ownPrompts therefore has to be declared before m_prompts, since members are initialised in the
// order of their declaration. Prompts passed in are only referred to and have to outlive the
// dialog.
CVV_DlgPgInfo::CVV_DlgPgInfo(pf::web::WebView *page, pf::IUserPrompts *prompts, QWidget *parent)
    : QDialog(parent)
    , m_ownPrompts(prompts ? nullptr : std::make_unique<pf::ui::MessageBoxPrompts>())
    , m_prompts(prompts ? *prompts : *m_ownPrompts)
    , m_page(page)
{
    setObjectName(QStringLiteral("PageInfo"));
    setWindowTitle(QStringLiteral("PageInfo of \"\""));
    setSizeGripEnabled(true);
    setMinimumSize(page_info::kMinimumSize, page_info::kMinimumSize);
    resize(580, 480);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    // The object names serve as lookup keys. Some occur twice, such as 1017 for the encoding label
    // and the forms list, or 1024 for the tabs and the height label, so a lookup has to name the
    // widget type too, as list() does.
    m_tabs->setObjectName(QStringLiteral("1024"));
    layout->addWidget(m_tabs);

    auto *general = new QWidget;
    auto *generalLayout = new QVBoxLayout(general);
    auto *texts = new QFormLayout;
    m_title = valueLabel(texts, QStringLiteral("Title:"), "1009");
    m_url = valueLabel(texts, QStringLiteral("URL:"), "1010");
    m_type = valueLabel(texts, QStringLiteral("Type:"), "1011");
    m_charset = valueLabel(texts, QStringLiteral("Encoding:"), "1017");
    m_size = valueLabel(texts, QStringLiteral("Size:"), "1014");
    m_modified = valueLabel(texts, QStringLiteral("Modified:"), "1015");
    generalLayout->addLayout(texts);
    generalLayout->addWidget(new QLabel(QStringLiteral("Meta:")));
    m_meta = makeList("1008", { QStringLiteral("Name"), QStringLiteral("Content") }, general);
    generalLayout->addWidget(m_meta);
    m_tabs->addTab(general, QStringLiteral("General"));

    auto *forms = new QWidget;
    auto *formsLayout = new QVBoxLayout(forms);
    formsLayout->addWidget(new QLabel(QStringLiteral("Forms:")));
    m_forms = makeList("1017",
        { QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Method"), QStringLiteral("Action") },
        forms);
    formsLayout->addWidget(m_forms, 1);
    formsLayout->addWidget(new QLabel(QStringLiteral("Fields:")));
    m_fields = makeList("1018",
        { QStringLiteral("No."), QStringLiteral("Field Name"), QStringLiteral("Type"),
            QStringLiteral("Current Value") },
        forms);
    formsLayout->addWidget(m_fields, 2);
    m_tabs->addTab(forms, QStringLiteral("Forms"));

    auto *links = new QWidget;
    auto *linksLayout = new QVBoxLayout(links);
    m_links = makeList("1019",
        { QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Type") },
        links);
    linksLayout->addWidget(m_links);
    m_tabs->addTab(links, QStringLiteral("Links"));

    auto *media = new QWidget;
    auto *mediaLayout = new QVBoxLayout(media);
    m_media = makeList("1020",
        { QStringLiteral("No."), QStringLiteral("Address"), QStringLiteral("Type"),
            QStringLiteral("Image Size"), QStringLiteral("File Size") },
        media);
    mediaLayout->addWidget(m_media, 1);
    auto *details = new QFormLayout;
    m_mediaUrl = valueLabel(details, QStringLiteral("URL:"), "1026");
    m_mediaTitle = valueLabel(details, QStringLiteral("Title:"), "1021");
    m_mediaAlt = valueLabel(details, QStringLiteral("Alternate Text:"), "1022");
    m_mediaSize = valueLabel(details, QStringLiteral("Size [byte]:"), "1023");
    m_mediaType = valueLabel(details, QStringLiteral("Type:"), "1027");
    m_mediaWidth = valueLabel(details, QStringLiteral("Width [pixel]:"), "1025");
    m_mediaHeight = valueLabel(details, QStringLiteral("Hight [pixel]:"), "1024");
    mediaLayout->addLayout(details);
    // The preview's place; the view is made for the first picture shown.
    m_previewPlace = new QWidget(media);
    m_previewPlace->setObjectName(QStringLiteral("1032"));
    m_previewPlace->setMinimumHeight(110);
    auto *previewLayout = new QVBoxLayout(m_previewPlace);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    mediaLayout->addWidget(m_previewPlace, 1);
    m_saveAs = new QPushButton(QStringLiteral("Save &As"), media);
    m_saveAs->setObjectName(QStringLiteral("3030"));
    // Stays off until showMedia gets a valid row.
    m_saveAs->setEnabled(false);
    mediaLayout->addWidget(m_saveAs, 0, Qt::AlignLeft);
    m_tabs->addTab(media, QStringLiteral("Media"));

    connectSorting(m_meta, &m_metaRows, &m_metaSort);
    connectSorting(m_links, &m_linkRows, &m_linkSort);
    connectSorting(m_forms, &m_formRows, &m_formSort);
    connectSorting(m_fields, &m_fieldRows, &m_fieldSort);
    connectSorting(m_media, &m_mediaRows, &m_mediaSort);
    // The number stored in the item is the form's document index, which holds in any sort order.
    // No current item becomes -1, which empties the fields list.
    connect(m_forms, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showFields(item ? item->data(0, Qt::UserRole).toInt() : -1); });
    connect(m_media, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *item) { showMedia(item ? item->data(0, Qt::UserRole).toInt() : -1); });
    connect(m_saveAs, &QPushButton::clicked, this, &CVV_DlgPgInfo::saveMediaAs);

    // Ties each list to its sort state, registry subkey and value prefix. Forms and Fields share a
    // subkey and are told apart by the prefix. The table has to be ready before restoreLists,
    // which fills in the widths, and before fill, where placeColumns looks for them.
    m_stored = { { m_meta, &m_metaSort, "General", "", {} }, { m_forms, &m_formSort, "Forms", "Forms", {} },
        { m_fields, &m_fieldSort, "Forms", "Fields", {} }, { m_links, &m_linkSort, "Links", "", {} },
        { m_media, &m_mediaSort, "Media", "", {} } };
    restoreLists();
    restoreSettings();
    if (m_page) {
        // The answer may come after the dialog has been destroyed, so the callback holds a
        // QPointer instead of a plain this. The wait cursor set here stays until finish in
        // addForeignFrameLinks removes it.
        QPointer<CVV_DlgPgInfo> self = this;
        setCursor(Qt::WaitCursor);
        m_page->snapshot(pf::web::SnapAll, [self](const QByteArray &json) {
            if (!self)
                return;
            pf::web::PageSnapshot snapshot;
            pf::web::readSnapshot(json, &snapshot);
            self->addForeignFrameLinks(snapshot);
        });
    }
}

CVV_DlgPgInfo::~CVV_DlgPgInfo() = default;

// The modal way runs a dialog on the stack and returns its result code. The modeless way returns 0
// at once and leaves a heap dialog that deletes itself on closing. No page gives -1. startPage is
// applied after the constructor and so overrides the restored page; a negative value keeps the
// restored one.
int CVV_DlgPgInfo::ShowPageInfo(
    pf::web::WebView *page, pf::IUserPrompts *prompts, QWidget *parent, bool modal, int startPage)
{
    if (!page)
        return -1;
    if (modal) {
        CVV_DlgPgInfo dialog(page, prompts, parent);
        if (startPage >= 0)
            dialog.m_tabs->setCurrentIndex(startPage);
        return pf::ui::execModal(&dialog);
    }
    auto *dialog = new CVV_DlgPgInfo(page, prompts, parent);
    if (startPage >= 0)
        dialog->m_tabs->setCurrentIndex(startPage);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return 0;
}

QTreeWidget *CVV_DlgPgInfo::list(const char *objectName) const
{
    return findChild<QTreeWidget *>(QString::fromLatin1(objectName));
}

template <class Row>
void CVV_DlgPgInfo::fillList(QTreeWidget *list, QList<Row> rows, page_info::SortState *state)
{
    // The numbers stay the rows' document order whatever the sorting.
    QList<QPair<Row, int>> numbered;
    for (int i = 0; i < rows.size(); ++i)
        numbered.append({ rows[i], i });
    if (state->column >= 0) {
        // Rows that compare equal keep document order in both directions: the descending test is c
        // > 0, not the negation of c < 0, which would also break the strict ordering the sort
        // requires. Rows named B, A sorted by name come out as A with No. 2, then B with No. 1.
        std::stable_sort(numbered.begin(), numbered.end(), [&](const auto &a, const auto &b) {
            const int c = page_info::compare(a.first, b.first, state->column);
            return state->descending ? c > 0 : c < 0;
        });
        list->header()->setSortIndicator(
            state->column, state->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    list->clear();
    for (const auto &[row, n] : numbered) {
        auto *item = new QTreeWidgetItem(list, columnsOf(row, n));
        // The index into the unsorted row list, read back by the selection handlers and by
        // saveMediaAs.
        item->setData(0, Qt::UserRole, n);
    }
    // Making the first row current emits currentItemChanged, which for the forms and media lists
    // fills the fields or the details. An empty list has nothing to select, so fill covers that
    // case itself.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
}

template <class Row>
void CVV_DlgPgInfo::connectSorting(QTreeWidget *list, QList<Row> *rows, page_info::SortState *state)
{
    // rows and state point at members of the dialog, so a click sorts the rows held at that
    // moment. An empty list ignores the click and keeps its sort state. After sorting, the first
    // row is current again, whatever was selected before.
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list, rows, state](int column) {
        if (rows->isEmpty())
            return;
        page_info::clickColumn(state, column);
        fillList(list, *rows, state);
    });
}

void CVV_DlgPgInfo::addForeignFrameLinks(const pf::web::PageSnapshot &snapshot)
{
    // The page's script reads only frames of its own site; each frame of
    // another site is asked through its own bridge, its links numbered on
    // after the page's own.
    QPointer<CVV_DlgPgInfo> self = this;
    // The branches below end here: the wait cursor goes and the lists are filled. The callbacks
    // hold their own copies of finish and the snapshot, since they may run after this method has
    // returned.
    const auto finish = [self](const pf::web::PageSnapshot &page) {
        if (!self)
            return;
        self->unsetCursor();
        self->fill(page);
    };
    QPointer<pf::web::WebView> view = m_page;
    if (!view) {
        finish(snapshot);
        return;
    }
    view->recorderCall(
        QStringLiteral("links"), "[]", [self, view, snapshot, finish](const QByteArray &answer) {
            const QStringList foreign = pf::web::foreignFramePaths(QJsonDocument::fromJson(answer).object());
            if (!self)
                return;
            // Without foreign frames, or with the view gone in the meantime, the page's own
            // snapshot is all there is to show.
            if (foreign.isEmpty() || !view) {
                finish(snapshot);
                return;
            }
            // The first callback tells whether both the dialog and the view still exist; the
            // second receives the gathered links and adds them to a copy of the snapshot.
            pf::web::collectForeignFrameLinks(
                view, foreign,
                [self, view, snapshot, finish] {
                    // A view that went leaves the page's own lists.
                    if (self && !view)
                        finish(snapshot);
                    return self && view;
                },
                [snapshot, finish](const QJsonArray &links) {
                    pf::web::PageSnapshot page = snapshot;
                    for (const QJsonValue &v : links) {
                        const QJsonObject o = v.toObject();
                        pf::web::SnapshotLink l;
                        // A missing index reads as -1, so it can't be taken for link 0. Missing
                        // texts read as empty strings.
                        l.index = o.value(QLatin1String("i")).toInt(-1);
                        l.kind = o.value(QLatin1String("kind")).toString();
                        l.href = o.value(QLatin1String("href")).toString();
                        l.rawHref = o.value(QLatin1String("rawHref")).toString();
                        l.text = o.value(QLatin1String("text")).toString();
                        l.alt = o.value(QLatin1String("alt")).toString();
                        l.title = o.value(QLatin1String("title")).toString();
                        l.nameAttribute = o.value(QLatin1String("nameAttribute")).toString();
                        // The depth is the number of semicolons in the frame's path: a path with
                        // two of them gives 2.
                        l.frameDepth = int(o.value(QLatin1String("path")).toString().count(QLatin1Char(';')));
                        page.links.append(l);
                    }
                    finish(page);
                });
        });
}

void CVV_DlgPgInfo::fill(const pf::web::PageSnapshot &snapshot)
{
    // Kept because showFields collects a form's fields from it on demand. The snapshot and the row
    // lists have to be set before the fillList calls, since selecting the first form or medium
    // there runs showFields or showMedia at once.
    m_snapshot = snapshot;
    const page_info::General general = page_info::collectGeneral(snapshot);
    // A page without a title shows its address in the caption, while the Title label stays empty.
    const QString title = general.title.isEmpty() ? general.url : general.title;
    setWindowTitle(QStringLiteral("PageInfo of \"%1\"").arg(title));
    m_title->setText(general.title);
    m_url->setText(general.url);
    m_type->setText(general.type);
    m_charset->setText(general.charset);
    m_size->setText(general.size);
    m_modified->setText(general.modified);
    m_metaRows = general.meta;
    m_linkRows = page_info::collectLinks(snapshot);
    m_formRows = page_info::collectForms(snapshot);
    m_mediaRows = page_info::collectMedia(snapshot);
    placeColumns(m_meta, { 50, 50 });
    placeColumns(m_links, { 10, 25, 40, 25 });
    placeColumns(m_forms, { 10, 30, 30, 30 });
    placeColumns(m_fields, { 10, 30, 30, 30 });
    placeColumns(m_media, { 10, 40, 20, 20, 10 });
    fillList(m_meta, m_metaRows, &m_metaSort);
    fillList(m_links, m_linkRows, &m_linkSort);
    fillList(m_forms, m_formRows, &m_formSort);
    fillList(m_media, m_mediaRows, &m_mediaSort);
    // With no rows there is no selection to trigger the update, so the fields, and below them the
    // media details, are cleared directly.
    if (m_formRows.isEmpty())
        showFields(-1);
    if (m_mediaRows.isEmpty())
        showMedia(-1);
    m_filled = true;
}

// The index comes from m_formRows but is used on m_snapshot.forms, so collectForms has to give one
// row per form in the snapshot's order. A value of -1 or past the end empties the list.
void CVV_DlgPgInfo::showFields(int form)
{
    m_fieldRows.clear();
    if (form >= 0 && form < m_snapshot.forms.size())
        m_fieldRows = page_info::collectFields(m_snapshot.forms.at(form));
    fillList(m_fields, m_fieldRows, &m_fieldSort);
}

void CVV_DlgPgInfo::showMedia(int row)
{
    const bool has = row >= 0 && row < m_mediaRows.size();
    m_saveAs->setEnabled(has);
    const page_info::MediaRow r = has ? m_mediaRows.at(row) : page_info::MediaRow();
    m_mediaUrl->setText(page_info::displayAddress(r.address));
    m_mediaTitle->setText(r.title);
    m_mediaAlt->setText(r.alt);
    m_mediaSize->setText(page_info::wholeNumber(r.fileSize));
    // The element's own type attribute, as the page wrote it.
    m_mediaType->setText(r.typeAttribute);
    // A negative width or height leaves its label empty; 0 is shown as a number.
    m_mediaWidth->setText(r.width >= 0 ? QString::number(r.width) : QString());
    m_mediaHeight->setText(r.height >= 0 ? QString::number(r.height) : QString());
    previewMedia(r, has);
}

void CVV_DlgPgInfo::previewMedia(const page_info::MediaRow &row, bool has)
{
    // A choice that is no picture leaves the last picture until the next clearing.
    if (!has) {
        // Blanks the view once. m_previewCleared then holds back further navigations until a
        // picture has been shown again.
        if (!m_previewCleared && m_preview)
            m_preview->navigate(QUrl(QStringLiteral("about:blank")));
        m_previewCleared = true;
        return;
    }
    if (!page_info::previewsAsImage(row))
        return;
    // Made on first use and then kept. The download control is set before the first navigate, so
    // it already applies to the first picture.
    if (!m_preview) {
        m_preview = pf::web::createWebView(m_previewPlace);
        m_preview->setObjectName(QStringLiteral("1033"));
        // A picture needs no scripts.
        m_preview->setDownloadControl(pf::web::DlImages | pf::web::DlNoScripts);
        m_previewPlace->layout()->addWidget(m_preview);
    }
    m_previewCleared = false;
    m_preview->navigate(QUrl(row.address));
}

void CVV_DlgPgInfo::placeColumns(QTreeWidget *list, std::initializer_list<int> shares)
{
    for (const StoredList &stored : m_stored) {
        // Widths read by restoreLists win over the default shares. An entry without stored widths
        // is passed over, and the shares below apply.
        if (stored.list != list || stored.widths.isEmpty())
            continue;
        for (int c = 0; c < stored.widths.size(); ++c)
            list->setColumnWidth(c, stored.widths[c]);
        return;
    }
    // A page not shown yet has not laid out its list: its shares wait for
    // the list's first size on the screen.
    if (list->isVisible()) {
        shareColumns(list, QList<int>(shares));
        return;
    }
    // A second call before the list is shown replaces the waiting shares. Installing the same
    // filter again doesn't make it run twice.
    m_pendingShares.insert(list, QList<int>(shares));
    list->installEventFilter(this);
}

bool CVV_DlgPgInfo::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QTreeWidget *>(watched);
    // take removes the entry and the filter is removed with it, so the shares apply at the first
    // show only. Widths the user drags later survive a change of tabs.
    if (list && event->type() == QEvent::Show && m_pendingShares.contains(list)) {
        const QList<int> shares = m_pendingShares.take(list);
        list->removeEventFilter(this);
        // Once the page is laid out the viewport has its width.
        QTimer::singleShot(0, list, [list, shares] { shareColumns(list, shares); });
    }
    return QDialog::eventFilter(watched, event);
}

void CVV_DlgPgInfo::restoreLists()
{
    // A subkey that can't be opened leaves that list with no stored widths and its sorting
    // unchanged, and the loop goes on to the next list.
    for (StoredList &stored : m_stored) {
        pf::RegistryKey key;
        const QString path = settingsKey() + QLatin1Char('\\') + QLatin1String(stored.subkey);
        if (pf::Registry::program().openKey(
                pf::RegistryRoot::CurrentUser, path, pf::RegistryAccess::Read, &key)
            != 0)
            continue;
        // A value that can't be read is passed on as empty bytes. The column count and the present
        // sort state go in as well, and the result replaces both widths and sorting.
        const page_info::ListSettings settings = page_info::readListSettings(
            [&key](const QString &name) {
                QByteArray bytes;
                return key.readBinary(name, &bytes) == 0 ? bytes : QByteArray();
            },
            QLatin1String(stored.prefix), stored.list->columnCount(), *stored.sort);
        stored.widths = settings.widths;
        *stored.sort = settings.sort;
    }
}

void CVV_DlgPgInfo::saveLists()
{
    for (const StoredList &stored : m_stored) {
        pf::RegistryKey key;
        const QString path = settingsKey() + QLatin1Char('\\') + QLatin1String(stored.subkey);
        if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, path, &key) != 0)
            continue;
        // The widths are taken in column order, the same order in which placeColumns applies them
        // after the next start. A key that can't be created skips this list only.
        QList<int> widths;
        for (int c = 0; c < stored.list->columnCount(); ++c)
            widths.append(stored.list->columnWidth(c));
        for (const auto &[name, bytes] :
            page_info::writeListSettings(QLatin1String(stored.prefix), widths, *stored.sort))
            key.setBinary(name, bytes);
    }
}

void CVV_DlgPgInfo::saveMediaAs()
{
    QTreeWidgetItem *item = m_media->currentItem();
    if (!item)
        return;
    // The index counts in document order, not in the order on the screen, so the right medium is
    // saved after sorting too.
    const int row = item->data(0, Qt::UserRole).toInt();
    if (row < 0 || row >= m_mediaRows.size())
        return;
    const QString address = m_mediaRows.at(row).address;
    const QString name = QUrl(address).fileName();
    const QString suffix = QFileInfo(name).suffix();
    // An address ending in photo.png offers the name photo.png with the filter (*.png). A name
    // without a suffix gives an empty filter.
    const QString filter = suffix.isEmpty() ? QString() : QStringLiteral("(*.%1)").arg(suffix);
    const QString path = pf::ui::saveFileName(this, QString(), name, filter);
    if (path.isEmpty())
        return;
    page_info::MediaDownload download;
    // Declared after the download and so destroyed before it. The connections that have the window
    // as receiver are gone by the time the download's destructor runs, so no late signal reaches
    // the locals captured by reference below.
    MediaSaveWindow window(address, this);
    // Starts as cancelled, so a window that ends without the finished signal raises no warning.
    int result = page_info::kSaveCancelled;
    QString error;
    connect(&download, &page_info::MediaDownload::progress, &window, &MediaSaveWindow::showReceived);
    connect(&download, &page_info::MediaDownload::finished, &window, [&](int code, const QString &text) {
        result = code;
        error = text;
        window.done(code == 0 ? QDialog::Accepted : QDialog::Rejected);
    });
    connect(&window, &MediaSaveWindow::cancelRequested, &download, &page_info::MediaDownload::cancel);
    download.start(address, path);
    pf::ui::execModal(&window);
    // The window can end before the download did (a test's responder): the
    // download's end then waits for its worker and leaves no file.
    if (download.isRunning())
        download.cancel();
    // Code 0 is success and a cancel was the user's own choice, so neither is reported.
    if (result != 0 && result != page_info::kSaveCancelled) {
        pf::UserPrompt prompt;
        prompt.text = QStringLiteral("%1\n%2").arg(address, error);
        prompt.caption = windowTitle();
        prompt.owner = this;
        m_prompts.warning(prompt);
    }
}

void CVV_DlgPgInfo::restoreSettings()
{
    pf::RegistryKey key;
    if (pf::Registry::program().openKey(
            pf::RegistryRoot::CurrentUser, settingsKey(), pf::RegistryAccess::Read, &key)
        != 0)
        return;
    // Both values have to be present with their exact sizes, 16 and 4 bytes. Otherwise neither is
    // used, and the size and first tab set up by the constructor stay.
    QByteArray rect, page;
    if (key.readBinary(QStringLiteral("DialogRect"), &rect) != 0 || rect.size() != 16
        || key.readBinary(QStringLiteral("Page"), &page) != 0 || page.size() != 4)
        return;
    const auto at = [&](int i) { return qFromLittleEndian<qint32>(rect.constData() + 4 * i); };
    // The stored right and bottom lie one past the edge, while the corner QRect takes is
    // inclusive. A window at x 100 with width 580 is stored as 100 and 680; 680 - 1 = 679 gives
    // the width 580 again.
    const QRect saved(QPoint(at(0), at(1)), QPoint(at(2) - 1, at(3) - 1));
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect fitted = screen ? page_info::fitToWorkArea(saved, screen->availableGeometry()) : saved;
    setGeometry(fitted);
    // The registry may hold any number, so it goes through clampPage before it selects a tab.
    m_tabs->setCurrentIndex(page_info::clampPage(qFromLittleEndian<qint32>(page.constData())));
}

void CVV_DlgPgInfo::saveSettings()
{
    pf::RegistryKey key;
    if (pf::Registry::program().createKey(pf::RegistryRoot::CurrentUser, settingsKey(), &key) != 0)
        return;
    const QRect r = geometry();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to store the edges
    // restoreSettings expects. Both methods have to change together.
    key.setBinary(QStringLiteral("DialogRect"), ints({ r.left(), r.top(), r.right() + 1, r.bottom() + 1 }));
    key.setBinary(QStringLiteral("Page"), ints({ m_tabs->currentIndex() }));
}

// accept, reject and closing the visible dialog all end here, so the settings are saved whichever
// way it ends. For a modeless dialog, closing with WA_DeleteOnClose deletes it; Qt defers that
// deletion, so callers still on the stack can return. The modal dialog is itself a stack object
// and must not get this attribute.
void CVV_DlgPgInfo::done(int result)
{
    saveSettings();
    saveLists();
    QDialog::done(result);
    if (testAttribute(Qt::WA_DeleteOnClose))
        close();
}

#include "VV_DlgPgInfo.moc"
