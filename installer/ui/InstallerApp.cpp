/*
 * Runs the installer wizard from start to finish: it creates the ten pages over one shared engine,
 * adds them to the sheet, shows the sheet modally and then takes everything down again. Prompts
 * raised by a page go to the object given to the constructor, or else to the installer's own box,
 * which maps the box's result codes to the platform's.
 */
#include "installer/ui/InstallerApp.h"

#include "installer/ui/InstallMessageDlg.h"
#include "installer/ui/InstallerPages.h"
#include "platform/ui/strings/StringTable.h"

#include <QApplication>
#include <QStyle>

CRI_PropertySheetEx::CRI_PropertySheetEx(QWidget *parent)
    : CWP_PropertySheetEx(QStringLiteral("Roamdesk Installation"), parent)
{
    resize(640, 480);
}

void CRI_PropertySheetEx::OnInitDialog()
{
    CWP_PropertySheetEx::OnInitDialog();
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
}

int CInstallerPrompts::messageBox(const pf::UserPrompt &prompt)
{
    CInstallMessageDlg box(ownerOf(prompt));
    box.m_strMessage = prompt.text;
    // Either a stop icon or a plain OK type makes it an error box; other prompts get Yes and No.
    const bool error = (prompt.style & pf::ui::MB_ICONMASK) == pf::ui::MB_ICONSTOP
        || (prompt.style & pf::ui::MB_TYPEMASK) == pf::ui::MB_OK;
    if (error)
        box.SetErrorOnly();
    const int r = box.DoModal();
    if (error)
        return r == 1 ? pf::ui::IDOK : pf::ui::IDCANCEL;
    // Escape or the close box counts as not confirmed.
    return r == 1 ? pf::ui::IDYES : pf::ui::IDNO;
}

// m_ownPrompts is declared before m_prompts, so it already exists when the reference binds to it.
// A prompts object passed in must outlive this one.
CInstallerApp::CInstallerApp(pf::IUserPrompts *prompts)
    : m_prompts(prompts ? *prompts : m_ownPrompts)
{
}

CInstallerApp::~CInstallerApp() = default;

bool CInstallerApp::InitInstance()
{
    // The OLE, 3-D look and shell-allocator steps have no Linux meaning.
    CInstallEngine *e = &m_engine;
    // This order must match kPageIds in InstallerPages.cpp, because the pages jump to one another
    // by index.
    m_pages = { new CWP_01_Start(e), new CWP_02_SelectDrive(e), new CWP_03_SelInstMode(e, m_prompts),
        new CWP_05_StartParam(e), new CWP_06_InstSummary(e), new CWP_21_SelAction(e), new CWP_22_DeleteRD(e),
        new CWP_23_UpdateRD(e), new CWP_07_Progress(e), new CWP_08_Finish(e) };
    m_sheet = std::make_unique<CRI_PropertySheetEx>();
    for (CWP_Common *page : m_pages)
        m_sheet->AddPage(page);
    m_sheet->DoModal();
    // The pages go with the sheet, last to first.
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it)
        delete *it;
    m_pages.clear();
    // The sheet goes after its pages. A destroyed widget leaves its parent's child list, so the
    // sheet does not delete them again.
    m_sheet.reset();
    return false;
}
