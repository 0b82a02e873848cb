// The desktop's client of the links library's root interface, against a
// stand-in root: attaching, what each call passes, how results fold, and the
// section paths it recognises and formats.

#include "tests/support/GTestQt.h"

#include "desktop/linkclient/LinkLibClient.h"
#include "desktop/objects/ZRO_BaseObject.h"
#include "interfaces/ILinkRoot.h"

#include <cstdlib>
#include <cstring>

namespace {

// Writes down every call as "Operation(arg,arg,...)"; answers `result`.
class FakeLinkRoot : public ILinkRoot
{
public:
    // Clears the result before comparing, so a refused interface leaves null behind. A granted one
    // costs a reference, which the attach tests count.
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        if (!out)
            return pf::E_INVALIDARG;
        *out = nullptr;
        if (iid == pf::IID_IUnknown || iid == IID_ILinkRoot) {
            *out = static_cast<ILinkRoot *>(this);
            AddRef();
            return pf::S_OK;
        }
        return pf::E_NOINTERFACE;
    }
    pf::u32 AddRef() override { return ++refs; }
    pf::u32 Release() override { return --refs; }

    pf::HResult ClassifyAddress(const char *address) override
    {
        log("ClassifyAddress", { address });
        return result;
    }
    pf::HResult GetAddressTitle(const char *address, char *buffer, pf::i32 size) override
    {
        log("GetAddressTitle", { address, QByteArray::number(size) });
        // strncpy fills the rest of the range with zeros, so the 11 characters end properly in the
        // client's 2048 bytes.
        if (pf::succeeded(result))
            std::strncpy(buffer, "Feed - News", size_t(size - 1));
        return result;
    }
    pf::HResult CreateSectionFeed(const char *category, pf::i32 kind, const char *section,
        const char *address, const char *title) override
    {
        // The arguments are logged in the interface's order, which differs between calls: here the
        // kind comes before the section, in UpdateSectionFeed after it.
        log("CreateSectionFeed", { category, QByteArray::number(kind), section, address, title });
        return result;
    }
    pf::HResult UpdateSectionFeed(const char *category, const char *section, pf::i32 kind,
        const char *address, const char *title) override
    {
        log("UpdateSectionFeed", { category, section, QByteArray::number(kind), address, title });
        return result;
    }
    pf::HResult RemoveSectionFeed(const char *category, const char *section) override
    {
        log("RemoveSectionFeed", { category, section });
        return result;
    }
    pf::HResult RemoveFeedCategory(const char *) override { return pf::E_NOTIMPL; }
    pf::HResult RenameFeedCategory(const char *, const char *) override { return pf::E_NOTIMPL; }
    pf::HResult GetSectionChannelXml(const char *, const char *, char **) override { return pf::E_NOTIMPL; }
    pf::HResult SetSectionChannel(const char *, const char *, const char *) override { return pf::E_NOTIMPL; }
    pf::HResult GetSectionFeedSchedule(const char *, const char *, FeedSchedule *) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult SetSectionFeedSchedule(const char *, const char *, const FeedSchedule *) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult ShowSectionFeedProperties(QWidget *owner, const char *category, const char *section) override
    {
        log("ShowSectionFeedProperties", { owner ? "owner" : "null", category, section });
        return result;
    }
    // address goes both ways: it brings the text to start from and takes back a new one. The old
    // text is logged but not freed, and the new one comes from malloc, so the caller frees it.
    pf::HResult EditNewsQuery(QWidget *, const char *category, const char *section, char **address) override
    {
        log("EditNewsQuery",
            { category, section ? QByteArray(section) : QByteArray("null"),
                address && *address ? QByteArray(*address) : QByteArray("none") });
        // Happens before the result is looked at, so a failing wizard leaves the caller with null
        // and nothing to free.
        if (address)
            *address = nullptr;
        if (pf::failed(result))
            return result;
        *address = static_cast<char *>(std::malloc(8));
        // Seven bytes are the six characters and their ending zero.
        std::memcpy(*address, "q=news", 7);
        return result;
    }
    pf::HResult GetSectionFeedIdList(const char *category, const char *section, pf::u8 **idList) override
    {
        log("GetSectionFeedIdList", { category, section });
        *idList = nullptr;
        // The list is allocated only on success, and the caller gives it back with free.
        if (pf::succeeded(result))
            *idList = static_cast<pf::u8 *>(std::calloc(2, 1));
        return result;
    }
    pf::HResult GetSectionFeedFolder(
        const char *category, const char *section, pf::IUnknown **folder) override
    {
        log("GetSectionFeedFolder", { category, section });
        *folder = nullptr;
        // Counts like any object handed out through an interface, so a client that forgets to
        // release the folder shows up as a reference too many.
        if (pf::succeeded(result)) {
            AddRef(); // the folder stands in for a separate object: its count is ours
            *folder = this;
        }
        return result;
    }
    pf::HResult RetitleSectionFeed(const char *, const char *, const char *) override
    {
        return pf::E_NOTIMPL;
    }
    pf::HResult MailSectionHeadlines(QWidget *, const char *, const char *) override { return pf::E_NOTIMPL; }
    pf::HResult CopySectionHeadlines(const char *category, const char *source, const char *target) override
    {
        log("CopySectionHeadlines", { category, source, target });
        return result;
    }

    // Builds the line that tests compare, such as "RemoveSectionFeed(VD_Sections,...)". The bytes
    // are read as UTF-8, so a title like "Zoë" matches only if the client sent it in that
    // encoding.
    void log(const char *op, std::initializer_list<QByteArray> args)
    {
        QByteArray line = op;
        line += '(';
        bool first = true;
        for (const QByteArray &a : args) {
            if (!first)
                line += ',';
            line += a;
            first = false;
        }
        line += ')';
        calls << QString::fromUtf8(line);
    }

    // The initial 1 stands for the test itself, so 2 means that the client holds one reference.
    // Release never deletes, which lets the object live on the stack.
    pf::u32 refs = 1;
    pf::HResult result = pf::S_OK;
    QStringList calls;
};

// A folder object that answers ILinkRoot through its root, or does not.
class FakeFolder : public pf::IUnknown
{
public:
    explicit FakeFolder(FakeLinkRoot *root)
        : m_root(root)
    {
    }
    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override
    {
        // Counted even when the answer is no. The reference for a granted interface is taken on
        // the root, not on the folder.
        ++queries;
        *out = nullptr;
        if (m_root && iid == IID_ILinkRoot)
            return m_root->QueryInterface(iid, out);
        return pf::E_NOINTERFACE;
    }
    // The test owns the folder, so its references are not counted.
    pf::u32 AddRef() override { return 1; }
    pf::u32 Release() override { return 1; }
    int queries = 0;

private:
    FakeLinkRoot *m_root;
};

// The text below is this identifier as four 32-bit numbers in hex, each read low byte first from
// memory. So 0xBE9D and 0x11D6 become 11D6BE9D, and the bytes B6 EF 00 80 become 8000EFB6.
const CGuid kSection(pf::Guid { 0x48A31AC2, 0xBE9D, 0x11D6, 0xB6, 0xEF, 0x00, 0x80, 0xC6, 0xFF, 0x39, 0x28 });
const QString kSectionText = QStringLiteral("48A31AC211D6BE9D8000EFB62839FFC6");

class LinkLibClientCalls : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(client.Attach(&folder)); }

    // Declared ahead of client, so that it is still there when the client is destroyed and gives
    // its reference back.
    FakeLinkRoot root;
    FakeFolder folder { &root };
    CLinkLibClient client;
};

TEST(LinkLibClientAttach, AsksOnceAndHoldsOneReferenceUntilRelease)
{
    FakeLinkRoot root;
    FakeFolder folder(&root);
    {
        CLinkLibClient client;
        EXPECT_TRUE(client.Attach(&folder));
        // The second call succeeds without asking the folder again, which the single query shows.
        EXPECT_TRUE(client.Attach(&folder));
        EXPECT_EQ(folder.queries, 1);
        EXPECT_EQ(root.refs, 2u);
        client.Release();
        EXPECT_EQ(root.refs, 1u);
        EXPECT_FALSE(client.IsAttached());
        // Attached once more so that the destructor has a reference to return; otherwise the final
        // count would prove nothing.
        EXPECT_TRUE(client.Attach(&folder));
    }
    EXPECT_EQ(root.refs, 1u) << "the destructor gives the reference back";
}

TEST(LinkLibClientAttach, FolderWithoutTheInterfaceLeavesItUnattached)
{
    FakeFolder folder(nullptr);
    CLinkLibClient client;
    // An attach that fails leaves the client usable but unattached, and a null folder is refused
    // in the same way.
    EXPECT_FALSE(client.Attach(&folder));
    EXPECT_FALSE(client.Attach(nullptr));
    EXPECT_FALSE(client.IsAttached());
}

TEST(LinkLibClientAttach, EveryCallBeforeAttach_AnswersItsNotAttachedValue)
{
    CLinkLibClient client;
    QString title = QStringLiteral("kept");
    char *text = nullptr;
    pf::u8 *list = nullptr;
    // Most calls answer -1, which keeps "not attached" apart from the -2 of a failed call. The
    // link type is 0 and the existence check false instead, and the title passed in is left as it
    // was.
    EXPECT_EQ(client.CheckLinkType(QStringLiteral("http://a")), 0);
    EXPECT_EQ(client.GetFeedTitle(QStringLiteral("http://a"), title), -1);
    EXPECT_EQ(title, QStringLiteral("kept"));
    EXPECT_EQ(client.CreateSectionFeed(1, kSection, QStringLiteral("a"), QStringLiteral("t")), -1);
    EXPECT_EQ(client.ChangeSectionFeed(kSection, 1, QStringLiteral("a"), QStringLiteral("t")), -1);
    EXPECT_EQ(client.DeleteSectionFeed(kSection), -1);
    EXPECT_EQ(client.ShowSectionFeedProperties(nullptr, kSection), -1);
    EXPECT_EQ(client.RunSectionFeedWizard(nullptr, &kSection, &text), -1);
    EXPECT_EQ(client.GetSectionFeedPidl(kSection, &list), -1);
    EXPECT_FALSE(client.SectionFeedExists(kSection));
    EXPECT_EQ(client.CopySectionFeed(kSection, CGuid()), -1);
}

// Each call passes the category and the section's 32-digit text where the
// interface wants them; failures fold to -2.
struct CallCase
{
    const char *name;
    // Wraps one client call, so the same checks can run over operations with different arguments.
    std::function<int(CLinkLibClient &)> call;
    QString expectedCall;
};

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LinkLibClientCall : public LinkLibClientCalls, public ::testing::WithParamInterface<CallCase>
{
};

TEST_P(LinkLibClientCall, PassesCategoryAndIdentifierAndFoldsTheResult)
{
    const CallCase &c = GetParam();
    QString expected = c.expectedCall;
    // $S keeps the table short and stands for the section's 32 digits.
    expected.replace(QLatin1String("$S"), kSectionText);
    EXPECT_EQ(c.call(client), 0);
    // Compared before the further calls, because the log keeps growing. Equality with a list of
    // one also shows that nothing else was called.
    EXPECT_EQ(root.calls, QStringList { expected });
    root.result = pf::E_FAIL;
    EXPECT_EQ(c.call(client), -2);
    root.result = pf::E_INVALIDARG;
    EXPECT_EQ(c.call(client), -2);
    // S_FALSE is a positive code, so it counts as success and folds to 0.
    root.result = pf::S_FALSE;
    EXPECT_EQ(c.call(client), 0) << "only negative results are failures";
}

// Its four groups are 1, 2, 3 and 10. The copy row needs it to differ from kSection, so that a
// swap of source and target would show.
const CGuid kTarget(CGuid::ParseKey(QStringLiteral("0000000100000002000000030000000A")).value());

// The rows pin down how the client's arguments are rearranged. CreateSectionFeed takes the kind
// and then the section, and the interface gets the category, the kind, then the section.
// VD_Sections comes from the client itself, not from the caller.
INSTANTIATE_TEST_SUITE_P(Operations, LinkLibClientCall,
    ::testing::Values(CallCase { "create",
                          [](CLinkLibClient &c) {
                              return c.CreateSectionFeed(
                                  2, kSection, QStringLiteral("http://x/rss"), QStringLiteral("Zoë"));
                          },
                          QStringLiteral("CreateSectionFeed(VD_Sections,2,$S,http://x/rss,Zoë)") },
        CallCase { "change",
            [](CLinkLibClient &c) {
                return c.ChangeSectionFeed(kSection, 3, QStringLiteral("q"), QStringLiteral("T"));
            },
            QStringLiteral("UpdateSectionFeed(VD_Sections,$S,3,q,T)") },
        CallCase { "delete", [](CLinkLibClient &c) { return c.DeleteSectionFeed(kSection); },
            QStringLiteral("RemoveSectionFeed(VD_Sections,$S)") },
        CallCase { "properties",
            [](CLinkLibClient &c) { return c.ShowSectionFeedProperties(nullptr, kSection); },
            QStringLiteral("ShowSectionFeedProperties(null,VD_Sections,$S)") },
        CallCase { "copy", [](CLinkLibClient &c) { return c.CopySectionFeed(kSection, kTarget); },
            QStringLiteral("CopySectionHeadlines(VD_Sections,$S,0000000100000002000000030000000A)") },
        CallCase { "pidl",
            [](CLinkLibClient &c) {
                // Starts as null because the body also runs with failing results, and free accepts
                // null.
                pf::u8 *list = nullptr;
                const int r = c.GetSectionFeedPidl(kSection, &list);
                std::free(list);
                return r;
            },
            QStringLiteral("GetSectionFeedIdList(VD_Sections,$S)") }),
    [](const auto &info) { return std::string(info.param.name); });

// Here the result is not folded: -19 comes back as -19 and not as -2, and the positive answers
// keep their values.
TEST_F(LinkLibClientCalls, CheckLinkType_PassesTheAnswerUnchanged)
{
    for (pf::HResult answer :
        { pf::HResult(1), pf::HResult(2), pf::HResult(3), pf::HResult(0), pf::HResult(-19) }) {
        root.result = answer;
        EXPECT_EQ(client.CheckLinkType(QStringLiteral("http://x")), int(answer));
    }
    EXPECT_EQ(root.calls.first(), QStringLiteral("ClassifyAddress(http://x)"));
}

TEST_F(LinkLibClientCalls, GetFeedTitle_HandsA2048ByteBufferAndReturnsTheText)
{
    QString title;
    EXPECT_EQ(client.GetFeedTitle(QStringLiteral("http://x"), title), 0);
    EXPECT_EQ(title, QStringLiteral("Feed - News"));
    EXPECT_EQ(root.calls, QStringList { "GetAddressTitle(http://x,2048)" });
    // A failure keeps its own number here too, and it empties the title that the successful call
    // had filled in.
    root.result = pf::HResult(-7);
    EXPECT_EQ(client.GetFeedTitle(QStringLiteral("http://x"), title), -7) << "the library's own code";
    EXPECT_EQ(title, QString());
}

TEST_F(LinkLibClientCalls, RunSectionFeedWizard_WithAndWithoutASection)
{
    char *text = nullptr;
    EXPECT_EQ(client.RunSectionFeedWizard(nullptr, &kSection, &text), 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "q=news");
    std::free(text);

    // An array on the stack, so nothing may free the text passed in. After the call the pointer
    // leads to new memory, which the test does free.
    char start[] = "q=old";
    text = start;
    EXPECT_EQ(client.RunSectionFeedWizard(nullptr, nullptr, &text), 0);
    std::free(text);
    EXPECT_EQ(root.calls.last(), QStringLiteral("EditNewsQuery(VD_Sections,null,q=old)"))
        << "no identifier text: the wizard starts from the text";

    root.result = pf::E_FAIL;
    text = nullptr;
    // The section is named again, but the failure must fold to -2 and leave the pointer null.
    EXPECT_EQ(client.RunSectionFeedWizard(nullptr, &kSection, &text), -2);
    EXPECT_EQ(text, nullptr);
}

TEST_F(LinkLibClientCalls, SectionFeedExists_ReleasesTheFolderAtOnce)
{
    EXPECT_TRUE(client.SectionFeedExists(kSection));
    // The folder call raises the count to 3 for a moment. Back at 2, the client has released the
    // folder before answering.
    EXPECT_EQ(root.refs, 2u) << "only the client's own reference remains";
    root.result = pf::E_FAIL;
    EXPECT_FALSE(client.SectionFeedExists(kSection));
    EXPECT_EQ(root.calls.first(), QStringLiteral("GetSectionFeedFolder(VD_Sections,%1)").arg(kSectionText));
}

// ---- section paths

class Named : public CZRO_BaseObject
{
public:
    // The parent goes to the base object, and the constructors below keep no pointer of their own
    // to what they create.
    Named(CZRO_BaseObject *parent, const QString &name, const QString &caption = {})
        : CZRO_BaseObject(parent)
    {
        m_name = name;
        m_caption = caption;
    }
};

// cabinets > "Work" > "Mail" > sections "Inbox" (caption "In") and "Sent".
class Directory : public ISectionDirectory
{
public:
    // The order of creation sets the positions: "Inbox" is section 0 and "Sent" is section 1 of
    // the only drawer.
    Directory()
    {
        auto *work = new Named(&cabinets, QStringLiteral("Work"));
        auto *mail = new Named(work, QStringLiteral("Mail"));
        new Named(mail, QStringLiteral("Inbox"), QStringLiteral("In"));
        new Named(mail, QStringLiteral("Sent"));
    }
    // The nodes were made with new and hang below cabinets, so they are deleted from there;
    // cabinets itself is a plain member.
    ~Directory() { cabinets.DeleteAllChildren(); }

    const CZRO_BaseObject *SectionCabinets() const override { return &cabinets; }
    // Returns the section's position in its drawer and sets the other two by reference. An unknown
    // section gives -1 and leaves both untouched. Tests change place to move the known section
    // about, even to positions the tree does not have.
    int FindSectionPlace(const CGuid &section, int &cabinetIndex, int &drawerIndex) const override
    {
        ++searches;
        if (!(section == kSection))
            return -1;
        cabinetIndex = place[0];
        drawerIndex = place[1];
        return place[2];
    }

    CZRO_BaseObject cabinets { nullptr };
    int place[3] = { 0, 0, 0 };
    mutable int searches = 0;
};

struct PathCase
{
    const char *name;
    QString path;
    bool isSection;
};

class SectionPath : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(SectionPath, OnlyAKnownSectionsIdentifierIsASectionPath)
{
    const PathCase &c = GetParam();
    Directory sections;
    CLinkLibClient client;
    client.SetSectionDirectory(&sections);
    EXPECT_EQ(client.IsSectionPath(c.path), c.isSection);
    // Both calls must agree: a path gets a formatted text exactly when it counts as a section
    // path.
    EXPECT_EQ(client.FormatSectionPath(c.path, 53182).isEmpty(), !c.isSection);
}

// What follows the last slash or backslash must be exactly 32 hex digits, in either case, and name
// a section the directory knows. The "unknownSection" row is well formed and fails only on that
// last point.
INSTANTIATE_TEST_SUITE_P(Paths, SectionPath,
    ::testing::Values(PathCase { "known", QStringLiteral("/feeds/") + kSectionText, true },
        PathCase { "bare", kSectionText, true },
        PathCase { "backslashes", QStringLiteral("C:\\x\\") + kSectionText, true },
        PathCase { "lowerCaseDigits", QStringLiteral("/f/") + kSectionText.toLower(), true },
        PathCase { "digits31", QStringLiteral("/f/") + kSectionText.left(31), false },
        PathCase { "digits33", QStringLiteral("/f/") + kSectionText + QLatin1Char('0'), false },
        PathCase { "notHex", QStringLiteral("/f/") + kSectionText.left(31) + QLatin1Char('X'), false },
        PathCase { "unknownSection", QStringLiteral("/f/0000000100000002000000030000000A"), false },
        PathCase { "identifierNotLast", QStringLiteral("/") + kSectionText + QStringLiteral("/x"), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SectionPathFormat, NamesCabinetDrawerAndSectionByDisplayName)
{
    Directory sections;
    CLinkLibClient client;
    client.SetSectionDirectory(&sections);
    // "Inbox" has the caption "In", which is shown in place of the name. "Sent" has no caption, so
    // its name is used.
    EXPECT_EQ(client.FormatSectionPath(kSectionText, 53182), QStringLiteral("Section: Work/Mail/In"));
    sections.place[2] = 1;
    EXPECT_EQ(client.FormatSectionPath(kSectionText, 53182), QStringLiteral("Section: Work/Mail/Sent"));
}

TEST(SectionPathFormat, PositionsOutsideTheTreeGiveNothing)
{
    Directory sections;
    CLinkLibClient client;
    client.SetSectionDirectory(&sections);
    // Each row spoils one position: the tree has one cabinet, one drawer and two sections, so 1, 1
    // and 2 are the first values past the end, and -1 lies before the start. The directory still
    // reports the section as found, so the client has to check the positions itself.
    for (auto place :
        { std::array { 1, 0, 0 }, std::array { 0, 1, 0 }, std::array { 0, 0, 2 }, std::array { -1, 0, 0 } }) {
        std::copy(place.begin(), place.end(), sections.place);
        EXPECT_EQ(client.FormatSectionPath(kSectionText, 53182), QString());
    }
}

// Even a well-formed identifier is refused, because no directory was set that could know it.
TEST(SectionPathFormat, WithoutADirectoryNothingIsASection)
{
    CLinkLibClient client;
    EXPECT_FALSE(client.IsSectionPath(kSectionText));
    EXPECT_EQ(client.FormatSectionPath(kSectionText, 53182), QString());
}

} // namespace
