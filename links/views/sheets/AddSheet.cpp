/*
 * Runs the modal sheet that adds a new item to the link tree, with a general page, an additional
 * page and an optional location page. Run hands the start values to the pages before they are
 * opened, and setVisible finishes the set-up on first show. While the sheet is open the general
 * and location pages pass the typed name to each other. OK ends in PressButton, which applies the
 * opened pages, creates the node and closes the sheet only if that succeeded.
 */
#include "links/views/sheets/AddSheet.h"

#include "links/core/LinkLibrary.h"
#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "links/views/ShellTreeCtrl.h"
#include "links/views/sheets/PPF_Additional.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "strings/VrLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kAddCaption = IDS_ADD_TO_BOOKMARK;
constexpr int kAddButton = IDS_ADD;
} // namespace

// One list for the whole process, so it outlives each sheet. It is handed out by reference: the
// location page reads it to find its start folder, and PressButton writes it.
pf::shell::IdList &CPS_Folder_AF::lastAddLocation()
{
    static pf::shell::IdList last;
    return last;
}

CPPF_GeneralAF::CPPF_GeneralAF(QWidget *parent)
    : CPPF_GeneralCommon(parent)
{
}

void CPPF_GeneralAF::OnInitDialog()
{
    CPPF_GeneralCommon::OnInitDialog();
    // The name typed here goes to the location page, and back.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Qt sends textEdited for the user's typing but not for setText, so writing into the other
        // page's box does not come back as an edit and the two handlers cannot loop.
        m_strName = text;
        auto *sheet = static_cast<CPS_Folder_AF *>(m_pSheet);
        CPPF_LocationAF *location = sheet ? sheet->m_pageLocation : nullptr;
        // When the sheet runs without a location page, m_pLocation is null and the name stays
        // here.
        if (!location || sheet->m_pLocation != location)
            return;
        if (location->m_bInitDone) {
            if (location->nameBox()->text() != text)
                location->nameBox()->setText(text);
        } else {
            // The location page fills its box from m_strName when it opens, so until then the name
            // has to wait there; text put in the box earlier would be overwritten.
            location->m_strName = text;
        }
    });
}

CPPF_LocationAF::CPPF_LocationAF(QWidget *parent)
    : CPPF_LocationCommon(parent)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("&Name:"), this));
    m_name = new QLineEdit(this);
    pf::ui::setControlId(m_name, 1009);
    // The limit holds for text set by code as well: setText cuts a longer name to 64 characters.
    m_name->setMaxLength(64);
    row->addWidget(m_name, 1);
    // Puts the name row above everything the base page laid out. The cast relies on the base class
    // having installed a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertLayout(0, row);
}

void CPPF_LocationAF::OnInitDialog()
{
    m_name->setText(m_strName);
    m_tree->InitShellTree();
    auto *sheet = static_cast<CPS_Folder_AF *>(m_pSheet);
    // The start folder is the first one found of three: a folder already chosen, the sheet's own
    // node, then the last add location.
    pf::shell::IdList open = m_pidlChosen;
    if (open.isNull() && sheet && sheet->m_pNode)
        open = sheet->m_pNode->GetAbsoluteIdList();
    if (open.isNull() && !CPS_Folder_AF::lastAddLocation().isNull()) {
        open = CPS_Folder_AF::lastAddLocation();
        // Records that the remembered location was the one used; PressButton updates or clears
        // that memory only when this is set.
        m_bFromLastLocation = true;
    }
    FillTree(open.isNull() ? nullptr : open.data());
    if (sheet)
        sheet->TakeRecordedLogin();
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_strName = text;
        auto *s = static_cast<CPS_Folder_AF *>(m_pSheet);
        CPPF_GeneralCommon *general = s ? s->m_pGeneral : nullptr;
        if (!general)
            return;
        if (general->isInitialized()) {
            // The general page's box is written only while that page is hidden, and only when the
            // text differs.
            if (!general->isVisible() && general->nameBox()->text() != text)
                general->nameBox()->setText(text);
        } else {
            general->m_strName = text;
        }
    });
    m_bInitDone = true;
}

CPS_Folder_AF::CPS_Folder_AF(CSF_Node *folder, QWidget *parent)
    : CPS_Folder_Common(folder, LoadResString(kAddCaption), parent)
    , m_pageGeneral(new CPPF_GeneralAF(this))
    , m_pageLocation(new CPPF_LocationAF(this))
{
    // Child widgets appear together with their parent unless hidden explicitly, so without this a
    // page that is not in use would be drawn on the sheet.
    m_pageGeneral->hide();
    m_pageLocation->hide();
}

int CPS_Folder_AF::Run(QWidget *owner, const QString &name, const QString &location, const QString &script,
    const QString &frames, pf::u16 type, bool withLocation)
{
    Q_UNUSED(owner);
    m_bNewItem = true;
    m_pGeneral = m_pageGeneral;
    // From here on a null m_pLocation means that no location page is offered; setVisible,
    // PressButton and the name handler all go by it.
    m_pLocation = withLocation ? m_pageLocation : nullptr;
    linkPages();
    AddPage(m_pageGeneral);
    ArrangePages(type);
    m_pageGeneral->m_wNodeType = type;
    m_pageGeneral->m_wLoadedType = type;
    // Set whether or not the location page is shown, because PressButton takes the name from there
    // if the general page was never opened.
    if (!name.isEmpty())
        m_pageLocation->m_strName = name;
    if (type == 0 || type == 1 || type == 10) {
        m_pageGeneral->m_strName = name;
        QString link = location;
        // A file URL is turned into a path first, since the alias step after it works on paths.
        FileUrlToPath(link);
        ResolvePathAliasesInPlace(link);
        m_pageGeneral->m_strLink = link;
        if (type == 0) {
            m_pageGeneral->m_strScript = script;
            m_pageAdditional->m_strFrames = frames;
        }
    }
    return DoModal();
}

void CPS_Folder_AF::setVisible(bool visible)
{
    // A sheet can be shown more than once; the button texts, the title, the start page and the
    // link check belong to the first time only.
    const bool first = visible && !m_bSetUp;
    if (first) {
        m_bSetUp = true;
        if (QPushButton *ok = button(pf::ui::IDOK))
            ok->setText(LoadResString(kAddButton));
        if (QPushButton *apply = button(ID_APPLY_NOW))
            apply->hide();
    }
    CPS_Folder_Common::setVisible(visible);
    if (first) {
        // The general page sets its own caption for a new node; this sheet
        // keeps "Add To Velunor Bookmark".
        SetTitle(LoadResString(kAddCaption));
        if (m_pLocation)
            SetActivePage(m_pLocation);
        if (m_pLocation)
            StartLinkCheck();
    }
}

void CPS_Folder_AF::PressButton(int id)
{
    // Cancel is ignored while the link check runs, so the sheet stays open until the check has
    // ended.
    if (id == pf::ui::IDCANCEL && IsCheckRunning())
        return;
    if (id != pf::ui::IDOK) {
        CPS_Folder_Common::PressButton(id);
        return;
    }
    pf::ui::PropertyPage *active = GetActivePage();
    // With a suggestion list open, OK only closes that list; it takes another press to add the
    // item.
    if (active == m_pageGeneral
        && CloseSuggestionList(m_pageGeneral->linkBox(), m_pageGeneral->linkCompletion()))
        return;
    if (active == m_pageAdditional
        && CloseSuggestionList(m_pageAdditional->linkBox(), m_pageAdditional->linkCompletion()))
        return;
    // The additional page is applied first and cannot stop the process, whereas a refusal by the
    // general page keeps the sheet open. Pages that were never opened are left out.
    if (m_pageAdditional->isInitialized())
        m_pageAdditional->ApplyChanges();
    if (m_pageGeneral->isInitialized() && !m_pageGeneral->ApplyChanges())
        return;
    if (!m_pageGeneral->isInitialized()) {
        // Never opened: the location page's name is the item's.
        m_pageGeneral->m_strName = m_pageLocation->m_strName;
    }
    // After a failure the user lands in a name box: the location page's if that page is in front,
    // otherwise the general page's, which is brought forward.
    const auto focusName = [this] {
        if (GetActivePage() == m_pageLocation) {
            m_pageLocation->nameBox()->setFocus(Qt::OtherFocusReason);
            return;
        }
        SetActivePage(m_pageGeneral);
        m_pageGeneral->nameBox()->setFocus(Qt::OtherFocusReason);
    };
    if (m_pLocation && m_pageLocation->HasChosenFolder()) {
        const pf::ComPtr<CSF_Node> folder = m_pageLocation->ChosenFolder();
        // A chosen folder that yields no node gets a nonzero result too, so it takes the same path
        // as a failed creation. Zero means the child was created.
        const int r = folder ? CreateChildFromSheet(folder.get(), m_pageLocation, GetNodeType()) : 4;
        if (r != 0) {
            focusName();
            return;
        }
        // Reached only after a successful creation, so a failed attempt does not change the
        // remembered folder.
        if (m_pageLocation->m_bFromLastLocation)
            lastAddLocation() = m_pageLocation->m_pidlChosen;
    } else {
        // With no folder chosen the item goes directly under the library's root.
        const int r = CreateChildFromSheet(linkLibrary().g_pRoot, this, GetNodeType());
        // The remembered location was offered but not kept, so it is forgotten and the next sheet
        // does not start from it.
        if (m_pageLocation->m_bFromLastLocation)
            lastAddLocation() = pf::shell::IdList();
        if (r != 0)
            return;
    }
    done(pf::ui::IDOK);
}
