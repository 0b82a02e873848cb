/*
 * Collects up to four texts to set on several headlines, each with a checkbox that says whether it
 * applies. A toggled box runs onBox, which records the choice and enables the edit; accept then
 * copies the edits into the values, and the getters hand out those of the ticked fields. The
 * publication date also has two pickers that write into its edit, so code that sets the pickers
 * blocks their signals first.
 */
#include "links/wizards/FeedItemsDlg.h"

#include "links/feeds/RSS_Date.h"
#include "links/wizards/FeedItemDlg.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFeedItemsDlg::CFeedItemsDlg(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Multiple Selection Feed Item Properties"));
    auto *grid = new QGridLayout(this);
    const struct
    {
        Field *field;
        const char *label;
        int box;
        int edit;
    } rows[] = { { &m_author, "Author:", IDC_USE_AUTHOR, IDC_AUTHOR },
        { &m_pubDate, "Pub. Date:", IDC_USE_PUBDATE, IDC_PUBDATE },
        { &m_category, "Category:", IDC_USE_CATEGORY, IDC_CATEGORY },
        { &m_comment, "Comment:", IDC_USE_COMMENT, IDC_COMMENT } };
    int row = 0;
    for (const auto &r : rows) {
        r.field->box = new QCheckBox(QString::fromUtf8(r.label), this);
        pf::ui::setControlId(r.field->box, r.box);
        r.field->edit = new QLineEdit(this);
        pf::ui::setControlId(r.field->edit, r.edit);
        // Matches the unticked box by hand, since toggled is emitted only on a change.
        r.field->edit->setEnabled(false);
        grid->addWidget(r.field->box, row, 0);
        // The date row leaves columns 2 and 3 to the pickers, which are placed in row 1 below; the
        // other edits span all three columns.
        grid->addWidget(r.field->edit, row, 1, 1, r.field == &m_pubDate ? 1 : 3);
        // The connection outlives the constructor's local table, so the lambda captures the
        // pointer to the member field and not the row.
        Field *field = r.field;
        connect(field->box, &QCheckBox::toggled, this, [this, field](bool on) { onBox(*field, on); });
        ++row;
    }
    m_date = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    pf::ui::setControlId(m_date, IDC_DATE);
    m_date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_time = new QDateTimeEdit(QDateTime::currentDateTime(), this);
    pf::ui::setControlId(m_time, IDC_TIME);
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_date->setEnabled(false);
    m_time->setEnabled(false);
    grid->addWidget(m_date, 1, 2);
    grid->addWidget(m_time, 1, 3);
    const auto picked
        = [this](const QDateTime &when) { ShowPickedDate(m_date, m_time, m_pubDate.edit, when); };
    connect(m_date, &QDateTimeEdit::dateTimeChanged, this, picked);
    connect(m_time, &QDateTimeEdit::dateTimeChanged, this, picked);
    grid->addWidget(
        new QLabel(QStringLiteral("Mark all checkboxes where you want to change the content."), this), row++,
        0, 1, 4);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Ok), 1);
    pf::ui::setControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFeedItemsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, row, 0, 1, 4);
}

int CFeedItemsDlg::DoModal()
{
    return pf::ui::execModal(this);
}

// Ticks the box as well, so a preset field applies unless the user clears it. The text is set
// before the box because onBox fills an empty date edit with the current time.
void CFeedItemsDlg::preset(Field &field, const QString &text)
{
    field.value = text;
    field.edit->setText(text);
    field.box->setChecked(true);
}

void CFeedItemsDlg::SetAuthor(const QString &text)
{
    preset(m_author, text);
}

void CFeedItemsDlg::SetCategory(const QString &text)
{
    preset(m_category, text);
}

void CFeedItemsDlg::SetComment(const QString &text)
{
    preset(m_comment, text);
}

void CFeedItemsDlg::SetPubDate(const QString &text)
{
    preset(m_pubDate, text);
    CRSS_Date date(0, pf::OleDate::null);
    // The pickers need some valid time, so an empty, unreadable or zero date shows the current one
    // there while the edit keeps the text it has.
    const QDateTime when = !text.isEmpty() && date.Parse(text) && date.isValid() && date.m_dt.date != 0
        ? date.toDateTime()
        : QDateTime::currentDateTime();
    // Without the blockers, setting the pickers would emit dateTimeChanged and run the handler
    // that writes to the date edit, touching the preset text.
    const QSignalBlocker a(m_date);
    const QSignalBlocker b(m_time);
    m_date->setDateTime(when);
    m_time->setDateTime(when);
}

void CFeedItemsDlg::onBox(Field &field, bool on)
{
    field.apply = on;
    field.edit->setEnabled(on);
    // Compared by address: only the publication date has pickers to switch along with its edit.
    if (&field != &m_pubDate)
        return;
    m_date->setEnabled(on);
    m_time->setEnabled(on);
    if (on && field.edit->text().isEmpty()) {
        // An empty date starts from now; an entered one stays.
        CRSS_Date now;
        now.setNow();
        field.edit->setText(FormatRfc822Date(now));
        const QSignalBlocker a(m_date);
        const QSignalBlocker b(m_time);
        m_date->setDateTime(QDateTime::currentDateTime());
        m_time->setDateTime(m_date->dateTime());
    }
}

// Returns 0 and leaves the output alone for an unticked field. A ticked field with an empty edit
// returns 1 and an empty text, so a caller can tell "clear this" from "leave this". The value is
// the one from the preset or from accept, not the edit's live text.
int CFeedItemsDlg::get(const Field &field, QString *out) const
{
    if (!field.apply || !out)
        return 0;
    *out = field.value;
    return 1;
}

int CFeedItemsDlg::GetAuthor(QString *out) const
{
    return get(m_author, out);
}

int CFeedItemsDlg::GetCategory(QString *out) const
{
    return get(m_category, out);
}

int CFeedItemsDlg::GetComment(QString *out) const
{
    return get(m_comment, out);
}

int CFeedItemsDlg::GetPubDate(QString *out) const
{
    return get(m_pubDate, out);
}

void CFeedItemsDlg::accept()
{
    // All four edits are read whether ticked or not, as get checks the apply flag later. After a
    // cancel the values are still the preset ones.
    for (Field *field : { &m_author, &m_pubDate, &m_category, &m_comment })
        field->value = field->edit->text();
    QDialog::accept();
}
