// The base look: one current look per process, replaced looks deleted, the
// classic drawing steps on a QImage, and a subclass's steps reaching callers.

#include "tests/support/GTestQt.h"

#include "platform/ui/bars/Look.h"

#include <QImage>
#include <QPainter>

using namespace pf::ui;

namespace {

// Both counters are global, as a destructor cannot reach a test's locals. The test that reads them
// sets them to 0 first.
int g_deleted = 0;
int g_changes = 0;

class CountingLook : public Look
{
public:
    ~CountingLook() override { ++g_deleted; }
    // Differs from the base look's 0 by 0, which shows which look is current.
    QSize extraButtonBorder() const override { return QSize(10, 10); }
    void fillButtonInterior(QPainter &p, const LookButton &, QRect rect, ButtonState state) override
    {
        p.fillRect(rect, state == ButtonState::Highlighted ? Qt::red : Qt::blue);
    }
};

// The format has no alpha channel, so a pixel can be compared directly with the rgb() of an opaque
// colour.
QImage canvas()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

TEST(Look, Current_MadeOnFirstUseAndReplacedLooksAreDeleted)
{
    // Another test may have left a look behind, so this one starts from none.
    Look::setCurrent(nullptr);
    EXPECT_FALSE(Look::hasCurrent());
    EXPECT_EQ(Look::current().extraButtonBorder(), QSize(0, 0));
    EXPECT_TRUE(Look::hasCurrent());

    // Set after the first look was made on demand, so just the two replacements below are counted.
    Look::setChangeHook([] { ++g_changes; });
    g_deleted = 0;
    g_changes = 0;
    Look::setCurrent(std::make_unique<CountingLook>());
    EXPECT_EQ(Look::current().extraButtonBorder(), QSize(10, 10));
    Look::setCurrent(std::make_unique<Look>());
    // Only the CountingLook adds to this count, when the plain Look replaces it.
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(g_changes, 2);
    // Takes the hook away, so that later changes of look do not call it.
    Look::setChangeHook(nullptr);
}

TEST(Look, RuntimeClass_MakesABaseLookByName)
{
    const pf::RuntimeClass *cls = pf::RuntimeClass::fromName("Look");
    ASSERT_NE(cls, nullptr);
    // createObject() gives a plain pointer, which the test takes over and deletes.
    std::unique_ptr<pf::Serializable> made(cls->createObject());
    ASSERT_NE(dynamic_cast<Look *>(made.get()), nullptr);
    EXPECT_TRUE(static_cast<Look *>(made.get())->isLook2000Offered());
}

TEST(Look, ButtonBorder_PressedIsSunkenAndHighlightedRaised)
{
    Look look;
    const LookButton button;
    struct Row
    {
        ButtonState state;
        QColor topLeft, bottomRight;
    } rows[] = {
        { ButtonState::Pressed, Look::sysColor(16), Look::sysColor(20) },
        { ButtonState::Highlighted, Look::sysColor(20), Look::sysColor(16) },
        { ButtonState::Regular, QColor(Qt::white), QColor(Qt::white) },
    };
    for (const Row &row : rows) {
        QImage image = canvas();
        image.fill(Qt::white);
        {
            // The painter ends with this block, so drawing is finished before pixels are read.
            QPainter p(&image);
            look.drawButtonBorder(p, button, QRect(2, 2, 20, 20), row.state);
        }
        // A 20 by 20 rectangle at 2, 2 covers the pixels 2 to 21, so these two checks hit its
        // opposite corners. Pixel 10, 10 lies inside and must stay white.
        EXPECT_EQ(image.pixel(2, 2), row.topLeft.rgb()) << int(row.state);
        EXPECT_EQ(image.pixel(21, 21), row.bottomRight.rgb()) << int(row.state);
        EXPECT_EQ(image.pixel(10, 10), QColor(Qt::white).rgb());
    }
}

TEST(Look, BarBorder_ShrinksTheRectangleOnlyForDockedBars)
{
    Look look;
    QImage image = canvas();
    QPainter p(&image);
    LookBar bar;
    bar.style = barstyle::alignTop;
    QRect r(0, 0, 40, 30);
    look.drawBarBorder(p, bar, r);
    // The rectangle is changed in place: a bar docked at the top loses two pixels of height, 30
    // becoming 28. Once floating, the same bar keeps all 30.
    EXPECT_EQ(r, QRect(0, 0, 40, 28));
    bar.floating = true;
    QRect f(0, 0, 40, 30);
    look.drawBarBorder(p, bar, f);
    EXPECT_EQ(f, QRect(0, 0, 40, 30));
}

TEST(Look, BarDirection_FromTheAlignmentBits)
{
    LookBar bar;
    const struct
    {
        // A style without any alignment bit, the last row, counts as horizontal.
        pf::u32 style;
        bool horizontal;
    } rows[] = { { barstyle::alignTop, true }, { barstyle::alignBottom, true },
        { barstyle::alignLeft, false }, { barstyle::alignRight, false }, { 0, true } };
    for (const auto &row : rows) {
        bar.style = row.style;
        EXPECT_EQ(bar.isHorizontal(), row.horizontal) << row.style;
    }
}

TEST(Look, MenuHighlight_SetsTheTextColour)
{
    Look look;
    QImage image = canvas();
    QPainter p(&image);
    QColor text;
    look.highlightMenuItem(p, LookButton(), QRect(0, 0, 40, 10), text);
    // Ends the painting before the pixels are read. The highlight covers rows 0 to 9, so the pixel
    // at y 5 is filled and the one at y 15 stays white.
    p.end();
    EXPECT_EQ(text, Look::sysColor(14));
    EXPECT_EQ(image.pixel(5, 5), Look::sysColor(13).rgb());
    EXPECT_EQ(image.pixel(5, 15), QColor(Qt::white).rgb());
}

TEST(Look, MenuArrow_DisabledIsDrawnInShadow)
{
    Look look;
    for (bool disabled : { false, true }) {
        QImage image = canvas();
        {
            QPainter p(&image);
            look.drawMenuArrow(p, QRect(0, 0, 20, 20), true, disabled);
        }
        const QColor want = disabled ? Look::sysColor(16) : Look::sysColor(18);
        // One pixel of the right colour anywhere in the square is enough, which leaves the arrow's
        // exact shape open.
        bool found = false;
        for (int y = 0; y < 20 && !found; ++y)
            for (int x = 0; x < 20 && !found; ++x)
                found = image.pixel(x, y) == want.rgb();
        EXPECT_TRUE(found) << disabled;
    }
}
