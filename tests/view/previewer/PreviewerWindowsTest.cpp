// The previewer with its windows, as a host uses it: the frame in the
// host's window, a picture with the viewer's commands, a GIF's thumbnails,
// a text file and its font dialog, the message for what cannot be shown; the
// frame's lifetime.

#include "view/previewer/ui/PreviewerWindows.h"
#include "FakeViewers.h"
#include "MetafileFixtures.h"
#include "PreviewerHost.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/Screenshots.h"
#include "tests/support/WaitFor.h"
#include "view/previewer/ui/ImageWindows.h"
#include "view/previewer/ui/TextScrollView.h"
#include "view/previewer/ui/ViewerFrame.h"

#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vrtest;

namespace {

class PreviewerWindows : public PreviewerHost
{
protected:
    PreviewerWindows()
        : PreviewerHost(viewer_type::ImageText)
    {
    }
    CViewerFrame *frame() { return host.findChild<CViewerFrame *>(QStringLiteral("VrViewFrameWnd")); }
    CImageViewer *imageViewer()
    {
        return static_cast<CImageTextViewer *>(object()->currentViewer())->imageViewer();
    }
    CViewXImgSplitter *splitter() { return frame()->findChild<CViewXImgSplitter *>(); }
    QString statusPart(int i)
    {
        auto *label = host.statusBar()->findChild<QLabel *>(QStringLiteral("PreviewerStatusPart%1").arg(i));
        return label ? label->text() : QStringLiteral("<none>");
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

QString makeGif(const QString &path)
{
    // Four frames of 30 x 20, each a colour of its own (Qt writes no GIF).
    QProcess p;
    p.start(QStringLiteral("convert"),
        { QStringLiteral("-dispose"), QStringLiteral("Background"), QStringLiteral("-delay"),
            QStringLiteral("5"), QStringLiteral("-size"), QStringLiteral("30x20"), QStringLiteral("xc:red"),
            QStringLiteral("xc:lime"), QStringLiteral("xc:blue"), QStringLiteral("xc:yellow"), path });
    p.waitForFinished(60000);
    return path;
}

} // namespace

TEST_F(PreviewerWindows, APictureShowsAndFollowsTheViewersCommands)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString png = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(picture.save(png));
    ASSERT_EQ(show(png), show_result::Shown);
    ASSERT_TRUE(frame());
    ASSERT_TRUE(splitter());
    EXPECT_EQ(previewer->GetActiveViewerType(), viewer_type::ImageText);
    EXPECT_EQ(statusPart(0), QStringLiteral("wide.png"));
    EXPECT_EQ(statusPart(1), QStringLiteral("40x20"));
    EXPECT_EQ(statusPart(3), QStringLiteral("100%"));
    window->ExecCommand(112); // rotate right
    EXPECT_EQ(statusPart(1), QStringLiteral("20x40"));
    window->ExecCommand(102); // fit
    EXPECT_EQ(statusPart(2), QStringLiteral("Fit To Window"));
    EXPECT_EQ(statusPart(3), QStringLiteral("0%"));
    int enabled = 0, checked = 0;
    window->QueryCommandState(102, &enabled, &checked);
    EXPECT_EQ(checked, 1);
    window->QueryCommandState(103, &enabled, &checked);
    EXPECT_EQ(enabled, 0); // no zoom in while fitting
    window->ExecCommand(109);
    EXPECT_EQ(statusPart(3), QStringLiteral("200%"));
    // The image pane draws the picture at twice its size.
    QImage shot(splitter()->size(), QImage::Format_RGB32);
    QPainter painter(&shot);
    splitter()->Paint(&painter);
    painter.end();
    EXPECT_EQ(shot.pixelColor(10, 70), QColor(Qt::darkCyan));
}

TEST_F(PreviewerWindows, AGifShowsItsFramesAsThumbnails)
{
    const QString gif = makeGif(dir.filePath(QStringLiteral("four.gif")));
    ASSERT_EQ(show(gif), show_result::Shown);
    window->ExecCommand(118); // thumbnails
    CViewXImg1 *thumbs = splitter()->thumbnails();
    ASSERT_EQ(thumbs->frames().size(), 4u);
    EXPECT_GT(thumbs->width(), 0);
    int enabled = 0, checked = 0;
    window->QueryCommandState(120, &enabled, &checked);
    EXPECT_EQ(enabled, 1);
    window->ExecCommand(119); // page and thumbnails
    // Clicking the third cell shows frame index 2.
    const QRect third = thumbnailCell(2, thumbs->viewport()->width());
    QTest::mouseClick(thumbs->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(splitter()->CurrentFrame(), 2);
    EXPECT_EQ(splitter()->imagePane()->image().pixelColor(0, 0), QColor(Qt::blue));
    window->ExecCommand(120); // animate
    EXPECT_TRUE(vrtest::waitUntil([&] { return splitter()->imagePane()->animationFrame() >= 1; }));
    // Another file stops the animation.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString png = dir.filePath(QStringLiteral("w.png"));
    picture.save(png);
    ASSERT_EQ(show(png), show_result::Shown);
    EXPECT_FALSE(splitter()->imagePane()->animating());
}

// A metafile shows at its own size in the image pane; one that cannot be
// read is an empty picture (0x0), not a failure, and the next file shows.
TEST_F(PreviewerWindows, MetafilesShowAndADamagedOneIsAnEmptyPicture)
{
    const QString wmf = write(QStringLiteral("red.wmf"), metafile_fixtures::placeableWmf());
    ASSERT_EQ(show(wmf), show_result::Shown);
    ASSERT_TRUE(splitter());
    EXPECT_EQ(statusPart(1), QStringLiteral("200x100"));
    EXPECT_EQ(splitter()->imagePane()->image().pixelColor(100, 50), QColor(Qt::red));
    const QString damaged = write(QStringLiteral("cut.emf"), metafile_fixtures::emf().left(100));
    ASSERT_EQ(show(damaged), show_result::Shown);
    EXPECT_EQ(statusPart(0), QStringLiteral("cut.emf"));
    EXPECT_EQ(statusPart(1), QStringLiteral("0x0"));
    EXPECT_FALSE(frame()->HasMessage());
    window->ExecCommand(119); // page and thumbnails: the thumbnails pane takes it too
    EXPECT_EQ(splitter()->Mode(), 2);
    const QString emf = write(QStringLiteral("red.emf"), metafile_fixtures::emf());
    ASSERT_EQ(show(emf), show_result::Shown);
    EXPECT_EQ(statusPart(1), QStringLiteral("200x100"));
}

TEST_F(PreviewerWindows, TextThenAnArchiveThenNothing)
{
    const QString text
        = write(QStringLiteral("notes.txt"), "first line\nsecond\tline\n" + QByteArray(200, 'w'));
    ASSERT_EQ(show(text), show_result::Shown);
    CTextScrollView *scroll = frame()->findChild<CTextScrollView *>();
    ASSERT_TRUE(scroll);
    // The longest line is wider than the pane: it scrolls sideways.
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(statusPart(1), QStringLiteral("3 lines"));
    window->ExecCommand(30);
    EXPECT_EQ(
        static_cast<CImageTextViewer *>(object()->currentViewer())->textViewer()->logFont().height, -14);
    const QString zip = write(QStringLiteral("a.zip"), "PK\x03\x04");
    EXPECT_EQ(show(zip), show_result::MessageShown);
    EXPECT_EQ(previewer->GetActiveViewerType(), 0);
    EXPECT_TRUE(vrtest::waitUntil([&] { return !frame()->findChild<CTextScrollView *>(); }));
    EXPECT_TRUE(frame()->MessageText().contains(QStringLiteral("File format not supported")));
    const QString binary = write(QStringLiteral("blob.bin"), QByteArray("\x01\x02\x03", 3));
    EXPECT_EQ(show(binary), show_result::NotSupported);
    // A picture that cannot be decoded is an empty picture, not a message.
    const QString damaged = write(QStringLiteral("broken.png"), "\x89PNG\r\n\x1a\n broken");
    EXPECT_EQ(show(damaged), show_result::Shown);
    EXPECT_FALSE(frame()->HasMessage());
    EXPECT_EQ(statusPart(1), QStringLiteral("0x0"));
}

// Every picture type that cannot be decoded shows as an empty picture in
// both panes, and the next good picture shows again.
TEST_F(PreviewerWindows, UndecodablePicturesOfEveryTypeAreEmptyPictures)
{
    QImage picture(12, 6, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString good = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(picture.save(good));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        { "cut.png", "\x89PNG\r\n\x1a\n" },
        { "noise.jpg", QByteArray(4096, '\x5A') },
        { "not.gif", "GIF89a\x01" },
        { "empty.bmp", QByteArray() },
        { "short.tif", "II*\0" },
        { "zero.pcx", QByteArray(10, '\x0A') },
    };
    for (int mode : { 117, 119 }) { // one page; page and thumbnails
        for (const auto &c : cases) {
            const QString path = write(QString::fromLatin1(c.name), c.bytes);
            ASSERT_EQ(show(path), show_result::Shown) << c.name;
            window->ExecCommand(mode);
            EXPECT_FALSE(frame()->HasMessage()) << c.name;
            EXPECT_EQ(statusPart(0), QString::fromLatin1(c.name));
            EXPECT_EQ(statusPart(1), QStringLiteral("0x0")) << c.name;
            EXPECT_TRUE(splitter()->imagePane()->image().isNull()) << c.name;
            if (mode == 119 && c.name == cases[0].name)
                saveScreenshot(host, QStringLiteral("previewer-undecodable.png"));
            ASSERT_EQ(show(good), show_result::Shown);
            EXPECT_EQ(statusPart(1), QStringLiteral("12x6"));
        }
    }
}

TEST_F(PreviewerWindows, ChangeFontTakesTheFontDialogsChoiceAndCancelKeepsTheFont)
{
    ASSERT_EQ(show(write(QStringLiteral("notes.txt"), "a line\n")), show_result::Shown);
    CTextViewer *text = static_cast<CImageTextViewer *>(object()->currentViewer())->textViewer();
    bool pick = false; // OK with a larger size, or Cancel
    int asked = 0;
    pf::ui::ModalResponderScope scope([&](const pf::ui::ModalRequest &request) {
        auto *fonts = qobject_cast<QFontDialog *>(request.dialog);
        if (!fonts)
            return 0;
        ++asked;
        if (pick) {
            QFont larger = fonts->currentFont();
            larger.setPointSize(larger.pointSize() + 8);
            fonts->setCurrentFont(larger);
            static_cast<QDialog *>(fonts)->accept(); // public in QDialog
        } else {
            fonts->reject();
        }
        return fonts->result();
    });
    for (const bool ok : { false, true }) {
        pick = ok;
        asked = 0;
        const int before = std::abs(text->logFont().height);
        window->ExecCommand(32); // Change Font
        EXPECT_EQ(asked, 1);
        if (ok)
            EXPECT_GT(std::abs(text->logFont().height), before);
        else
            EXPECT_EQ(std::abs(text->logFont().height), before);
    }
}

TEST_F(PreviewerWindows, TheFrameHoldsThePreviewerUntilItsWindowGoes)
{
    QPointer<CViewerFrame> f = frame();
    ASSERT_TRUE(f);
    int before = previewer_module::liveObjects();
    window.reset();
    previewer.reset(); // the frame still holds it
    EXPECT_EQ(previewer_module::liveObjects(), before);
    f->close();
    EXPECT_TRUE(vrtest::waitUntil([&] { return f.isNull(); }));
    EXPECT_EQ(previewer_module::liveObjects(), before - 1);
}
