#include "view/recorder/core/RecorderPages.h"

namespace {

const char kStyle[] = R"(<style>
body { background: #0a2a6b; font-family: sans-serif; margin: 0; }
.box { background: #fff; width: 360px; margin: 60px auto; border: 2px solid #6b8fd6; }
.title { background: #244f9e; color: #fff; font-weight: bold; padding: 4px 8px; }
.text { padding: 12px 16px; color: #000; text-align: center; }
.big { font-size: 16px; font-weight: bold; margin-bottom: 8px; }
#bar { width: 200px; height: 20px; border: 1px solid #244f9e; margin: 8px auto; text-align: left; }
#fill { width: 0; height: 20px; background: #244f9e; }
</style>)";

QString messagePage(const char *title, const char *big, const QString &lines)
{
    return QStringLiteral(
        "<html><head><title>%1</title>%2</head><body><div class=\"box\"><div class=\"title\">%1</div>"
        "<div class=\"text\"><div class=\"big\">%3</div>%4</div></div></body></html>")
        .arg(QString::fromLatin1(title), QString::fromLatin1(kStyle), QString::fromLatin1(big), lines);
}

} // namespace

QString recorderPageHtml(int id)
{
    switch (id) {
    case recorder_page::Playback:
        return QStringLiteral(
            "<html><head><title>Message</title>%1</head><body><div class=\"box\"><div "
            "class=\"title\">Message</div>"
            "<div class=\"text\"><div id=\"clock\"></div><div class=\"big\">Playback in Progress!</div>"
            "<div>Please Wait...</div><div id=\"bar\"><div id=\"fill\"></div></div>"
            "<form name=\"recorder_playback\" action=\"about:blank\">"
            "<input type=\"hidden\" name=\"position\" value=\"0\"><input type=\"hidden\" name=\"range\" "
            "value=\"100\">"
            "<input type=\"submit\" value=\"Stop Playback\"></form></div></div><script>"
            "function two(n){return (n<10?'0':'')+n;}"
            "function tick(){var d=new Date(),h=d.getHours(),p=h<12?'AM':'PM';h=h%12||12;"
            "document.getElementById('clock').textContent=h+':'+two(d.getMinutes())+':'+two(d.getSeconds())+'"
            " '+p;}"
            "function bar(){var "
            "f=document.forms[0],r=parseInt(f.range.value,10)||1,p=parseInt(f.position.value,10)||0;"
            "document.getElementById('fill').style.width=Math.min(200,Math.round(p*200/r))+'px';}"
            "tick();setInterval(tick,1000);setInterval(bar,50);</script></body></html>")
            .arg(QString::fromLatin1(kStyle));
    case recorder_page::PasswordError:
        return messagePage("Warning", "Playback Halted!",
            QStringLiteral(
                "<div>User has cancelled password entry or</div><div>entered an incorrect password.</div>"));
    case recorder_page::Finished:
        return messagePage("Message", "Playback is finished!",
            QStringLiteral("<div>Please select your opened browser window.</div>"));
    case recorder_page::Cancelled:
        return messagePage("Warning", "Playback Halted!",
            QStringLiteral("<div>User has cancelled current operation.</div>"));
    default:
        return {};
    }
}

int recorderPageForAddress(const QString &address)
{
    if (address == QLatin1String(kAboutPlayback))
        return recorder_page::Playback;
    if (address == QLatin1String(kAboutPasswordError))
        return recorder_page::PasswordError;
    if (address == QLatin1String(kAboutFinish))
        return recorder_page::Finished;
    if (address == QLatin1String(kAboutCancelled))
        return recorder_page::Cancelled;
    return 0;
}

bool isRecorderPseudoAddress(const QString &address)
{
    const int page = recorderPageForAddress(address);
    return page != 0 && page != recorder_page::Playback;
}
