// The playback's decisions on the bridge's answers: form filling, the link
// chosen, the site check.

#include "view/recorder/core/PlaybackRules.h"
#include "tests/support/GTestQt.h"

#include <QJsonDocument>

using namespace playback_rules;

namespace {

// A literal that does not parse gives a null document and so an empty array. A typo in a test's
// text therefore shows up as an empty plan or as no link found, not as a parse error.
QJsonArray json(const char *text)
{
    return QJsonDocument::fromJson(text).array();
}

// Builds a recorded link whose text member holds the address. With the default kind of 0 no link
// text is given, so the choice rests on the address alone, as in the last two link cases.
CRecordedAction linkAction(const QByteArray &url, int kind = 0, const QByteArray &text = {})
{
    CRecordedAction a;
    a.kind = action_kind::FollowLink;
    a.text = url;
    a.linkTextKind = kind;
    a.linkText = text;
    return a;
}

} // namespace

TEST(PlaybackFill, RadiosOfOneGroupTakeTheirStatesInDocumentOrder)
{
    // The last number of a field is its state. The two radios share a name, so the plan hands
    // their states out in order: 0 unchecks element 4 and 1 checks element 5. "gone" has no
    // element and drops out of the plan, and the element "User" gets nothing because names are
    // matched with their case.
    const QList<CRecordedField> fields = {
        { 0, 0, "r", "radio", "", 0 },
        { 0, 1, "r", "radio", "", 1 },
        { 0, 2, "user", "text", "ann", 0 },
        { 0, 9, "gone", "text", "x", 0 },
    };
    const QJsonArray elements = json(R"([{"c":4,"kind":"option","name":"r","type":"radio"},
        {"c":5,"kind":"option","name":"r","type":"radio"},
        {"c":6,"kind":"text","name":"user","type":"text"},
        {"c":7,"kind":"text","name":"User","type":"text"}])");
    EXPECT_EQ(QJsonDocument(planFill(fields, elements)).toJson(QJsonDocument::Compact),
        R"([{"c":4,"checked":false},{"c":5,"checked":true},{"c":6,"value":"ann"}])");
}

TEST(PlaybackFill, AListTakesOnlyTheOptionsRecorded)
{
    // For a multiple list the last number counts the nameless records that follow it: 3 here, with
    // states 1, 0 and 1. They become true, false, true, and the element's remaining two options
    // stay out of the plan. For a single list the last number is the selected index itself.
    const QList<CRecordedField> fields = {
        { 0, 0, "m", "select-multiple", "", 3 },
        { 0, 0, "", "", "", 1 },
        { 0, 0, "", "", "", 0 },
        { 0, 0, "", "", "", 1 },
        { 0, 1, "s", "select-one", "", 2 },
    };
    const QJsonArray elements
        = json(R"([{"c":1,"kind":"multiple","name":"m","type":"select-multiple","options":5},
        {"c":8,"kind":"select","name":"s","type":"select-one","options":4}])");
    EXPECT_EQ(QJsonDocument(planFill(fields, elements)).toJson(QJsonDocument::Compact),
        R"([{"c":1,"selected":[true,false,true]},{"c":8,"selectedIndex":2}])");
}

TEST(PlaybackLinks, TheBestLinkIsChosenByPathAndText)
{
    // Links 3 and 5 share an address and differ in text. Link 2 has exactly the text "Sign in" but
    // another path, so an exact text must not outweigh the path.
    const QJsonArray links = json(R"([
        {"path":"","i":3,"kind":"a","href":"http://h:1/a/login","text":"Sign out","child":"","img":""},
        {"path":"","i":5,"kind":"a","href":"http://h:1/a/login","text":"Sign in now","child":"","img":""},
        {"path":"0;","i":2,"kind":"a","href":"http://h:1/a/logout","text":"Sign in","child":"","img":""},
        {"path":"","i":7,"kind":"area","href":"http://other:1/b/x","text":"","child":"","img":""},
        {"path":"","i":8,"kind":"a","href":"http://other:1/b/xy","text":"","child":"","img":""},
        {"path":"","i":9,"kind":"a","href":"http://h:1/img","text":"","child":"","img":"http://h:1/logo.png"}])");
    // In the first case "Sign in" shares seven leading characters with "Sign in now" and five with
    // "Sign out", so link 5 wins. "Zzz" shares none, and then a matching path is not enough.
    const struct
    {
        const char *what;
        CRecordedAction action;
        int index; // -1: none
    } cases[] = {
        { "outer text among the best paths", linkAction("http://h:1/a/login", 1, "Sign in"), 5 },
        { "no common first character wins nothing", linkAction("http://h:1/a/login", 1, "Zzz"), -1 },
        { "an image's source", linkAction("http://h:1/img", 3, "http://h:1/logo.png"), 9 },
        { "without text: the equal path on another host", linkAction("http://h:1/b/x"), 7 },
        { "a path one character longer never matches", linkAction("http://h:1/b/xyz"), -1 },
    };
    for (const auto &c : cases) {
        // An empty choice is mapped to -1, so that finding no link can be compared like an index.
        const auto choice = chooseLink(c.action, links);
        EXPECT_EQ(choice ? choice->index : -1, c.index) << c.what;
    }
}

TEST(PlaybackSite, ValuesGoOnlyToTheSiteTheyWereRecordedOn)
{
    // Scheme, host and port must agree, while the path does not count. Port 80 is the default of
    // http and host names ignore case, so EXAMPLE.org:80 equals example.org. A page such as
    // about:blank has no host to match.
    const struct
    {
        const char *page, *recorded;
        bool same;
    } cases[] = {
        { "http://127.0.0.1:8000/login", "http://127.0.0.1:8000/", true },
        { "http://127.0.0.1:8001/login", "http://127.0.0.1:8000/", false },
        { "https://bank.example/x", "http://bank.example/x", false },
        { "http://EXAMPLE.org:80/a", "http://example.org/b", true },
        { "http://evil.example/", "http://bank.example/", false },
        { "about:blank", "http://bank.example/", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sameSite(QUrl(QString::fromLatin1(c.page)), QUrl(QString::fromLatin1(c.recorded))), c.same)
            << c.page << " " << c.recorded;
    QList<CRecordedAction> actions(3);
    actions[0].kind = action_kind::Navigate;
    actions[0].text = "http://a/";
    actions[1] = linkAction("http://b/");
    actions[2].kind = action_kind::SubmitForm;
    actions[2].text = "<input>";
    // The search runs backwards and starts before the given index: 2 finds the link, 1 finds the
    // navigation and 0 has nothing before it.
    EXPECT_EQ(lastAddressBefore(actions, 2), "http://b/");
    EXPECT_EQ(lastAddressBefore(actions, 1), "http://a/");
    EXPECT_TRUE(lastAddressBefore(actions, 0).isEmpty());
}
