// The document viewer as a host uses it: office documents made by the
// converter itself (.odt, .doc, .xls, .ppt) are converted on the side and
// shown with their first page's text in the PDF; both zoom modes lay the
// pages out by the viewer's formula; command 30 hands the file to the
// desktop's open verb; without a converter on PATH nothing is taken; a
// stuck converter is stopped by Cancel and by its time limit, with
// everything it started.

#include "FakeViewers.h"
#include "PreviewerHost.h"
#include "platform/shell/gui/Execute.h"
#include "platform/ui/menu/Menu.h"
#include "tests/support/WaitFor.h"
#include "view/previewer/Previewer.h"
#include "view/previewer/PviewCntrItem.h"
#include "view/previewer/Viewers.h"
#include "view/previewer/ui/OleDocScrollView.h"
#include "view/previewer/ui/PreviewerWindows.h"
#include "view/previewer/ui/ViewerFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace vrtest;

namespace {

// Two minutes, used both for each fixture conversion and for each wait until a real document is
// converted.
constexpr int kConvertMs = 120000;

// The options stop after page 1 and send the text to standard output. If the program is missing or
// fails, the result is empty, so a caller's search for a word fails instead of passing by
// accident.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-") });
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Keeps PATH as the test sets it and puts it back.
class PathScope
{
public:
    // The initializer list runs before the body, so the old value is saved before it is
    // overwritten. The change holds for the whole process, including programs started while the
    // object lives.
    explicit PathScope(const QByteArray &path)
        : m_old(qgetenv("PATH"))
    {
        qputenv("PATH", path);
    }
    // Restoring in the destructor also covers a test that returns early from a failed ASSERT.
    ~PathScope() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

class DocumentViewer : public PreviewerHost
{
protected:
    DocumentViewer()
        : PreviewerHost(viewer_type::OleDocument)
    {
    }
    // Runs once before the first test of the suite, since four converter runs per test would be
    // slow. The results are shared through the static pointer, so tests should treat these files
    // as read-only.
    static void SetUpTestSuite()
    {
        fixtures = new QTemporaryDir;
        const QString d = fixtures->path();
        // The converter writes the fixtures: text to .odt and .doc, a table to
        // .xls, a one-slide flat presentation to .ppt.
        writeFile(d + QStringLiteral("/letter.txt"), "Dear reader of the letter\n");
        writeFile(d + QStringLiteral("/table.csv"), "Fruit,Count\nQuince,42\n");
        writeFile(d + QStringLiteral("/slides.fodp"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
            " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
            " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
            " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
            "<office:body><office:presentation><draw:page draw:name=\"one\">"
            "<draw:frame svg:x=\"2cm\" svg:y=\"2cm\" svg:width=\"20cm\" svg:height=\"3cm\"><draw:text-box>"
            "<text:p>Slide about lanterns</text:p></draw:text-box></draw:frame>"
            "</draw:page></office:presentation></office:body></office:document>\n");
        // A profile inside the temporary folder keeps these runs apart from the user's own
        // converter settings. The option takes a URL, hence the conversion from a local path.
        const QString profile = QUrl::fromLocalFile(d + QStringLiteral("/profile")).toString();
        // The converter names its output after the source, so letter.txt converted to odt becomes
        // letter.odt in the same folder. A failed conversion is noticed later, when the document
        // test finds the file missing.
        const auto convert = [&](const QString &format, const QString &file) {
            QProcess p;
            p.start(QStringLiteral("soffice"),
                { QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), d, d + file });
            p.waitForFinished(kConvertMs);
        };
        convert(QStringLiteral("odt"), QStringLiteral("/letter.txt"));
        convert(QStringLiteral("doc"), QStringLiteral("/letter.txt"));
        convert(QStringLiteral("xls"), QStringLiteral("/table.csv"));
        convert(QStringLiteral("ppt"), QStringLiteral("/slides.fodp"));
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder with all sources, results and the
        // converter profile.
        delete fixtures;
        fixtures = nullptr;
    }
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves writeFile but not
    // the caller.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Looked up anew on each call, because showing another file can change the current viewer. The
    // result is null when the current viewer is of another type.
    COleDocViewer *viewer() { return dynamic_cast<COleDocViewer *>(object()->currentViewer()); }
    COleDocScrollView *view() { return host.findChild<COleDocScrollView *>(); }
    static QString fixture(const char *name) { return fixtures->filePath(QString::fromLatin1(name)); }

    static QTemporaryDir *fixtures;
};

QTemporaryDir *DocumentViewer::fixtures = nullptr;

} // namespace

TEST(DocumentLayout, FitCentresTheLongerSideAndOriginalSizeScrollsOverTheExtent)
{
    // Fitting compares the width to height ratio of the extent with that of the client. In the
    // first case the width 300 gives 300 / 4 = 75 in height, and (400 - 75) / 2 = 162.5 becomes a
    // top of 162.
    struct Case
    {
        const char *name;
        pf::u32 mode;
        QSize extent, client;
        QRect rect;
        // The empty braces give a default QSize, which is -1 by -1 and not 0 by 0. So fitting must
        // return that invalid size, while original size returns the whole extent.
        QSize scroll;
    } cases[] = {
        // r = 4 is wider than 300 / 400: the width spans, 75 high, centred.
        { "wide on tall", COleDocViewer::kFitToWindow, { 400, 100 }, { 300, 400 }, { 0, 162, 300, 75 }, {} },
        // r = 0.5 is narrower than 500 / 300: the height spans, 150 wide.
        { "tall on wide", COleDocViewer::kFitToWindow, { 100, 200 }, { 500, 300 }, { 175, 0, 150, 300 }, {} },
        // Sizes truncated, halves rounded down: 301 / 3 = 100.33 -> 100, (101 - 100) / 2 = 0.
        { "odd sizes", COleDocViewer::kFitToWindow, { 300, 100 }, { 301, 101 }, { 0, 0, 301, 100 }, {} },
        { "original size", COleDocViewer::kOriginalSize, { 816, 2120 }, { 300, 400 }, { 0, 0, 816, 2120 },
            { 816, 2120 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const COleDocViewer::Layout layout = COleDocViewer::LayOut(c.mode, c.extent, c.client);
        EXPECT_EQ(layout.rect, c.rect);
        EXPECT_EQ(layout.scrollSize, c.scroll);
    }
}

TEST(DocumentConverterPath, WithoutAConverterOnPathNoDocumentIsTaken)
{
    // An existing but empty folder as PATH hides any converter the machine has.
    QTemporaryDir empty;
    COleDocViewer viewer;
    {
        // The same viewer refuses report.doc here and accepts it after the block, when PATH is
        // back. The answer must therefore follow the current PATH and not one remembered at
        // construction.
        PathScope path(empty.path().toUtf8());
        EXPECT_TRUE(doc_convert::converterProgram().isEmpty());
        EXPECT_EQ(viewer.CanShow(QStringLiteral("/tmp/report.doc"), nullptr), 2);
    }
    // Here 0 means the viewer takes the address and 2 that it does not. This test creates none of
    // these files, so the address alone must decide: upper case is accepted, and a web address is
    // refused even when it ends in .doc. The 0 rows need a converter on the real PATH.
    struct Case
    {
        const char *path;
        int answer;
    } cases[]
        = { { "/tmp/report.doc", 0 }, { "/tmp/SHEET.XLS", 0 }, { "/tmp/talk.ppt", 0 }, { "/tmp/x.odt", 0 },
              { "/tmp/page.url", 2 }, { "http://127.0.0.1/a.doc", 2 }, { "", 2 }, { "/tmp/picture.png", 2 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(viewer.CanShow(QString::fromLatin1(c.path), nullptr), c.answer);
    }
}

TEST_F(DocumentViewer, OfficeDocumentsShowTheirFirstPage)
{
    struct Case
    {
        const char *file;
        const char *text;
    } cases[] = { { "letter.odt", "Dear reader" }, { "letter.doc", "Dear reader" }, { "table.xls", "Quince" },
        { "slides.ppt", "lanterns" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(QFileInfo::exists(fixture(c.file)));
        // Shown is returned while the conversion may still be running, so the test has to wait
        // before it looks at the result.
        ASSERT_EQ(show(fixture(c.file)), show_result::Shown);
        ASSERT_TRUE(viewer());
        ASSERT_TRUE(waitUntil([&] { return !viewer()->isConverting(); }, kConvertMs));
        // The end of the conversion does not say how it ended. isShown tells success from failure,
        // and the note in the view is printed to explain a failure.
        ASSERT_TRUE(viewer()->isShown()) << view()->NoteText().toStdString();
        EXPECT_TRUE(pdfText(viewer()->pdfPath()).contains(QString::fromLatin1(c.text)));
        EXPECT_GT(view()->PageCount(), 0);
        // The page is drawn: something darker than the white paper in it.
        QImage shot(view()->viewport()->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it must be filled before dark pixels can count
        // as drawn ink.
        shot.fill(Qt::white);
        QPainter painter(&shot);
        view()->Draw(&painter, view()->LayoutRect());
        // The painter must be finished before the image's pixels are read.
        painter.end();
        // The conditions in both loops end the search at the first pixel whose grey value is below
        // 128.
        bool ink = false;
        for (int y = 0; y < shot.height() && !ink; ++y)
            for (int x = 0; x < shot.width() && !ink; ++x)
                ink = qGray(shot.pixel(x, y)) < 128;
        EXPECT_TRUE(ink);
    }
}

TEST_F(DocumentViewer, ZoomModesLayOutByTheFormulaAndCommand30OpensTheFile)
{
    ASSERT_EQ(show(fixture("letter.odt")), show_result::Shown);
    ASSERT_TRUE(waitUntil([&] { return viewer()->isShown(); }, kConvertMs));
    // Taken once, because both the original size and the fitted layout are computed from the same
    // extent.
    const QSize extent = view()->Extent();
    EXPECT_EQ(view()->LayoutRect(), QRect(QPoint(0, 0), extent)); // original size first
    EXPECT_GT(view()->verticalScrollBar()->maximum(), 0);
    // This switches to fitting, after which the vertical scroll range must drop from above zero to
    // nothing.
    window->ExecCommand(26);
    // Read after the switch, so that the expected layout is computed for the client size that is
    // in force now.
    const QSize client = view()->ClientSize();
    EXPECT_EQ(view()->LayoutRect(), COleDocViewer::LayOut(COleDocViewer::kFitToWindow, extent, client).rect);
    EXPECT_EQ(view()->verticalScrollBar()->maximum(), 0);
    int enabled = 0, checked = 0;
    EXPECT_TRUE(viewer()->QueryCommandState(11, &enabled, &checked));
    EXPECT_EQ(checked, 2);
    const auto menu = viewer()->GetMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->itemAt(menu->positionOf(26))->flags & pf::ui::mf::CHECKED);
    EXPECT_FALSE(menu->itemAt(menu->positionOf(25))->flags & pf::ui::mf::CHECKED);

    QList<QUrl> opened;
    // The recorder takes the place of the real desktop call, so no program is launched. It holds a
    // reference to the local list and must be removed before that list goes away.
    pf::shell::setDesktopOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    window->ExecCommand(30);
    // Removed before the assertion below, which could otherwise return early and leave the
    // recorder installed.
    pf::shell::setDesktopOpener({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toLocalFile(), fixture("letter.odt"));
    EXPECT_TRUE(viewer()->isShown()); // the preview stays
}

TEST_F(DocumentViewer, CancelAndTheTimeLimitStopTheConverterAndAllItStarted)
{
    // A converter that never finishes, with a helper of its own.
    QTemporaryDir bin;
    const QString pids = bin.filePath(QStringLiteral("pids"));
    const QString script = bin.filePath(QStringLiteral("soffice"));
    // The script starts a sleep in the background and writes two process ids: $$ is the shell and
    // $! the sleep. The final wait keeps the shell running, so both are alive when the test stops
    // them.
    writeFile(script, QStringLiteral("#!/bin/sh\nsleep 300 &\necho $$ $! > '%1'\nwait\n").arg(pids).toUtf8());
    // Without the execute permission the script could not be run as a program.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The script's folder comes first, so its soffice is found before an installed one. The system
    // folders stay in the list because the script itself needs sleep.
    PathScope path((bin.path() + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    const QString doc = bin.filePath(QStringLiteral("stuck.doc"));
    writeFile(doc, "x");
    // A process that has ended but whose parent has not reaped it yet counts as gone.
    const auto alive = [](qint64 pid) {
        // In this file the state letter stands two characters after the parenthesis that closes
        // the process name, as in "123 (sleep) Z". The search runs from the end because a name may
        // contain parentheses itself. A file that cannot be opened means the process is gone.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        return close >= 0 && close + 2 < text.size() && text[close + 2] != 'Z';
    };
    // While the file is missing or empty, splitting the empty text still gives one part, so the
    // list has size 1. Waiting for size 2 therefore waits for both ids.
    const auto pidsOf = [&]() {
        QFile f(pids);
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> parts = f.readAll().simplified().split(' ');
        QList<qint64> out;
        for (const QByteArray &p : parts)
            out.append(p.toLongLong());
        return out;
    };
    // The order matters: the time limit round sets its limit on the viewer that the cancel round
    // has already shown, so cancel must come first.
    for (const bool byTimeLimit : { false, true }) {
        SCOPED_TRACE(byTimeLimit ? "time limit" : "cancel");
        // Removes the ids of the previous round. Otherwise the wait below could succeed at once
        // with processes that have already ended.
        QFile::remove(pids);
        if (byTimeLimit)
            viewer()->setTimeLimit(300); // the viewer of the first round
        ASSERT_EQ(show(doc), show_result::Shown);
        ASSERT_TRUE(waitUntil([&] { return pidsOf().size() == 2; }));
        // Copied while both processes run, so the check at the end has fixed ids to look for.
        const QList<qint64> started = pidsOf();
        if (!byTimeLimit) {
            auto *cancel = view()->findChild<QPushButton *>(QStringLiteral("CancelConversion"));
            ASSERT_TRUE(cancel);
            EXPECT_TRUE(cancel->isVisible());
            cancel->click();
        }
        ASSERT_TRUE(waitUntil([&] { return !viewer()->isConverting(); }));
        EXPECT_FALSE(viewer()->isShown());
        EXPECT_TRUE(view()->NoteText().contains(QStringLiteral("Cannot display")));
        // Both ids must disappear, the shell and the sleep it started. Stopping just the shell
        // would leave the sleep running for up to 300 seconds.
        for (qint64 pid : started)
            EXPECT_TRUE(waitUntil([&] { return !alive(pid); })) << pid;
    }
}
