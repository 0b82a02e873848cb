// The web viewer's decisions without a page: the options block and the flag
// words it sets, the saved state's bytes, new-window kinds, the padlock,
// zoom steps, the history list block and which files the engine shows.

#include "view/previewer/WebViewerRules.h"
#include "FakeViewers.h"
#include "tests/support/LeBytes.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vrtest;
using web_options::WebOptions;

namespace {

QByteArray le32(std::initializer_list<pf::u32> values)
{
    LeBytes b;
    for (pf::u32 v : values)
        b.u32(v);
    return b.bytes();
}

// Starts from the default block, so the entry at value is the only one that can differ from the
// defaults. Entry 0 holds the mask, so value has to be 1 to 11.
std::array<pf::u32, 12> request(pf::u32 mask, int value, pf::u32 v)
{
    std::array<pf::u32, 12> r = WebOptions().values;
    r[0] = mask;
    r[size_t(value)] = v;
    return r;
}

TEST(WebOptionsBlock, EachValueSetsItsFlagOnlyUnderItsMaskBit)
{
    struct Case
    {
        int value;
        pf::u32 v;
        pf::u32 mask;
        bool changes;
        pf::u32 ui, download;
    };
    // The default words are 0 for ui and 0x70 for download. Images, videos and sounds each own one
    // bit of that 0x70, and switching one off clears it: 0x70 without 0x10 is 0x60. The three "No"
    // values work the other way round and add a bit when set to 1, as 0x70 with 0x200 is 0x270.
    const Case cases[] = {
        { web_options::Border3D, 0, 0x1, true, 0x4, 0x70 },
        { web_options::ContextMenu, 0, 0x2, true, 0x8000, 0x70 },
        { web_options::TextSelection, 0, 0x4, true, 0x1, 0x70 },
        { web_options::ScrollBars, 0, 0x8, true, 0x8, 0x70 },
        { web_options::LinksInNewWindows, 1, 0x10, true, 0x20, 0x70 },
        { web_options::Images, 0, 0x20, true, 0, 0x60 },
        { web_options::Videos, 0, 0x40, true, 0, 0x50 },
        { web_options::Sounds, 0, 0x80, true, 0, 0x30 },
        { web_options::NoActiveX, 1, 0x400, true, 0, 0x270 },
        { web_options::NoApplets, 1, 0x200, true, 0, 0x170 },
        { web_options::NoScripts, 1, 0x100, true, 0, 0xF0 },
        // The images value under another value's bit: nothing changes.
        { web_options::Images, 0, 0x40, false, 0, 0x70 },
        // An unchanged value under its bit: nothing changes.
        { web_options::Images, 1, 0x20, false, 0, 0x70 },
    };
    for (const Case &c : cases) {
        // New options for every case; otherwise the flags of earlier cases would add up in both
        // words.
        WebOptions o;
        EXPECT_EQ(web_options::apply(&o, request(c.mask, c.value, c.v)), c.changes) << c.value;
        EXPECT_EQ(o.uiFlags, c.ui) << c.value;
        EXPECT_EQ(o.downloadControl, c.download) << c.value;
    }
}

TEST(WebOptionsBlock, CopyOutTakesTheWholeBlockOrTheMaskedValues)
{
    WebOptions o;
    // Images is switched off first, so the copies below can be told from a block of defaults.
    web_options::apply(&o, request(0x20, web_options::Images, 0));
    std::array<pf::u32, 12> all {};
    // The caller's entry 0 is read as the mask and must be set before the call; 0x77FF asks for
    // the whole block.
    all[0] = 0x77FF;
    web_options::copyOut(o, &all);
    EXPECT_EQ(all[web_options::Images], 0u);
    EXPECT_EQ(all[web_options::Border3D], 1u);
    std::array<pf::u32, 12> some {};
    // The 7 marks entries that were not written, since the options here hold only 0 and 1. With
    // mask 0x1 just Border3D is replaced.
    some.fill(7);
    some[0] = 0x1;
    web_options::copyOut(o, &some);
    EXPECT_EQ(some[web_options::Border3D], 1u);
    EXPECT_EQ(some[web_options::Images], 7u);
}

TEST(WebOptionsBlock, TheDefaultBlockHasItsBytes)
{
    const QByteArray golden = le32({ 0x77FF, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0 });
    EXPECT_EQ(web_options::encode(WebOptions().values), golden);
    std::array<pf::u32, 12> back {};
    ASSERT_TRUE(web_options::decode(golden, &back));
    EXPECT_EQ(back, WebOptions().values);
    // Twelve values of four bytes make 48, so a block one byte short is refused.
    EXPECT_FALSE(web_options::decode(golden.left(47), &back));
}

TEST(WebOptionsBlock, ThePreviewerKeepsItsBlockWhileAWebViewerIsListed)
{
    pf::ComPtr<IPreviewer> previewer = makePreviewer();
    auto browser = query<IPreviewerBrowser>(previewer.get(), IID_IPreviewerBrowser);
    std::array<pf::u32, 12> block {};
    block[0] = 0x77FF;
    EXPECT_EQ(browser->GetWebOptions(block.data()), pf::E_FAIL);
    // No web viewer is listed yet, and still the answer is not E_FAIL: the pointer is checked
    // before the viewers are.
    EXPECT_EQ(browser->GetWebOptions(nullptr), pf::E_INVALIDARG);
    previewer->AddViewer(viewer_type::WebPage, 0);
    auto set = request(0x20, web_options::Images, 0);
    EXPECT_EQ(browser->SetWebOptions(set.data()), pf::S_OK);
    ASSERT_EQ(browser->GetWebOptions(block.data()), pf::S_OK);
    EXPECT_EQ(block[web_options::Images], 0u);
    // Another previewer copying the options takes the block as well.
    pf::ComPtr<IPreviewer> other = makePreviewer();
    // The second previewer needs a web viewer of its own, or reading its block would fail as it
    // did for the first one above.
    other->AddViewer(viewer_type::WebPage, 0);
    query<IPreviewerOptions>(other.get(), IID_IPreviewerOptions)->CopyOptionsFrom(previewer.get());
    std::array<pf::u32, 12> copied {};
    copied[0] = 0x77FF;
    query<IPreviewerBrowser>(other.get(), IID_IPreviewerBrowser)->GetWebOptions(copied.data());
    EXPECT_EQ(copied[web_options::Images], 0u);
    browser->ResetWebOptions();
    // The block still holds the 0 read earlier, so the 1 expected next can come only from this
    // call after the reset.
    browser->GetWebOptions(block.data());
    EXPECT_EQ(block[web_options::Images], 1u);
}

TEST(WebViewerRules, NewWindowKinds)
{
    struct Case
    {
        web_rules::NewWindowInput in;
        int kind;
    };
    auto input = [](bool closing, bool forced, bool user, qint64 age, bool shift, int ready, bool rec) {
        return web_rules::NewWindowInput { closing, forced, user, age, shift, ready, rec };
    };
    // A user action counts while it is less than 2000 old: at 1999 with shift the kind is 0x100,
    // at 2000 the action is ignored. Without one the ready value decides, 4 giving kind 4 and 3
    // giving kind 1, unless the viewer is closing, which gives 2. The last field goes before
    // closing and gives 0, and a forced window gives 0x100 even at ready 1.
    const Case cases[] = {
        { input(false, false, true, 500, false, 4, false), 0 },
        { input(false, false, true, 1999, true, 4, false), 0x100 },
        { input(false, false, true, 2000, true, 4, false), 4 },
        { input(false, false, false, 0, false, 4, false), 4 },
        { input(false, false, false, 0, false, 3, false), 1 },
        { input(true, false, false, 0, false, 4, false), 2 },
        { input(false, false, false, 0, false, 1, true), 0 },
        { input(true, false, false, 0, false, 4, true), 0 },
        { input(false, true, false, 0, false, 1, false), 0x100 },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(web_rules::NewWindowKind(cases[i].in), cases[i].kind) << i;
    // Kind 4 takes the 0x70 bits away, so 0x270 becomes 0x200 and the 0x200 bit is kept. Kind 3
    // passes the word on unchanged.
    EXPECT_EQ(web_rules::NewWindowDownloadControl(0x270, 4), 0x200u);
    EXPECT_EQ(web_rules::NewWindowDownloadControl(0x270, 3), 0x270u);
}

TEST(WebViewerRules, PadlockOnlyForALeadingHttpsInAnyCase)
{
    EXPECT_TRUE(web_rules::ShowsPadlock(QStringLiteral("https://a.example/")));
    EXPECT_TRUE(web_rules::ShowsPadlock(QStringLiteral("HtTpS://a.example/")));
    EXPECT_FALSE(web_rules::ShowsPadlock(QStringLiteral("http://a.example/https:")));
    EXPECT_FALSE(web_rules::ShowsPadlock(QString()));
    EXPECT_EQ(web_rules::ZoneStringId(1), 28242);
    // Zone numbers outside the known ones, too high or negative, share one fallback text.
    EXPECT_EQ(web_rules::ZoneStringId(9), 28246);
    EXPECT_EQ(web_rules::ZoneStringId(-1), 28246);
}

TEST(WebViewerRules, ZoomStepsClampWhereTheUnsetZoomCountsAsAHundred)
{
    // The unset zoom -1 is taken as 100 before the step is added, which gives 125 and not 24. The
    // others are clamped after the step: 990 + 25 = 1015 becomes 1000, and 20 - 25 = -5 becomes
    // 10.
    EXPECT_EQ(web_rules::SteppedZoom(-1, 25), 125);
    EXPECT_EQ(web_rules::SteppedZoom(990, 25), 1000);
    EXPECT_EQ(web_rules::SteppedZoom(20, -25), 10);
    EXPECT_EQ(web_rules::ZoomText(150), QStringLiteral("150%"));
}

TEST(WebViewerRules, HistoryListBlockEndsWithAnExtraZero)
{
    // Each entry brings its own closing zero and the list adds one more, so an empty list is a
    // single zero byte. The expected bytes below need their length of 6 given, because QByteArray
    // would otherwise stop at the first zero.
    EXPECT_EQ(web_rules::HistoryListBlock({}), QByteArray(1, '\0'));
    EXPECT_EQ(web_rules::HistoryListBlock({ QStringLiteral("a"), QStringLiteral("bc") }),
        QByteArray("a\0bc\0\0", 6));
}

TEST(WebViewerRules, CanShowByFileType)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        int answer;
    };
    const Case cases[] = { { "page.htm", 0 }, { "page.HTML", 0 }, { "page.xhtml", 0 }, { "p.svg", 0 },
        { "d.pdf", 0 }, { "p.png", 0 }, { "notes.txt", 2 }, { "letter.doc", 2 }, { "show.pps", 2 },
        { "noextension", 2 }, { "data.bin", 2 } };
    for (const Case &c : cases) {
        // Every file has the same content, so the differing answers can come only from the name,
        // whose extension counts in any case.
        const QString path = writeTestFile(dir, QString::fromUtf8(c.name), "x");
        EXPECT_EQ(web_rules::CanShowFileType(path), c.answer) << c.name;
    }
    // An address is accepted without an extension, while a local file without one is not. A
    // directory is refused as well.
    EXPECT_EQ(web_rules::CanShowFileType(QStringLiteral("http://127.0.0.1/page")), 0);
    EXPECT_EQ(web_rules::CanShowFileType(dir.path()), 2);
}

TEST(WebViewerRules, TextSizeByTypeAndExtension)
{
    EXPECT_TRUE(web_rules::TakesTextSize(QStringLiteral("text/html")));
    EXPECT_FALSE(web_rules::TakesTextSize(QStringLiteral("image/png")));
    // The extension is compared without regard to case, so "XLS" is recognised and refused.
    EXPECT_FALSE(web_rules::TextSizeByExtension(QStringLiteral("http://h/a.XLS")));
    EXPECT_TRUE(web_rules::TextSizeByExtension(QStringLiteral("http://h/a.pdf")));
}

} // namespace
