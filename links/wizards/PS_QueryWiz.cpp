/*
 * Builds or edits a news query link in a sheet of pages. BuildQuery splits a link into m_parts,
 * and each filter page owns one string of it: the page reads the string when it is initialised,
 * writes some changes back at once and the rest when it is left. The sheet's own Finish button
 * follows HasQuery over those parts; on the last page it joins them into m_sQueryLink and closes
 * the sheet. BuildQuery must run before the pages are first shown, because they read their part
 * only in OnInitDialog. The functions at the end are the calls through which other code runs this
 * wizard and other links dialogs.
 */
#include "links/wizards/PS_QueryWiz.h"

#include "links/core/ILinkFeedChoices.h"

#include "links/wizards/LinkWizards.h"
#include "links/wizards/PS_Folder_ImpExp.h"
#include "links/wizards/PS_ImpFeedWiz.h"
#include "links/wizards/core/ServiceAccount.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/WizardIntro.h"
#include "links/core/LinkUtilities.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("Velunor Bookmark - Build Query Wizard");

// Dialog templates.
constexpr int kStartTemplate = 29529;
constexpr int kBasicTemplate = 29527;
constexpr int kHeadlineTemplate = 29532;
constexpr int kAdditionalTemplate = 29530;
constexpr int kCategoriesTemplate = 29531;
constexpr int kIndustriesTemplate = 29533;
constexpr int kLocationTemplate = 29534;
constexpr int kEditorialTemplate = 29535;
// Also the page id by which CPPQW_Start tells the finish page from the welcome page.
constexpr int kFinishTemplate = 29528;

constexpr int idHeader = 3065;
constexpr int idStartTitle = 3145;
constexpr int idStartPicture = 3146;
constexpr int idFinishPicture = 3045;
constexpr int kTitlePixels = 18;
constexpr int idStartText = 3166;
constexpr int idFinishTitle = 3149;
constexpr int idFinishText = IDS_QW_FINISH;

constexpr int txtWelcome = IDS_QW_WELCOME;
constexpr int txtWelcomeTitle = IDS_QW_WELCOME_TITLE;
constexpr int txtFinish = IDS_QW_FINISH;
constexpr int txtFinishTitle = IDS_QW_FINISH_TITLE;
constexpr int txtFinishButton = IDS_QW_FINISH_BUTTON;

// The position in the list is the mode that gets saved: 0 any, 1 all, 2 exact phrase. Reordering
// the entries would change the meaning of saved modes.
const QStringList kWordModes { QStringLiteral("Any of these words"), QStringLiteral("All of these words"),
    QStringLiteral("The exact phrase") };
// As with the word modes, the position is what gets saved: 0 AND, 1 OR, 2 NOT.
const QStringList kConnectors { QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT") };

// Returns the widget with its own type, so that one expression can create it, give it its id and
// store it in a member without a cast.
template <typename T> T *named(T *widget, int id)
{
    pf::ui::setControlId(widget, id);
    return widget;
}

QComboBox *comboOf(QWidget *parent, int id, const QStringList &entries)
{
    auto *box = named(new QComboBox(parent), id);
    box->addItems(entries);
    return box;
}

} // namespace

// ---- the page kinds

class QueryFilterPage : public WizardPage
{
public:
    // The member pointer picks the one string of QueryParts that this page reads and writes, so
    // the base class can do the storing for every filter page. Subclasses add their controls to
    // m_body in their own constructors. Load cannot be called from here, because a virtual call in
    // a base constructor does not reach the subclass, whose controls do not exist yet either.
    QueryFilterPage(CPS_QueryWiz *sheet, int templateId, int titleId, QString QueryParts::*part)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
        , m_part(part)
    {
        setPageId(templateId);
        pf::ui::setControlId(this, templateId);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto *header = named(new CCtrlCaptionStatic(this), idHeader);
        header->SetIcon(sheet->windowIcon());
        // The info text has no parameter of its own: its string id must be the title's id plus
        // one.
        header->SetText(LoadResString(titleId) + u'\n' + LoadResString(titleId + 1));
        header->setMinimumHeight(84);
        column->addWidget(header);
        m_body = new QGridLayout;
        m_body->setContentsMargins(24, 12, 24, 12);
        column->addLayout(m_body);
        column->addStretch(1);
    }

    // Passes the stored string itself, not a copy. Setting a control in Load can fire Changed,
    // which overwrites that same string, so each Load first parses it into a local object and
    // touches the controls only afterwards.
    void OnInitDialog() override { Load(m_pSheet->m_parts.*m_part); }
    // The Finish state is worked out again on each activation, because the welcome and finish
    // pages set the same button by their own rule.
    bool OnSetActive() override
    {
        setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT);
        m_pSheet->UpdateFinishButton(m_pSheet->HasQuery());
        return true;
    }
    // Catches the controls that do not report through Changed, such as the word mode boxes.
    // Without this, a choice made there would be lost unless a reporting control changed after it.
    // It never refuses to leave the page.
    bool OnKillActive() override
    {
        m_pSheet->m_parts.*m_part = Save();
        return true;
    }

protected:
    // Load and Save translate between the part's string and the controls. Save reads nothing but
    // the controls, so it may run at any moment once the constructor has created them, even in the
    // middle of a Load.
    virtual void Load(const QString &part) = 0;
    virtual QString Save() const = 0;
    // A change that can make the query usable or not.
    void Changed()
    {
        m_pSheet->m_parts.*m_part = Save();
        m_pSheet->UpdateFinishButton(m_pSheet->HasQuery());
    }

    CPS_QueryWiz *m_pSheet;
    QGridLayout *m_body;

private:
    QString QueryParts::*m_part;
};

// Serves as both the welcome and the finish page; the page id decides which buttons are enabled
// and whether Back may jump.
class CPPQW_Start : public WizardPage
{
public:
    CPPQW_Start(CPS_QueryWiz *sheet, int templateId, int titleId, int textId, int pictureCtl, int titleCtl,
        int textCtl)
        : WizardPage(kCaption)
        , m_pSheet(sheet)
        , m_textId(textId)
    {
        setPageId(templateId);
        pf::ui::setControlId(this, templateId);
        const WizardIntroLabels labels = buildWizardIntro(
            this, pictureCtl, titleCtl, LoadResString(titleId), kTitlePixels, false, textCtl, 0);
        m_text = labels.text;
        labels.text2->hide();
    }
    // Finish is therefore off on the welcome page even when BuildQuery has already loaded a usable
    // link.
    bool OnSetActive() override
    {
        m_text->setText(LoadResString(m_textId));
        const bool finish = pageId() == kFinishTemplate;
        setButtons(finish ? CWP_PropertySheetEx::PSWIZB_BACK : CWP_PropertySheetEx::PSWIZB_NEXT);
        // On the finish page the own Finish ends the wizard; the welcome
        // page has no query to finish with.
        m_pSheet->UpdateFinishButton(finish);
        return true;
    }
    // Gives a page id to jump to, or 0 when there is no jump to undo. If Finish was pressed on the
    // page with index 3, m_nRemembered is 3 and this returns that page's id, 29530.
    int OnWizardBack() override
    {
        if (pageId() != kFinishTemplate || m_pSheet->m_nRemembered < 0)
            return 0;
        const int page = m_pSheet->GetPage(m_pSheet->m_nRemembered)->pageId();
        // Forgotten once used; otherwise a later Back from the finish page, reached with Next,
        // would jump to this old page again.
        m_pSheet->m_nRemembered = -1;
        return page;
    }

private:
    CPS_QueryWiz *m_pSheet;
    int m_textId;
    QLabel *m_text;
};

class CPPQW_Basic : public QueryFilterPage
{
public:
    explicit CPPQW_Basic(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kBasicTemplate, IDS_QW_KEYWORDS, &QueryParts::keywords)
    {
        // The mode ids do not follow the row order: the second row has 3159 and the third 3158.
        // They need a table, while the word fields simply count from 3161 to 3164.
        static const int modeIds[] = { 3157, 3159, 3158, 3160 };
        static const int connectorIds[] = { 3165, 3169, 3170 };
        m_body->addWidget(new QLabel(tr("Use the following keyword filter"), this), 0, 0, 1, 2);
        // Each keyword row takes an odd grid row and the connector to the next one the even row
        // below it: words in 1, 3, 5 and 7, connectors in 2, 4 and 6. The last row has nothing to
        // connect to, hence three connectors for four rows.
        for (int row = 0; row < 4; ++row) {
            m_modes[row] = comboOf(this, modeIds[row], kWordModes);
            m_words[row] = named(new QLineEdit(this), 3161 + row);
            // Only the words are reported at once. The mode and connector boxes reach the part
            // with the next Save, at the latest when the page is left.
            connect(m_words[row], &QLineEdit::textChanged, this, [this] { Changed(); });
            m_body->addWidget(m_modes[row], 1 + row * 2, 0);
            m_body->addWidget(m_words[row], 1 + row * 2, 1);
            if (row < 3) {
                m_connectors[row] = comboOf(this, connectorIds[row], kConnectors);
                m_body->addWidget(m_connectors[row], 2 + row * 2, 0);
            }
        }
    }

protected:
    void Load(const QString &part) override
    {
        QueryKeywords k;
        k.Load(part);
        for (size_t i = 0; i < 4; ++i) {
            m_modes[i]->setCurrentIndex(k.rows[i].mode);
            m_words[i]->setText(k.rows[i].text);
            if (i < 3)
                m_connectors[i]->setCurrentIndex(k.connectors[i]);
        }
    }
    QString Save() const override
    {
        QueryKeywords k;
        for (size_t i = 0; i < 4; ++i) {
            k.rows[i] = { m_modes[i]->currentIndex(), m_words[i]->text() };
            if (i < 3)
                k.connectors[i] = m_connectors[i]->currentIndex();
        }
        return k.Save();
    }

private:
    QComboBox *m_modes[4] {};
    QLineEdit *m_words[4] {};
    QComboBox *m_connectors[3] {};
};

class CPPQW_Headline : public QueryFilterPage
{
public:
    explicit CPPQW_Headline(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kHeadlineTemplate, IDS_QW_HEADLINE, &QueryParts::headline)
    {
        // Leaves out the exact phrase. The two modes that remain keep their positions, so 0 and 1
        // mean the same here as on the keyword page.
        const QStringList modes = kWordModes.mid(0, 2);
        m_includeMode = comboOf(this, 3166, modes);
        m_include = named(new QLineEdit(this), 3168);
        m_excludeMode = comboOf(this, 3167, modes);
        m_exclude = named(new QLineEdit(this), 3171);
        // What is saved is the position in Counts(), not the number of articles shown.
        m_count = comboOf(this, 3190, QueryHeadline::Counts());
        // Of this page's controls, only the include words refresh the Finish button while typing.
        connect(m_include, &QLineEdit::textChanged, this, [this] { Changed(); });
        m_body->addWidget(named(new QLabel(tr("Headline must include:"), this), 3196), 0, 0, 1, 2);
        m_body->addWidget(m_includeMode, 1, 0);
        m_body->addWidget(m_include, 1, 1);
        m_body->addWidget(named(new QLabel(tr("Headline must exclude:"), this), 3197), 2, 0, 1, 2);
        m_body->addWidget(m_excludeMode, 3, 0);
        m_body->addWidget(m_exclude, 3, 1);
        m_body->addWidget(new QLabel(tr("Maximum number of articles:"), this), 4, 0);
        m_body->addWidget(m_count, 4, 1);
    }

protected:
    void Load(const QString &part) override
    {
        QueryHeadline h;
        h.Load(part);
        m_includeMode->setCurrentIndex(h.includeMode);
        m_include->setText(h.includeWords);
        m_excludeMode->setCurrentIndex(h.excludeMode);
        m_exclude->setText(h.excludeWords);
        m_count->setCurrentIndex(h.countIndex);
    }
    QString Save() const override
    {
        QueryHeadline h;
        h.includeMode = m_includeMode->currentIndex();
        h.includeWords = m_include->text();
        h.excludeMode = m_excludeMode->currentIndex();
        h.excludeWords = m_exclude->text();
        h.countIndex = m_count->currentIndex();
        return h.Save();
    }

private:
    QComboBox *m_includeMode;
    QLineEdit *m_include;
    QComboBox *m_excludeMode;
    QLineEdit *m_exclude;
    QComboBox *m_count;
};

class CPPQW_Additional : public QueryFilterPage
{
public:
    explicit CPPQW_Additional(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kAdditionalTemplate, IDS_QW_ADDITIONAL, &QueryParts::additional)
    {
        // Days and languages are also kept as positions in their lists, so the lists and the
        // parser in QueryAdditional have to agree on the order.
        m_days = comboOf(this, 3171, QueryAdditional::Days());
        m_tickers = named(new QLineEdit(this), 3173);
        m_language = comboOf(this, 3172, QueryAdditional::Languages());
        connect(m_tickers, &QLineEdit::textChanged, this, [this] { Changed(); });
        m_body->addWidget(named(new QLabel(tr("Date Filter"), this), 3198), 0, 0);
        m_body->addWidget(m_days, 0, 1);
        m_body->addWidget(named(new QLabel(tr("Stockticker Filter"), this), 3199), 1, 0);
        m_body->addWidget(m_tickers, 1, 1);
        m_body->addWidget(named(new QLabel(tr("Language"), this), 3200), 2, 0);
        m_body->addWidget(m_language, 2, 1);
    }

protected:
    void Load(const QString &part) override
    {
        QueryAdditional a;
        a.Load(part);
        m_days->setCurrentIndex(a.daysIndex);
        m_tickers->setText(a.tickers);
        m_language->setCurrentIndex(a.languageIndex);
    }
    QString Save() const override
    {
        QueryAdditional a;
        a.daysIndex = m_days->currentIndex();
        a.tickers = m_tickers->text();
        a.languageIndex = m_language->currentIndex();
        return a.Save();
    }

private:
    QComboBox *m_days;
    QLineEdit *m_tickers;
    QComboBox *m_language;
};

class CPPQW_Categories : public QueryFilterPage
{
public:
    explicit CPPQW_Categories(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kCategoriesTemplate, IDS_QW_CATEGORIES, &QueryParts::categories)
    {
        m_body->addWidget(new QLabel(tr("News Category Filter"), this), 0, 0, 1, 2);
        // All three boxes offer the same list, and nothing here stops the user from choosing one
        // category twice; Save passes the three positions on as they are.
        for (int i = 0; i < 3; ++i) {
            m_boxes[i] = comboOf(this, 3167 + i, QueryCategoryList());
            // This signal also fires when Load sets a box, not only when the user does.
            connect(m_boxes[i], &QComboBox::currentIndexChanged, this, [this] { Changed(); });
            m_body->addWidget(new QLabel(tr("Category %1").arg(i + 1), this), 1 + i, 0);
            m_body->addWidget(m_boxes[i], 1 + i, 1);
        }
    }

protected:
    void Load(const QString &part) override
    {
        // The local copy matters here. With saved boxes 5, 2, 0 and fresh controls, setting the
        // first box fires Changed, which stores 5, 0, 0 in the part. The 2 still comes from c, and
        // setting the second box then stores 5, 2, 0.
        QueryCategories c;
        c.Load(part);
        for (size_t i = 0; i < 3; ++i)
            m_boxes[i]->setCurrentIndex(c.boxes[i]);
    }
    QString Save() const override
    {
        QueryCategories c;
        for (size_t i = 0; i < 3; ++i)
            c.boxes[i] = m_boxes[i]->currentIndex();
        return c.Save();
    }

private:
    QComboBox *m_boxes[3] {};
};

class CPPQW_Industries : public QueryFilterPage
{
public:
    explicit CPPQW_Industries(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kIndustriesTemplate, IDS_QW_INDUSTRIES, &QueryParts::industries)
    {
        m_list = named(new QListWidget(this), 3174);
        m_list->addItems(QueryIndustryList());
        // Several industries can be chosen together with Ctrl and Shift, as in a file list.
        m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        connect(m_list, &QListWidget::itemSelectionChanged, this, [this] { Changed(); });
        m_body->addWidget(new QLabel(tr("Industry Source Filter"), this), 0, 0);
        m_body->addWidget(m_list, 1, 0);
    }

protected:
    void Load(const QString &part) override
    {
        // Parsed before clearSelection, which can fire Changed and so store an empty selection in
        // the part. The positions must be rows of QueryIndustryList(), since item() gives null
        // outside the list and the result is used unchecked.
        QueryIndustries ind;
        ind.Load(part);
        m_list->clearSelection();
        for (int i : ind.selected)
            m_list->item(i)->setSelected(true);
    }
    QString Save() const override
    {
        QueryIndustries ind;
        // Walks the rows instead of asking for the selected items, so the positions come out in
        // ascending order whatever order they were clicked in.
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->isSelected())
                ind.selected << i;
        }
        return ind.Save();
    }

private:
    QListWidget *m_list;
};

class CPPQW_Location : public QueryFilterPage
{
public:
    explicit CPPQW_Location(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kLocationTemplate, IDS_QW_LOCATION, &QueryParts::location)
    {
        m_body->addWidget(new QLabel(tr("Include"), this), 0, 1);
        m_body->addWidget(new QLabel(tr("Exclude"), this), 0, 2);
        const auto &regions = QueryLocation::Regions();
        // Regions() must hold exactly 14 entries: more would run past the two arrays, and fewer
        // would leave null boxes that Load, Save and clear use without a check.
        for (size_t i = 0; i < regions.size(); ++i) {
            const int row = 1 + int(i);
            m_body->addWidget(new QLabel(QLatin1String(regions[i].name), this), row, 0);
            m_include[i] = named(new QCheckBox(this), regions[i].includeBox);
            m_exclude[i] = named(new QCheckBox(this), regions[i].excludeBox);
            m_body->addWidget(m_include[i], row, 1);
            m_body->addWidget(m_exclude[i], row, 2);
            // A tick in one column clears the other.
            connect(m_include[i], &QCheckBox::clicked, this, [this] { clear(m_exclude); });
            // Reacts to clicked, which a user's click sends but setChecked does not, so the two
            // columns cannot trigger each other and Load may tick boxes freely. The whole opposite
            // column is cleared, not just this row: ticking Exclude for one region unticks Include
            // for all 14.
            connect(m_exclude[i], &QCheckBox::clicked, this, [this] { clear(m_include); });
        }
    }

protected:
    void Load(const QString &part) override
    {
        QueryLocation l;
        l.Load(part);
        for (size_t i = 0; i < 14; ++i) {
            m_include[i]->setChecked(l.include[i]);
            m_exclude[i]->setChecked(l.exclude[i]);
        }
    }
    QString Save() const override
    {
        QueryLocation l;
        for (size_t i = 0; i < 14; ++i) {
            l.include[i] = m_include[i]->isChecked();
            l.exclude[i] = m_exclude[i]->isChecked();
        }
        return l.Save();
    }

private:
    // Taking the array by reference keeps its length, which the range loop needs; a plain pointer
    // would not compile here.
    static void clear(QCheckBox *(&boxes)[14])
    {
        for (QCheckBox *b : boxes)
            b->setChecked(false);
    }

    QCheckBox *m_include[14] {};
    QCheckBox *m_exclude[14] {};
};

class CPPQW_Editorial : public QueryFilterPage
{
public:
    explicit CPPQW_Editorial(CPS_QueryWiz *sheet)
        : QueryFilterPage(sheet, kEditorialTemplate, IDS_QW_EDITORIAL, &QueryParts::editorial)
    {
        for (int i = 0; i < 4; ++i) {
            // The ampersand makes the rank's digit the shortcut, so the first box reads "Rank 1"
            // and answers to Alt+1. The ids run from 3176 to 3179.
            m_ranks[i] = named(new QCheckBox(tr("Exclude source Rank &%1").arg(i + 1), this), 3176 + i);
            m_body->addWidget(m_ranks[i], i, 0);
        }
        m_subscription = named(new QCheckBox(tr("Exclude &subscription sources"), this), 3181);
        m_registration = named(new QCheckBox(tr("Exclude &registration sources"), this), 3180);
        m_premium = named(new QCheckBox(tr("Exclude &premium sources"), this), 3182);
        m_duplicates = named(new QCheckBox(tr("Exclude &duplicate articles"), this), 3183);
        m_body->addWidget(m_subscription, 0, 1);
        m_body->addWidget(m_registration, 1, 1);
        m_body->addWidget(m_premium, 2, 1);
        m_body->addWidget(m_duplicates, 4, 0, 1, 2);
    }
    // The base version runs first because it enables Next unconditionally; the call after it has
    // the last word. No control on this page calls Changed, so the choice holds for as long as the
    // page stays open.
    bool OnSetActive() override
    {
        QueryFilterPage::OnSetActive();
        // Without a usable query the finish page cannot be reached.
        setButtons(m_pSheet->HasQuery() ? CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT
                                        : CWP_PropertySheetEx::PSWIZB_BACK);
        return true;
    }

protected:
    void Load(const QString &part) override
    {
        QueryEditorial e;
        e.Load(part);
        for (size_t i = 0; i < 4; ++i)
            m_ranks[i]->setChecked(e.ranks[i]);
        m_subscription->setChecked(e.subscription);
        m_registration->setChecked(e.registration);
        m_premium->setChecked(e.premium);
        m_duplicates->setChecked(e.duplicates);
    }
    QString Save() const override
    {
        QueryEditorial e;
        for (size_t i = 0; i < 4; ++i)
            e.ranks[i] = m_ranks[i]->isChecked();
        e.subscription = m_subscription->isChecked();
        e.registration = m_registration->isChecked();
        e.premium = m_premium->isChecked();
        e.duplicates = m_duplicates->isChecked();
        return e.Save();
    }

private:
    QCheckBox *m_ranks[4] {};
    QCheckBox *m_subscription;
    QCheckBox *m_registration;
    QCheckBox *m_premium;
    QCheckBox *m_duplicates;
};

// ---- the sheet

CPS_QueryWiz::CPS_QueryWiz(const QString &caption, QWidget *parent)
    : CWP_PropertySheetEx(caption, parent)
{
    setWindowTitle(caption.isEmpty() ? kCaption : caption);
    // Set before the pages are created, because each filter page copies the sheet's icon into its
    // header in its constructor.
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    // The order of these calls is the order of the pages. The finish page has to stay last, since
    // OnOwnFinish takes the last index for it.
    AddPage(new CPPQW_Start(
        this, kStartTemplate, txtWelcomeTitle, txtWelcome, idStartPicture, idStartTitle, idStartText));
    AddPage(new CPPQW_Basic(this));
    AddPage(new CPPQW_Headline(this));
    AddPage(new CPPQW_Additional(this));
    AddPage(new CPPQW_Categories(this));
    AddPage(new CPPQW_Industries(this));
    AddPage(new CPPQW_Location(this));
    AddPage(new CPPQW_Editorial(this));
    AddPage(new CPPQW_Start(
        this, kFinishTemplate, txtFinishTitle, txtFinish, idFinishPicture, idFinishTitle, idFinishText));

    // The own Finish button stands where a help button would, left of the
    // others; the sheet's Finish never shows in this wizard.
    QPushButton *back = findChild<QPushButton *>(QString::number(ID_WIZBACK));
    // Controls are looked up by their id as object name. The sheet's button gives up its name
    // first, so that a search for ID_WIZFINISH finds the wizard's own button.
    if (QPushButton *sheetFinish = findChild<QPushButton *>(QString::number(ID_WIZFINISH)))
        sheetFinish->setObjectName(QString());
    // No page may become active before this point: OnSetActive and Changed end in
    // UpdateFinishButton, which uses m_ownFinish without a null check.
    m_ownFinish = new QPushButton(LoadResString(txtFinishButton), this);
    pf::ui::setControlId(m_ownFinish, ID_WIZFINISH);
    m_ownFinish->setEnabled(false);
    // The button row belongs to the base class, so it is found by searching for the horizontal
    // layout that contains Back. Inserting at Back's index pushes Back and what follows it to the
    // right.
    for (QHBoxLayout *row : findChildren<QHBoxLayout *>()) {
        if (back && row->indexOf(back) >= 0) {
            row->insertWidget(row->indexOf(back), m_ownFinish);
            break;
        }
    }
    connect(m_ownFinish, &QPushButton::clicked, this, &CPS_QueryWiz::OnOwnFinish);
    // Move over a parent sheet like the other links wizards.
    if (auto *over = qobject_cast<QDialog *>(parent ? parent->window() : nullptr)) {
        // The height that the frame adds, mostly the title bar, serves as the offset both ways. A
        // parent at (100, 50) whose frame is 640 high around 600 of content puts the wizard at
        // (140, 90), leaving the parent's title visible.
        const int frame = over->frameGeometry().height() - over->geometry().height();
        move(over->pos() + QPoint(frame, frame));
    }
}

CPS_QueryWiz::~CPS_QueryWiz() = default;

// Only fills the parts and does not touch any control, so a page that has already been initialised
// would not show the new link.
void CPS_QueryWiz::BuildQuery(const QString &link)
{
    m_sQueryLink = link;
    m_parts = QueryParts::Split(link);
}

void CPS_QueryWiz::UpdateFinishButton(bool enable)
{
    m_ownFinish->setEnabled(enable);
}

// Does two jobs: on any other page it jumps to the finish page, and there it ends the wizard. With
// nine pages the finish index is 8; pressed on index 3, it stores that page's part, remembers 3
// and shows page 8.
void CPS_QueryWiz::OnOwnFinish()
{
    const int finish = GetPageCount() - 1;
    if (GetActiveIndex() != finish) {
        // Stores the current page's controls before jumping. A page that refuses to be left keeps
        // the wizard where it is.
        if (WizardPage *page = GetActivePage(); page && !page->OnKillActive())
            return;
        // Must be read before SetActivePage, after which the active index is that of the finish
        // page.
        m_nRemembered = GetActiveIndex();
        SetActivePage(finish);
        return;
    }
    // The link is put together only here, so until the final Finish m_sQueryLink still holds what
    // BuildQuery was given.
    m_sQueryLink = m_parts.Link(newsService().host);
    done(ID_WIZFINISH);
}

// The empty caption makes the wizard use its default title. On Cancel the caller's link stays
// untouched; otherwise it is replaced by the link built from the pages.
bool CLinkWizards::editNewsQuery(QWidget *owner, QString &link)
{
    CPS_QueryWiz wizard(QString(), owner);
    wizard.BuildQuery(link);
    if (wizard.DoModal() == CWP_PropertySheetEx::IDCANCEL)
        return false;
    link = wizard.m_sQueryLink;
    return true;
}

void CLinkWizards::discoverFeeds(const QString &links)
{
    DiscoverFeeds(links, nullptr);
}

bool CLinkWizards::importExportWizard(CSF_Node *node, int argument, const CRSS_Feed *headlines)
{
    return RunImportExportWizard(node, argument, nullptr, headlines);
}

// The container's export alone, its marked headlines ticked.
bool CFeedChoiceDialogs::exportContainer(CSF_Node *node, const CRSS_Feed &marked)
{
    // The action travels as an offset from kImpExpFixedBase, in the same int parameter that
    // importExportWizard fills with its caller's argument.
    return RunImportExportWizard(node, kImpExpFixedBase + actionExportContainer, nullptr, &marked);
}
