// The export wizard's cabinet page on a small tree: sections shown or
// hidden by the kind of their link (hidden ones disabled and not exported,
// their checks kept), empty drawers and cabinets hidden, clicks on mixed and
// checked rows, Space, Ctrl+S and Ctrl+D, the tree and the link options
// handed to the working template on leaving, and where Next and Back lead.
// VR_SHOT_DIR=<dir> saves a picture of the page with a hidden kind.

#include "desktop/controls/CtrlImageListBox.h"
#include "desktop/exchange/ZRO_ExportImportManager.h"
#include "desktop/exchange/ui/ExportWizardPages.h"
#include "desktop/looks/ZR_Images.h"
#include "tests/support/TestDesktopServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Cabinet "Work": drawer "Web" with two Internet sections, drawer "Files"
// with one file section; cabinet "Home": drawer "Docs" with a file section.
class CabinetPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CExportTemplate &t = manager.workingExportTemplate();
        t.AttachToManager(&manager);
        t.setRoot(std::make_unique<CExpImpNode>(&t, nullptr));
        auto add = [](CExpImpNode *parent, int kind, const char *name, int linkKind = 0) {
            CExpImpNode *n = parent->AddChild();
            n->kind = kind;
            n->name = QString::fromLatin1(name);
            n->path = QStringLiteral("/") + n->name;
            n->linkKind = linkKind;
            return n;
        };
        CExpImpNode *work = add(t.root(), CExpImpNode::Cabinet, "Work");
        CExpImpNode *web = add(work, CExpImpNode::Drawer, "Web");
        add(web, CExpImpNode::Section, "News", 1);
        add(web, CExpImpNode::Section, "Mail", 1);
        CExpImpNode *files = add(work, CExpImpNode::Drawer, "Files");
        add(files, CExpImpNode::Section, "Report", 3);
        CExpImpNode *home = add(t.root(), CExpImpNode::Cabinet, "Home");
        CExpImpNode *docs = add(home, CExpImpNode::Drawer, "Docs");
        add(docs, CExpImpNode::Section, "Letter", 3);
        manager.SetExportFileType(0);
        page.m_pManager = &manager;
        page.OnInitDialog();
        page.OnSetActive();
    }

    QTreeWidgetItem *row(int cabinet, int drawer = -1, int section = -1) const
    {
        QTreeWidgetItem *item = page.tree()->topLevelItem(cabinet);
        if (drawer >= 0)
            item = item->child(drawer);
        if (section >= 0)
            item = item->child(section);
        return item;
    }
    QCheckBox *box(int kind)
    {
        return page.findChild<QCheckBox *>(QString::number(CWP_E_04_SelCabinets::boxIds[kind - 1]));
    }
    bool hidden(QTreeWidgetItem *item) const { return page.tree()->isItemHidden(item); }

    TestDesktopServices services;
    CZRO_ExportImportManager manager { services };
    CWP_E_04_SelCabinets page;
};

} // namespace

TEST_F(CabinetPage, LinkKindBoxesHideSectionsAndTheirEmptyParents)
{
    ASSERT_EQ(page.tree()->topLevelItemCount(), 2);
    EXPECT_FALSE(hidden(row(0, 1, 0)));
    box(3)->click();
    EXPECT_TRUE(hidden(row(0, 1, 0))) << "file sections hidden";
    EXPECT_EQ(CWP_E_04_SelCabinets::nodeOf(row(0, 1, 0))->disabled, 1);
    EXPECT_TRUE(hidden(row(0, 1))) << "a drawer of hidden sections";
    EXPECT_TRUE(hidden(row(1))) << "a cabinet of hidden drawers";
    EXPECT_FALSE(hidden(row(0, 0))) << "Internet sections stay";
    page.ToggleRow(row(0, 0, 0));
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
        page.resize(640, 420);
        page.show();
        QApplication::processEvents();
        page.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/export-cabinets.png"));
    }
    page.ToggleRow(row(0, 0, 0));

    // Checking the cabinet checks only its shown sections; the cabinet reads
    // checked since all shown ones are.
    page.ToggleRow(row(0));
    EXPECT_EQ(CWP_E_04_SelCabinets::nodeOf(row(0, 0, 0))->checked, 1);
    EXPECT_EQ(CWP_E_04_SelCabinets::nodeOf(row(0, 1, 0))->checked, 0);
    EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(0)), 3);

    // Shown again, the file section keeps its (empty) check and the cabinet
    // turns mixed.
    box(3)->click();
    EXPECT_FALSE(hidden(row(0, 1, 0)));
    EXPECT_FALSE(hidden(row(1)));
    EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(0)), 10);
    EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(1)), 2);
}

TEST_F(CabinetPage, ClicksAndKeysOnRows)
{
    struct Case
    {
        const char *step;
        std::function<void()> act;
        int work, web, files, home;
    };
    const Case cases[] = {
        { "a section", [&] { page.ToggleRow(row(0, 0, 0)); }, 10, 10, 2, 2 },
        { "the mixed drawer", [&] { page.ToggleRow(row(0, 0)); }, 10, 3, 2, 2 },
        { "the mixed cabinet", [&] { page.ToggleRow(row(0)); }, 3, 3, 3, 2 },
        { "the checked cabinet", [&] { page.ToggleRow(row(0)); }, 2, 2, 2, 2 },
        { "Ctrl+S", [&] { QTest::keyClick(page.tree(), Qt::Key_S, Qt::ControlModifier); }, 3, 3, 3, 3 },
        { "Ctrl+D", [&] { QTest::keyClick(page.tree(), Qt::Key_D, Qt::ControlModifier); }, 2, 2, 2, 2 },
        { "Space on Home",
            [&] {
                page.tree()->setCurrentItem(row(1));
                QTest::keyClick(page.tree(), Qt::Key_Space);
            },
            2, 2, 2, 3 },
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(0)), c.work) << c.step;
        EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(0, 0)), c.web) << c.step;
        EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(0, 1)), c.files) << c.step;
        EXPECT_EQ(CWP_E_04_SelCabinets::stateOf(row(1)), c.home) << c.step;
    }
}

TEST_F(CabinetPage, LeavingHandsTheTreeAndOptionsToTheTemplate)
{
    box(3)->click();
    page.ToggleRow(row(0));
    ASSERT_TRUE(page.OnKillActive());
    CExportTemplate &t = manager.workingExportTemplate();
    EXPECT_EQ(t.GetLinkTypeOption(3), 0);
    EXPECT_EQ(t.GetLinkTypeOption(1), 1);
    EXPECT_EQ(t.root()->childAt(0)->childAt(0)->childAt(1)->checked, 1);
    EXPECT_EQ(t.root()->childAt(0)->childAt(1)->childAt(0)->disabled, 1) << "hidden: not exported";
    EXPECT_EQ(t.root()->CountNodes(CExpImpNode::Section, true), 2);

    const struct
    {
        int type;
        int next, back;
    } roads[] = { { 0, ExportPage::SelSkins, ExportPage::SelTemplate },
        { 1, ExportPage::ExpTotal, ExportPage::SelFileType },
        { 2, ExportPage::ExpTotal, ExportPage::SelTemplate } };
    for (const auto &r : roads) {
        manager.SetExportFileType(r.type);
        page.OnSetActive();
        EXPECT_EQ(page.OnWizardNext(), r.next) << r.type;
        EXPECT_EQ(page.OnWizardBack(), r.back) << r.type;
        EXPECT_EQ(box(2)->isEnabled(), r.type == 0);
        EXPECT_EQ(box(6)->isEnabled(), true);
    }
    // A type change cleared the template's checks.
    EXPECT_EQ(t.root()->CountNodes(CExpImpNode::Section, true), 0);
    manager.SetExportFileType(0);
}

// Rows carry their objects' icons from the icon store, section rows their
// kind's colour and a "Section Link" tip naming the path; each link-kind box
// is written in its kind's colour.
TEST_F(CabinetPage, RowsShowIconsKindColoursAndSectionTips)
{
    CZR_Images images;
    ASSERT_TRUE(images.Create(16, 16, 32, 32, 33, 0, 10));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(qRgb(10, 200, 30));
    large.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(images.AddIcon(CGuid(7), small, large, nullptr, false));
    CExportTemplate &t = manager.workingExportTemplate();
    t.root()->children().front()->imageUid = CGuid(7);
    ExchangeDesktop desktop = manager.desktop();
    desktop.images = &images;
    manager.setDesktop(desktop);
    CWP_E_04_SelCabinets shown;
    shown.m_pManager = &manager;
    shown.OnInitDialog();
    shown.OnSetActive();
    QTreeWidgetItem *work = shown.tree()->topLevelItem(0);
    ASSERT_TRUE(work);
    const QImage icon = work->icon(0).pixmap(16, 16).toImage();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(10, 200, 30)) << "the cabinet's own icon";
    EXPECT_TRUE(work->toolTip(0).isEmpty()) << "only sections tell their link";

    QTreeWidgetItem *news = work->child(0)->child(0);
    QTreeWidgetItem *report = work->child(1)->child(0);
    EXPECT_EQ(news->toolTip(0), QStringLiteral("Section Link: /News"));
    EXPECT_EQ(news->foreground(0).color(), QColor(0, 0, 0x80)) << "Internet: 0x800000";
    EXPECT_EQ(report->foreground(0).color(), QColor(0, 0xC0, 0)) << "files: 0x00C000";
    const struct
    {
        int kind;
        QColor colour;
    } boxes[] = { { 1, QColor(0, 0, 0x80) }, { 2, QColor(0, 0x40, 0) }, { 5, QColor(0xFF, 0, 0xFF) },
        { 8, QColor(0, 0x40, 0x80) } };
    for (const auto &b : boxes) {
        auto *check = shown.findChild<QCheckBox *>(QString::number(CWP_E_04_SelCabinets::boxIds[b.kind - 1]));
        ASSERT_TRUE(check) << b.kind;
        EXPECT_EQ(check->palette().color(QPalette::WindowText), b.colour) << b.kind;
    }
    if (const QByteArray dir = qgetenv("VR_SHOT_DIR"); !dir.isEmpty()) {
        shown.resize(640, 420);
        shown.show();
        QApplication::processEvents();
        shown.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/cabinet-page-icons.png"));
    }
}
