// The capture rules on the bridge's event data.

#include "view/recorder/core/RecordingCapture.h"
#include "tests/support/GTestQt.h"

#include <QJsonDocument>

namespace {

// Text that does not parse gives an empty object, so a slip in an event literal reaches the
// capture as an event without data.
QJsonObject obj(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Index, src, name and action must equal those in kFormFields. The capture takes a form's fields
// only when the form still looks as it did when it was hooked.
const char kForms[] = R"({"frame":"","forms":[{"index":0,"src":10,"name":"login","action":"/in"}]})";
// The text begins with the seven characters of "form": including the quotes and colon, and one
// test cuts them off with mid(7). The password value is empty on purpose of the first test, where
// the typed text must come from elsewhere.
const char kFormFields[] = R"("form":{"index":0,"src":10,"name":"login","action":"/in","fields":[
    {"c":1,"name":"user","type":"text","value":"ann","number":0,"src":12},
    {"c":2,"name":"pass","type":"password","value":"","number":0,"src":13}]})";

// Whatever is passed as extra lands right behind the kind's closing quote, so it must start with
// its own comma.
QJsonObject clickOn(const char *kind, const char *extra = "")
{
    return obj(QByteArray(R"({"frame":"","recorder":{"html":"<input type=\"submit\">","kind":")") + kind
        + "\"" + extra + "," + kFormFields + "}}");
}

class Capture : public ::testing::Test
{
protected:
    // Starting records the start page, which is why the lists checked below begin with Navigate
    // and a test's first own action is at index 1.
    Capture() { capture.start(QStringLiteral("http://h/start"), QStringLiteral("Start")); }
    QList<int> kinds() const
    {
        QList<int> out;
        for (const CRecordedAction &a : list.actions)
            out.append(a.kind);
        return out;
    }
    // Declared before the capture, because members are built in this order and the capture writes
    // its actions into this list.
    RecordedActionList list;
    CRecordingCapture capture { list };
};

} // namespace

TEST_F(Capture, ASubmitClickAndItsSubmitLeaveOneActionWithTheTypedPassword)
{
    capture.onPageEvent(QStringLiteral("load"), obj(kForms));
    // The event's index 13 is the src of the "pass" field in kFormFields. That link lets the
    // capture put the typed value into the form's fields later, although the form itself reports
    // an empty one.
    capture.onPageEvent(QStringLiteral("blur"),
        obj(R"({"frame":"","index":13,"tag":"input","type":"password","value":"typed secret"})"));
    capture.onPageEvent(QStringLiteral("click"), clickOn("button"));
    // The page's script cleared the field before it submitted.
    capture.onPageEvent(QStringLiteral("submit"),
        obj((QByteArray(R"({"frame":"","form":0,"details":)") + QByteArray(kFormFields).mid(7) + "}")
                .constData()));
    // The click has already made the action. The submit that follows it must not add a second one.
    ASSERT_EQ(kinds(), (QList<int> { action_kind::Navigate, action_kind::SubmitForm }));
    const CRecordedAction &a = list.actions[1];
    EXPECT_EQ(a.text, "<input type=\"submit\">");
    EXPECT_EQ(a.formIndex, "0");
    ASSERT_EQ(a.fields.size(), 2);
    EXPECT_EQ(a.fields[1].value, "typed secret");
    EXPECT_EQ(capture.navigationCounter(), kNavigationAfterAction);
}

TEST_F(Capture, EnterInAHookedFormIsASubmitWithoutText)
{
    // A frame reports its forms again on request, as "forms".
    capture.onPageEvent(QStringLiteral("forms"), obj(kForms));
    // Key code 13 is Enter. No element was clicked, so there is no markup to store and the
    // action's text stays empty.
    capture.onPageEvent(QStringLiteral("keydown"),
        obj((QByteArray(R"({"frame":"","keyCode":13,)") + kFormFields + "}").constData()));
    ASSERT_EQ(kinds(), (QList<int> { action_kind::Navigate, action_kind::SubmitForm }));
    EXPECT_TRUE(list.actions[1].text.isEmpty());
}

TEST_F(Capture, AFormThatWasNotHookedAsItIsGivesNoFields)
{
    // The script renamed the form after the page completed.
    capture.onPageEvent(QStringLiteral("load"),
        obj(R"({"frame":"","forms":[{"index":0,"src":10,"name":"old","action":"/in"}]})"));
    // The link is still worth recording, but without the fields of the form around it.
    capture.onPageEvent(
        QStringLiteral("click"), clickOn("anchor", R"(,"href":"http://h/next","linkText":"Next")"));
    // A submit without fields has nothing to replay, so this click leaves no action.
    capture.onPageEvent(QStringLiteral("click"), clickOn("button"));
    ASSERT_EQ(kinds(), (QList<int> { action_kind::Navigate, action_kind::FollowLink }));
    EXPECT_TRUE(list.actions[1].fields.isEmpty());
    EXPECT_EQ(list.actions[1].linkText, "Next");
    EXPECT_EQ(list.actions[1].linkTextKind, link_text_kind::OuterText);
}

TEST_F(Capture, AnImageInALinkIsFollowedByItsSource)
{
    // The image flag decides how linkText is understood: here it is the picture's address, and it
    // is stored with the kind ImageSource.
    capture.onPageEvent(QStringLiteral("click"),
        obj(R"({"frame":"","recorder":{"html":"<img src=a.png>","kind":"inanchor","href":"http://h/go",
            "image":true,"linkText":"http://h/a.png"}})"));
    ASSERT_EQ(list.actions.size(), 2);
    EXPECT_EQ(list.actions[1].kind, action_kind::FollowLink);
    EXPECT_EQ(list.actions[1].linkTextKind, link_text_kind::ImageSource);
    EXPECT_EQ(list.actions[1].linkText, "http://h/a.png");
}

TEST_F(Capture, CompletedPagesAfterAnActionWaitAndOthersNavigate)
{
    // Typing a new address first: it replaces the start page.
    capture.onBeforeNavigate(std::nullopt);
    capture.onPageComplete(QStringLiteral("http://h/typed"), QStringLiteral("Typed"));
    ASSERT_EQ(list.actions.size(), 1);
    EXPECT_EQ(list.actions[0].text, "http://h/typed");
    // A link into a page of two frames: the first completion passes.
    capture.onPageEvent(QStringLiteral("click"),
        obj(R"({"frame":"","recorder":{"html":"<a>","kind":"anchor","href":"http://h/frames","linkText":"F"}})"));
    // Three completions follow one click. The first belongs to the link itself, and the other two
    // become the two WaitDocument entries.
    for (int i = 0; i < 3; ++i)
        capture.onPageComplete(QStringLiteral("http://h/frames"), QStringLiteral("Frames"));
    // The completion after this becomes a HistoryStep, not a Navigate, even though it brings back
    // an address seen before.
    capture.onBeforeNavigate(-1);
    capture.onPageComplete(QStringLiteral("http://h/typed"), QStringLiteral("Typed"));
    // Turns the navigation that comes next into an OpenWindow.
    capture.onNewWindow();
    capture.onBeforeNavigate(std::nullopt);
    capture.onPageComplete(QStringLiteral("http://h/popup"), QStringLiteral("Popup"));
    EXPECT_EQ(kinds(),
        (QList<int> { action_kind::Navigate, action_kind::FollowLink, action_kind::WaitDocument,
            action_kind::WaitDocument, action_kind::HistoryStep, action_kind::OpenWindow }));
    // A history step keeps its distance as text in framePath.
    EXPECT_EQ(list.actions[4].framePath, "-1");
    EXPECT_EQ(capture.lastPageTitle(), QStringLiteral("Popup"));
}

TEST_F(Capture, AClickOnTheStartPageKeepsIt)
{
    // The click uses the start page. From then on a typed address can no longer replace it and has
    // to be added behind.
    capture.onPageEvent(QStringLiteral("click"),
        obj(R"({"frame":"","recorder":{"html":"<a>","kind":"anchor","href":"http://h/next","linkText":"N"}})"));
    // This completion belongs to the click and adds nothing, so the typed page is the third
    // action.
    capture.onPageComplete(QStringLiteral("http://h/next"), QStringLiteral("Next"));
    capture.onBeforeNavigate(std::nullopt);
    capture.onPageComplete(QStringLiteral("http://h/typed"), QStringLiteral("Typed"));
    EXPECT_EQ(
        kinds(), (QList<int> { action_kind::Navigate, action_kind::FollowLink, action_kind::Navigate }));
    EXPECT_EQ(list.actions[0].text, "http://h/start");
}
