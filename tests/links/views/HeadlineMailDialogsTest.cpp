// The library's headline mail dialogs: one headline in 799, several in 800,
// each with the library's ids and texts; the include choice is kept for the
// next mail and nothing goes out on Cancel. VR_SHOT_DIR=<dir> saves both.

#include "tests/support/GTestQt.h"

#include "desktop/controls/DlgSendLinks.h"
#include "desktop/controls/MailSender.h"
#include "links/views/HeadlineMailDialogs.h"
#include "platform/ui/ModalResponder.h"
#include "tests/support/FakeMailProgram.h"
#include "tests/support/TestFiles.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The first item has a description and the second has none. The word "one" occurs only in that
// description, not in a title or link, so finding it in a mail body means the description was
// included.
const std::vector<CHeadlineMailItem> two {
    { QStringLiteral("First news"), QStringLiteral("http://example.org/1"), QStringLiteral("<b>one</b>"),
        true },
    { QStringLiteral("Second news"), QStringLiteral("http://example.org/2"), QString(), true },
};

// Does nothing unless VR_SHOT_DIR is set, so an ordinary run writes no pictures. With /tmp/s as
// the value, the 799 picture goes to /tmp/s/headline-mail-799.png.
void shoot(QDialog *d, const char *name)
{
    const QString dir = qEnvironmentVariable("VR_SHOT_DIR");
    if (dir.isEmpty())
        return;
    d->show();
    d->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

TEST(HeadlineMailDialogs, OneHeadlineIn799AndSeveralIn800WithTheLibrarysIds)
{
    // A mail program of the test's own that writes down what it got.
    vrtest::TempDir tmp;
    vrtest::FakeMailProgram mailer(tmp.path());
    // Both variables are captured by reference: the responder logs each dialog's object name in
    // seen, and flipping cancel between calls changes how the next dialog is closed.
    QStringList seen;
    bool cancel = true;
    pf::ui::ModalResponderScope responder([&](const pf::ui::ModalRequest &request) {
        QDialog *d = request.dialog;
        seen << d->objectName();
        if (d->objectName() == QLatin1String("799")) {
            EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("2426"))->text(), QStringLiteral("First news"));
            EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("2428"))->text(),
                QStringLiteral("http://example.org/1"));
            auto *include = d->findChild<QCheckBox *>(QStringLiteral("2305"));
            EXPECT_TRUE(include->isEnabled()) << "the headline has a description";
            EXPECT_TRUE(include->isChecked());
            // Runs on both visits to 799. The first visit ends in Cancel, so the isChecked test
            // above passes on the second only if a cancelled choice is not kept.
            include->setChecked(false);
            shoot(d, "headline-mail-799.png");
        } else if (d->objectName() == QLatin1String("800")) {
            auto *list = d->findChild<QTreeWidget *>(QStringLiteral("2220"));
            EXPECT_EQ(list->topLevelItemCount(), 2);
            EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Headline Title"));
            EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Link"));
            EXPECT_TRUE(d->findChild<QWidget *>(QStringLiteral("2429")));
            EXPECT_TRUE(d->findChild<QWidget *>(QStringLiteral("2430")));
            EXPECT_FALSE(d->findChild<QCheckBox *>(QStringLiteral("2305"))->isChecked())
                << "the choice of the last mail";
            shoot(d, "headline-mail-800.png");
        }
        // The buttons are found by object name, "2" to cancel and "1" to accept. The click sets
        // the result that is returned to the waiting caller.
        d->findChild<QPushButton *>(QString::number(cancel ? 2 : 1))->click();
        return d->result();
    });
    EXPECT_FALSE(MailHeadlineItems(nullptr, QStringLiteral("Feed"), { two.front() })) << "cancelled";
    cancel = false;
    // OK on 799 unticks the description; 800 then starts without it.
    MailHeadlineItems(nullptr, QStringLiteral("Feed"), { two.front() });
    cancel = true;
    EXPECT_FALSE(MailHeadlineItems(nullptr, QStringLiteral("Feed"), two));
    // Mail is handed over by workers, so they must finish before the fake program's arguments are
    // read.
    WaitForMailWorkers();
    // Two single-item calls give 799 twice, then the two-item call gives 800.
    EXPECT_EQ(seen, QStringList({ "799", "799", "800" }));
    const QStringList parts = mailer.arguments();
    // Stops the test here if there are too few arguments, since index 3 is read below.
    ASSERT_GE(parts.size(), 4);
    EXPECT_EQ(parts[1], QStringLiteral("RSS Headline Links"));
    EXPECT_TRUE(parts[3].contains("First news") && !parts[3].contains("one"))
        << "sent without the description";
    EXPECT_FALSE(MailHeadlineItems(nullptr, QStringLiteral("Feed"), {})) << "nothing to mail, no dialog";
    // Still three entries, which shows that the empty list opened no dialog.
    EXPECT_EQ(seen.size(), 3);
}
