/*
 * Runs a two-page modal wizard that puts one hand-made headline into a container of the links
 * tree. The first page holds the choice in its tree; on Finish the headline page reads that choice
 * through the sheet, builds a CRSS_Item from its fields and gives it to the chosen node. Both
 * pages keep a plain pointer back to the sheet, which carries the title and link the caller passed
 * in. The container chosen last lives in a function-local static, so it outlasts the sheet: the
 * first page reads it when it is set up, and Finish and the sheet's destructor write it.
 */
#include "links/wizards/PS_AddHeadlineWiz.h"

#include "links/core/LinkItemId.h"
#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/feeds/RSS_Feed.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/LocationPage.h"
#include "links/wizards/HeadlineFields.h"
#include "links/wizards/LinkWizards.h"
#include "links/wizards/WizardParts.h"
#include "platform/shell/ShellTypes.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using pf::shell::IdList;

namespace {

using namespace wizard_buttons;

constexpr int txtCaption = IDS_ADD_HEADLINE_CAPTION;
constexpr int txtContainerHeader = IDS_ADD_HEADLINE_DESTINATION;
constexpr int txtHeadlineTitle = IDS_ADD_HEADLINE_PROPERTIES;
constexpr int txtHeadlineInfo = IDS_ADD_HEADLINE_PROPERTIES_INFO;

constexpr int kMargin = 5;

QIcon sheetIcon(const QWidget *w)
{
    return w->style()->standardIcon(QStyle::SP_FileDialogNewFolder);
}

// The page's header band (full width) over a column the page fills.
QVBoxLayout *pageWithHeader(WizardPage *page, int pageId, const QString &text)
{
    return PageWithHeaderBand(page, pageId, sheetIcon(page), text, 60);
}

} // namespace

// ---- the container page

class CPPAH_VrTree : public WizardPage
{
public:
    explicit CPPAH_VrTree(CPS_AddHeadlineWiz *sheet)
        : WizardPage(LoadResString(txtCaption))
        , m_pSheet(sheet)
    {
        QVBoxLayout *column
            = pageWithHeader(this, CPS_AddHeadlineWiz::ContainerPage, LoadResString(txtContainerHeader));
        const FolderChooser chooser = AddFolderChooser(this, column, kMargin, Qt::AlignRight);
        m_tree = chooser.tree;
        m_newFolder = chooser.newFolder;
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
        // The new folder goes under the selected one, so the slot does nothing without a
        // selection; UpdateButtons also greys the button where LinkFolderCanHold refuses the
        // folder.
        connect(m_newFolder, &QPushButton::clicked, this, [this] {
            if (isVisible() && !m_tree->currentList().isNull())
                NewLinkFolderInTree(m_tree, this, links::nodeContainer);
        });
    }

    void OnInitDialog() override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree->clear();
        m_tree->InitShellTree();
        const IdList &last = CPS_AddHeadlineWiz::lastContainer();
        // A null list, or one of at most one item, is passed as nullptr, so the tree gets no
        // folder to open at; a longer list opens it at the container kept from the last run.
        FillLinksFolderTree(m_tree, last.isNull() || last.count() <= 1 ? nullptr : last.data());
        QApplication::restoreOverrideCursor();
    }
    bool OnSetActive() override
    {
        if (QPushButton *cancel = WizardButton(m_pSheet, idCancelButton))
            cancel->setEnabled(true);
        UpdateButtons();
        return true;
    }

    CShellTreeCtrl *tree() const { return m_tree; }
    IdList Selection() const { return m_tree->currentList(); }

private:
    // Runs on a selection change and when the page becomes active. Next is offered only for a list
    // IsRssContainer accepts. The buttons belong to the whole sheet, so they are left alone while
    // another page is active.
    void UpdateButtons()
    {
        const IdList chosen = m_tree->currentList();
        m_newFolder->setEnabled(!chosen.isNull() && LinkFolderCanHold(chosen));
        // The first page: there is nothing to go back to.
        if (m_pSheet->GetActivePage() == this)
            setButtons(CPS_AddHeadlineWiz::IsRssContainer(chosen) ? kNext : 0);
    }

    CPS_AddHeadlineWiz *m_pSheet;
    CShellTreeCtrl *m_tree;
    QPushButton *m_newFolder;
};

// ---- the headline page

class CPPAH_Headline : public WizardPage
{
public:
    explicit CPPAH_Headline(CPS_AddHeadlineWiz *sheet)
        : WizardPage(LoadResString(txtCaption))
        , m_pSheet(sheet)
    {
        QVBoxLayout *column = pageWithHeader(this, CPS_AddHeadlineWiz::HeadlinePage,
            LoadResString(txtHeadlineTitle) + u'\n' + LoadResString(txtHeadlineInfo));
        m_fields = new CHeadlineFields(this);
        auto *body = new QVBoxLayout;
        body->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        body->addWidget(m_fields);
        body->addStretch(1);
        column->addLayout(body, 1);
    }

    void OnInitDialog() override
    {
        // Title and link come from the caller and the date is the current one; the other texts
        // start empty.
        m_fields->Show({ m_pSheet->m_strTitle, m_pSheet->m_strLink, {}, {}, HeadlineDateNow(), {}, {} });
    }
    bool OnSetActive() override
    {
        setButtons(kBack | kFinish);
        return true;
    }
    // Returning false keeps the wizard open. The node is looked up before the fields are
    // validated, so a missing container ends the attempt before any field is checked.
    bool OnWizardFinish() override
    {
        // Enter in the link's open suggestion list takes the suggestion.
        if (m_fields->CloseSuggestions())
            return false;
        m_pSheet->RememberContainer();
        const pf::ComPtr<CSF_Node> node = LinkFolderOfList(m_pSheet->containerPage()->Selection());
        if (!node)
            return false;
        if (!m_fields->Validate())
            return false;
        const HeadlineTexts t = m_fields->Read();
        auto item = std::make_unique<CRSS_Item>();
        item->title() = t.title;
        item->link() = t.link;
        item->description() = t.description;
        item->texts[CRSS_Item::Comments] = t.comment;
        item->texts[CRSS_Item::Category] = t.category;
        item->texts[CRSS_Item::PubDate] = t.pubDate;
        item->texts[CRSS_Item::Author] = t.author;
        return node->AddHeadlineToContainer(std::move(item), true, nullptr) == 1;
    }

    CHeadlineFields *fields() const { return m_fields; }

protected:
    // The fields see a key first; what they do not handle goes on to the page's normal key
    // handling.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_fields->HandleKey(event))
            WizardPage::keyPressEvent(event);
    }

private:
    CPS_AddHeadlineWiz *m_pSheet;
    CHeadlineFields *m_fields;
};

// ---- the sheet

CPS_AddHeadlineWiz::CPS_AddHeadlineWiz(const QString &title, const QString &link, QWidget *parent)
    : CWP_PropertySheetEx(LoadResString(txtCaption), parent)
    , m_strTitle(title)
    , m_strLink(link)
    , m_container(new CPPAH_VrTree(this))
    , m_headline(new CPPAH_Headline(this))
{
    setObjectName(QStringLiteral("AddHeadlineWiz"));
    setWindowIcon(sheetIcon(this));
    AddPage(m_container);
    AddPage(m_headline);
}

// This body runs before the base class destroys its child widgets, so the tree can still be asked
// for its selection.
CPS_AddHeadlineWiz::~CPS_AddHeadlineWiz()
{
    RememberContainer();
}

CHeadlineFields *CPS_AddHeadlineWiz::headlineFields() const
{
    return m_headline->fields();
}

IdList &CPS_AddHeadlineWiz::lastContainer()
{
    static IdList last;
    return last;
}

bool CPS_AddHeadlineWiz::IsRssContainer(const IdList &absolute)
{
    // Null and the links root are refused before the last item is looked at, because the type test
    // below is meant for a link item.
    if (absolute.isNull() || absolute == LinksRootIdList())
        return false;
    const pf::u8 *last = pf::shell::lastItem(absolute.data());
    // The feed-side container of a section is not offered here.
    return last && IsLinkItemId(last) && GetItemType(last) == links::nodeContainer;
}

void CPS_AddHeadlineWiz::RememberContainer()
{
    // Without a selection the earlier container stays; otherwise the static gets its own copy,
    // which does not depend on the tree.
    const IdList chosen = m_container->Selection();
    if (!chosen.isNull())
        lastContainer() = IdList::copyOf(chosen.data());
}

void CFeedChoiceDialogs::addHeadline(const QString &title, const QString &link)
{
    // The sheet lives on the stack and DoModal blocks, so the remembered container is written
    // before this call returns.
    CPS_AddHeadlineWiz wizard(title, link, nullptr);
    wizard.DoModal();
}
