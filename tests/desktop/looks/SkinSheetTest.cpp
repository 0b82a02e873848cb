// A skin's pages in the properties dialog: the rows and pages, a change
// taken into the look and shown by the panels after Apply, Undo and Cancel
// back to the edit copy, and the pages' own rules, found by control id.

#include "tests/support/GTestQt.h"

#include "desktop/content/ui/SkinEditor.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "desktop/looks/ZRO_Skin.h"
#include "desktop/looks/ZRO_SkinManager.h"
#include "desktop/looks/ZR_Images.h"
#include "desktop/looks/ui/DP_SkinPage.h"
#include "desktop/looks/ui/DP_Skin_Cabinets.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/keys/VirtualKeys.h"
#include "tests/support/TestDesktopServices.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

constexpr size_t drawerBackColor = 8; // in the tab control record's first strip

struct CountingPanel : ISkinPanel
{
    int notices = 0;
    int OnSkinNotify(int code, CZRO_Skin *) override
    {
        if (code == ISkinPanel::skinChangedCode)
            ++notices;
        return 1;
    }
};

int pageTotal(const CCtrlTab2DDlg &dialog)
{
    int n = 0;
    for (int r = 0; r < dialog.rowCount(); ++r)
        n += dialog.pageCount(r);
    return n;
}

struct SheetFixture
{
    CZRO_Skin skin;
    CCtrlTab2DDlg dialog;
    CSkinEditor editor { nullptr, &skin };

    explicit SheetFixture(bool isTemplate = false)
        : skin(nullptr, isTemplate)
    {
        // As the Desktop Management window does: a reported change is applied.
        dialog.ModifiedCallback
            = [this](void *, CCtrlTab2DDlgPage *page) { return editor.ApplyPage(page) ? 1 : 0; };
        editor.CreatePages(&dialog);
        dialog.resize(700, 520);
        dialog.show();
    }
    ~SheetFixture() { editor.ReleasePages(&dialog); }
    CDP_SkinPage *show(int row, int tab)
    {
        dialog.container()->SelectTab(row, tab);
        return qobject_cast<CDP_SkinPage *>(dialog.GetActivePage());
    }
};

} // namespace

TEST(SkinSheet, EightRowsAndTwentyEightPagesTheTemplateWithoutReferences)
{
    {
        SheetFixture f;
        EXPECT_EQ(f.dialog.rowCount(), 8);
        EXPECT_EQ(pageTotal(f.dialog), 28);
        const int perRow[] = { 1, 1, 1, 6, 6, 6, 6, 1 };
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(f.dialog.pageCount(r), perRow[r]) << r;
    }
    SheetFixture t(true);
    EXPECT_EQ(t.dialog.rowCount(), 7);
    EXPECT_EQ(pageTotal(t.dialog), 27);
}

TEST(SkinSheet, ApplyShowsInThePanelsUndoAndCancelGoBackToTheEditCopy)
{
    SheetFixture f;
    CountingPanel panel;
    f.skin.AddPanel(&panel);
    f.skin.look().sameForAllViews = 1;
    f.editor.sheet().FillPages();
    CDP_SkinPage *page = f.show(3, 0); // Drawers, Background
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QStringLiteral("630"));
    page->state().records[2].color = 0x00336699;
    page->state().records[2].useBitmap = 0;
    f.editor.ApplyPage(page);
    EXPECT_EQ(f.skin.look().treeLook.settings.firstStrip[drawerBackColor], 0x00336699);
    EXPECT_EQ(f.skin.look().listLook.settings.firstStrip[drawerBackColor], 0x00336699);
    EXPECT_EQ(panel.notices, 0) << "shown by the panels only when applied";
    f.editor.SaveEditState();
    EXPECT_EQ(panel.notices, 1) << "Apply repaints the panels that show the skin";
    EXPECT_EQ(f.editor.editCopy().treeLook.settings.firstStrip[drawerBackColor], 0x00336699);

    page->state().records[2].color = 0x00FF0000;
    f.editor.ApplyPage(page);
    EXPECT_EQ(f.skin.look().listLook.settings.firstStrip[drawerBackColor], 0x00FF0000);
    f.editor.RestoreEditState();
    EXPECT_EQ(f.skin.look().listLook.settings.firstStrip[drawerBackColor], 0x00336699)
        << "back to the applied";
    EXPECT_EQ(page->state().records[2].color, 0x00336699) << "the page shows it again";
    f.skin.RemovePanel(&panel);
}

TEST(SkinSheet, PageRules)
{
    SheetFixture f;
    // View Border: another fill type than its own disables colour and bitmap.
    f.show(2, 0);
    auto *fill = pf::ui::findControl<QComboBox>(&f.dialog, 5247);
    ASSERT_NE(fill, nullptr);
    fill->setCurrentIndex(1);
    emit fill->activated(1);
    EXPECT_FALSE(pf::ui::findControl<QWidget>(&f.dialog, 5248)->isEnabled());
    EXPECT_FALSE(pf::ui::findControl<QWidget>(&f.dialog, 5250)->isEnabled());
    EXPECT_FALSE(pf::ui::findControl<QWidget>(&f.dialog, 5255)->isEnabled());
    // A filter page offers no sharing and no view type.
    f.show(5, 4);
    EXPECT_FALSE(pf::ui::findControl<QWidget>(f.dialog.GetActivePage(), 5222)->isEnabled());
    EXPECT_FALSE(pf::ui::findControl<QWidget>(f.dialog.GetActivePage(), 5224)->isEnabled());
    // Margins above 200 are stored as 200.
    auto *margin = pf::ui::findControl<QSpinBox>(f.dialog.GetActivePage(), 5226);
    margin->setValue(250);
    EXPECT_EQ(margin->value(), 200);
    EXPECT_EQ(f.skin.look().filterBarLook.BandThickness, 200);
    // The Tab Color page hides its view controls.
    f.show(3, 1);
    EXPECT_FALSE(pf::ui::findControl<QWidget>(f.dialog.GetActivePage(), 5146)->isVisible());
    // The Text Font page: the button keeps its caption, the description
    // names the face the font resolves to, the program's own for a skin
    // whose font has no face.
    f.show(3, 3);
    EXPECT_EQ(
        pf::ui::findControl<QPushButton>(f.dialog.GetActivePage(), 5102)->text(), QStringLiteral("F&ont"));
    const QString description = pf::ui::findControl<QLabel>(f.dialog.GetActivePage(), 5101)->text();
    EXPECT_TRUE(description.startsWith(QFontInfo(QFont()).family())) << description.toStdString();
    // The preview toggle is there to be pressed, released while no preview shows.
    auto *toggle = pf::ui::findControl<QPushButton>(f.dialog.GetActivePage(), 5110);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());
}

TEST(SkinTreeKeys, KeysOfASkinAndTheirBeeps)
{
    using namespace pf::ui;
    int beeps = 0;
    setBeepHook([&beeps](unsigned) { ++beeps; });
    CZRO_SkinManager manager { vrtest::unpromptedServices() };
    ASSERT_TRUE(manager.AddDefaultSkin(nullptr));
    auto *first = static_cast<CZRO_Skin *>(manager.GetChildAt(0));
    CSkinEditor editor(nullptr, first);
    struct Row
    {
        const char *what;
        unsigned message;
        unsigned key;
        bool ctrl;
        bool handled;
        int beeps;
        size_t skins;
    } rows[] = {
        { "Insert: a new skin before the first, in the first place", WM_KEYDOWN, vk::INSERT, false, true, 0,
            2 },
        { "Alt+A: one at the end", WM_SYSKEYDOWN, 'A', false, true, 0, 3 },
        { "Alt+C: a copy at the end", WM_SYSKEYDOWN, 'C', false, true, 0, 4 },
        { "Ctrl+Z unchanged: beep", WM_KEYDOWN, 'Z', true, true, 1, 4 },
        { "Alt+U on a skin: beep", WM_SYSKEYDOWN, 'U', false, true, 1, 4 },
        { "Alt+Down moves it", WM_SYSKEYDOWN, vk::DOWN, false, true, 0, 4 },
        { "a key it does not know", WM_KEYDOWN, 'Q', false, false, 0, 4 },
    };
    for (const Row &row : rows) {
        beeps = 0;
        EXPECT_EQ(editor.OnObjectKey(row.message, row.key, row.ctrl, false), row.handled) << row.what;
        EXPECT_EQ(beeps, row.beeps) << row.what;
        EXPECT_EQ(manager.children().size(), row.skins) << row.what;
    }
    EXPECT_NE(manager.GetChildAt(0), first) << "the inserted skin took the first place";
    EXPECT_EQ(manager.IndexOfChild(first), 2) << "moved down from the second place";
    // At the limit nothing more is made.
    while (manager.children().size() < size_t(CSkinEditor::maxSkins))
        ASSERT_NE(manager.NewSkin(INSERT_LAST, nullptr), nullptr);
    beeps = 0;
    EXPECT_TRUE(editor.OnObjectKey(WM_SYSKEYDOWN, 'A', false, false));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(manager.children().size(), size_t(CSkinEditor::maxSkins));
    // The template refuses every key.
    CZRO_Skin templ(nullptr, true);
    CSkinEditor templateEditor(nullptr, &templ);
    beeps = 0;
    EXPECT_TRUE(templateEditor.OnObjectKey(WM_KEYDOWN, vk::DEL, false, false));
    EXPECT_EQ(beeps, 1);
    setBeepHook(nullptr);
}

// Pictures of the first page of each row for the developer to look at:
// written only when VR_SHOTS_DIR names a folder.
TEST(SkinSheetShots, SavesTheFirstPageOfEachRowWhenAsked)
{
    const QString folder = qEnvironmentVariable("VR_SHOTS_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "VR_SHOTS_DIR not set";
    SheetFixture f;
    for (int row = 0; row < f.dialog.rowCount(); ++row) {
        f.show(row, 0);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/looks-skin-row-%1.png").arg(row)));
    }
    f.show(3, 3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.dialog.grab().save(folder + QStringLiteral("/looks-skin-text-font.png")));
}

// The References row: the cabinets that take the skin, numbered, with their
// icons from the icon store, then the panels whose default skin it is.
TEST(SkinSheet, TheCabinetsPageListsCabinetsWithIconsAndDefaultPanels)
{
    CZR_Images store;
    ASSERT_TRUE(store.Create(16, 16, 32, 32, 33, 0, 10));
    const CGuid icon(pf::Guid::fromWords(0x1234, 0x44, 0x55, 0x66));
    QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
    small.fill(Qt::red);
    large.fill(Qt::red);
    ASSERT_TRUE(store.AddIcon(icon, small, large, nullptr, false));
    CZRO_BaseObject::SetIconStoreAccessor([&store] { return &store; });
    {
        SheetFixture f;
        CZRO_BaseObject first, second;
        first.SetName(QStringLiteral("Work"), false);
        first.SetIconGuid(icon);
        second.SetName(QStringLiteral("Home"), false);
        CountingPanel panel;
        f.skin.AddUser(&first);
        f.skin.AddUser(&second);
        f.skin.AddDefaultPanel(&panel);
        f.show(7, 0);
        auto *page = dynamic_cast<CDP_Skin_Cabinets *>(f.dialog.GetActivePage());
        ASSERT_NE(page, nullptr);
        page->isFirstPanel = [&panel](const void *p) { return p == &panel; };
        page->Reload();
        QTreeWidget *list = pf::ui::findControl<QTreeWidget>(page, 1236);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("    1"));
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Work"));
        EXPECT_FALSE(list->topLevelItem(0)->icon(1).isNull()) << "the cabinet's icon";
        EXPECT_EQ(list->topLevelItem(0)->icon(1).pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("    2"));
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral(" "));
        EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("Default Skin in First Panel"));
        EXPECT_TRUE(list->topLevelItem(2)->icon(1).isNull()) << "a panel row has no icon";
        f.skin.RemoveDefaultPanel(&panel);
        f.skin.RemoveUser(&first);
        f.skin.RemoveUser(&second);
    }
    CZRO_BaseObject::SetIconStoreAccessor({});
}
