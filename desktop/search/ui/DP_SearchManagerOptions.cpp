/*
 * Builds the search options page and wraps it for the search manager, which reaches it only
 * through ISearchOptionsPage. RegisterSearchManagerPage installs a factory that makes a
 * SearchOptionsPage for a dialog, and this inserts the page there or, without a dialog, keeps it
 * for itself. Values can be set and read at any time: m_values stands in until OnInitDialog has
 * built the controls, and from then on the controls are the source.
 */
#include "desktop/search/ui/DP_SearchManagerOptions.h"

#include "desktop/controls/CtrlRangeSpin.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "platform/ui/ControlId.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

using pf::ui::setControlId;

namespace {

// Ties one options page to the dialog that shows it. m_dialog also decides ownership: while it is
// set, the page belongs to the dialog; when it is null from the start, the page belongs to this
// object.
class SearchOptionsPage final : public ISearchOptionsPage
{
public:
    explicit SearchOptionsPage(CCtrlTab2DDlg *dialog)
        : m_page(new CDP_SearchManagerOptions)
        , m_dialog(dialog)
    {
        if (!dialog)
            return;
        const QString options = QStringLiteral("Options");
        const QString tip = QStringLiteral("Search Options");
        const int row = dialog->InsertRow(0, options, tip);
        dialog->InsertPage(row, 0, options, tip, m_page);
    }
    ~SearchOptionsPage() override
    {
        // After removeFromDialog both pointers are null and the delete does nothing.
        if (!m_dialog)
            delete m_page;
    }
    CCtrlTab2DDlgPage *page() const override { return m_page; }
    void setValues(const CZRO_SearchManager::Options &options) override { m_page->setValues(options); }
    CZRO_SearchManager::Options values() const override { return m_page->values(); }
    bool isOwnPage(CCtrlTab2DDlgPage *page) const override { return page && page == m_page; }
    void showTabStrip(CCtrlTab2DDlg *dialog, bool show) override
    {
        if (dialog && dialog->container())
            dialog->container()->ShowTabStrip(show);
    }
    void activeTab(CCtrlTab2DDlg *dialog, int *row, int *tab) const override
    {
        *row = *tab = -1;
        // Without a container there is no active page to ask for, and the caller gets -1 for both.
        if (dialog && dialog->container())
            dialog->GetActivePageIndex(row, tab);
    }
    void openOnTab(CCtrlTab2DDlg *dialog, int row, int tab) override
    {
        if (!dialog)
            return;
        // A remembered row may no longer exist: row 3 in a dialog of 2 rows opens the first tab of
        // the first row instead.
        if (row >= dialog->rowCount())
            row = tab = 0;
        // The initial position serves a dialog that has yet to open; one already on screen has to
        // be switched directly.
        dialog->InitialRow = row;
        dialog->InitialTab = tab;
        if (dialog->isVisible() && dialog->container())
            dialog->container()->SelectTab(row, tab);
    }
    void removeFromDialog(CCtrlTab2DDlg *dialog) override
    {
        if (dialog && m_dialog == dialog) {
            // The strip is shown again while the dialog still has its pages, so a strip hidden by
            // showTabStrip does not stay hidden for its next use.
            showTabStrip(dialog, true);
            dialog->RemoveAllPages(true);
        }
        // The page went with the dialog's pages and must not be touched again. setValues and
        // values use m_page unchecked, so read the values before this call.
        m_dialog = nullptr;
        m_page = nullptr;
    }

private:
    CDP_SearchManagerOptions *m_page;
    CCtrlTab2DDlg *m_dialog;
};

} // namespace

CDP_SearchManagerOptions::CDP_SearchManagerOptions(QWidget *parent)
    : CCtrlTab2DDlgPage(IDD, parent)
{
}

bool CDP_SearchManagerOptions::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *box = new QGroupBox(QStringLiteral("Search Options"), this);
    setControlId(box, 6704);
    // The caption in the highlight colour.
    box->setStyleSheet(QStringLiteral("QGroupBox { color: palette(highlight); }"));
    auto *form = new QFormLayout(box);
    m_move = new QCheckBox(QStringLiteral("Move all Search Pages to the new selection"), box);
    setControlId(m_move, 6705);
    m_count = new CCtrlRangeSpin(box);
    setControlId(m_count, 6707);
    // The range comes before setValues below, because a spin box forces a value into its current
    // range and would cut one above its default maximum of 99.
    m_count->setRange(CZRO_SearchManager::MinSearches, CZRO_SearchManager::MaxSearches);
    m_hits = new CCtrlRangeSpin(box);
    setControlId(m_hits, 6708);
    m_hits->setRange(CZRO_SearchManager::MinHits, CZRO_SearchManager::MaxHits);
    m_openAs = new QComboBox(box);
    setControlId(m_openAs, 6701);
    m_openAs->addItems({ QStringLiteral("First Page"), QStringLiteral("Last Page") });
    m_keep = new QCheckBox(QStringLiteral("Keep current Search Settings"), box);
    setControlId(m_keep, 6706);
    form->addRow(m_move);
    form->addRow(QStringLiteral("Simultaneous Search Count:"), m_count);
    form->addRow(QStringLiteral("Max number of Search hits:"), m_hits);
    form->addRow(QStringLiteral("Open new Search Page as:"), m_openAs);
    form->addRow(m_keep);
    layout->addWidget(box);
    layout->addStretch(1);
    m_openAs->setToolTip(QStringLiteral("Select Search-Page Destination"));
    m_move->setToolTip(QStringLiteral(
        "By checking this box all Search Pages will follow you as you navigate to a new section!"));
    m_keep->setToolTip(
        QStringLiteral("By checking this box current search settings will be used as default"));
    m_count->setToolTip(QStringLiteral("Specify the maximum number of simultaneous Search Pages in Section"));
    m_hits->setToolTip(QStringLiteral("Specify the maximum number of search hits per search"));
    // Shows what was set before the controls existed. The signals are connected after this, so
    // filling the page does not count as a change by the user.
    setValues(m_values);
    for (QSpinBox *spin : { m_count, m_hits })
        connect(spin, &QSpinBox::valueChanged, this, [this] { OnDataChanged(); });
    connect(m_openAs, &QComboBox::currentIndexChanged, this, [this] { OnDataChanged(); });
    for (QCheckBox *check : { m_move, m_keep })
        connect(check, &QCheckBox::toggled, this, [this] { OnDataChanged(); });
    m_bReady = true;
    return true;
}

void CDP_SearchManagerOptions::setValues(const CZRO_SearchManager::Options &options)
{
    m_values = options;
    // m_move is null until OnInitDialog has run and stands for all five controls here and in
    // values().
    if (!m_move)
        return;
    // Each setter below may fire OnDataChanged, so m_bReady is false meanwhile. The old value is
    // restored instead of true, because the call from OnInitDialog comes before the page is ready.
    const bool ready = m_bReady;
    m_bReady = false;
    m_move->setChecked(options.movePages);
    m_count->setValue(options.simultaneousSearches);
    m_hits->setValue(options.maxHits);
    // The page shows the combo index; the manager keeps its negation.
    m_openAs->setCurrentIndex(options.openFirst ? 0 : 1);
    m_keep->setChecked(options.keepSettings);
    m_bReady = ready;
}

CZRO_SearchManager::Options CDP_SearchManagerOptions::values() const
{
    if (!m_move)
        return m_values;
    CZRO_SearchManager::Options o;
    o.movePages = m_move->isChecked() ? 1 : 0;
    o.simultaneousSearches = m_count->value();
    o.maxHits = m_hits->value();
    // The inverse of setValues: index 0, "First Page", gives 1, and "Last Page" gives 0.
    o.openFirst = m_openAs->currentIndex() == 0 ? 1 : 0;
    o.keepSettings = m_keep->isChecked() ? 1 : 0;
    return o;
}

// Call this before the manager needs its options page; until then it has no factory from here. The
// lambda names the interface pointer so that its return type is the interface and not
// SearchOptionsPage.
void RegisterSearchManagerPage()
{
    CZRO_SearchManager::setOptionsPageFactory([](CZRO_SearchManager *, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<ISearchOptionsPage>(std::make_unique<SearchOptionsPage>(dialog));
    });
}
