/*
 * Shows a node's dates and, where it applies, how many items of each kind lie beneath it. The
 * kCensus table drives the counts: BuildCensus creates a label for each id in it and records it in
 * a hash, FillCensus writes through that hash, and the page hides the same ids when there is
 * nothing to count. The hash comes from the caller, so other pages can use both functions, but it
 * has to be built before it is filled.
 */
#include "links/views/sheets/PPF_Attributes.h"

#include "links/core/LinkPaths.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Node.h"
#include "links/views/sheets/FolderSheet.h"
#include "platform/core/OleDate.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kFolderCensus = IDS_CENSUS_FOLDERS;

// Label control, its text, number control (0: the first line, no number).
struct CensusLine
{
    int label;
    int text;
    int number;
};
// The order here is the order on screen and must match the `numbers` array in FillCensus, which is
// read by the same index: row 5, the bookmarks, takes numbers[5], the link count. A row added or
// moved here needs the same change there.
constexpr CensusLine kCensus[] = {
    { 3072, kFolderCensus, 0 },
    { 3074, IDS_CENSUS_SHORTCUTS, 3069 },
    { 3075, IDS_CENSUS_PLAYBACK, 3070 },
    { 3082, IDS_CENSUS_FEEDS, 3071 },
    { 3084, IDS_CENSUS_CONTAINERS, 3083 },
    { 3073, IDS_CENSUS_BOOKMARKS, 3068 },
    { 3079, IDS_CENSUS_EMPTY, 3076 },
    { 3080, IDS_CENSUS_WWW, 3077 },
    { 3081, IDS_CENSUS_LOCAL, 3078 },
};

QLabel *label(QWidget *page, int id, const QString &text = {})
{
    auto *l = new QLabel(text, page);
    pf::ui::setControlId(l, id);
    return l;
}

} // namespace

void BuildCensus(QWidget *page, QGridLayout *grid, int row, QHash<int, QLabel *> *controls)
{
    // Each line takes one grid row, so a census started at row 4 fills rows 4 to 12.
    for (const CensusLine &line : kCensus) {
        QLabel *text = label(page, line.label, LoadResString(line.text));
        (*controls)[line.label] = text;
        if (!line.number) {
            grid->addWidget(text, row++, 0, 1, 3);
            continue;
        }
        // The bookmark kinds sit one step further in, under their total.
        const int indent = line.label >= 3079 && line.label <= 3081 ? 2 : 1;
        QLabel *number = label(page, line.number);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*controls)[line.number] = number;
        // One step is 16 pixels: label 3074 is set in by 16, label 3079 by 32.
        text->setIndent(indent * 16);
        grid->addWidget(text, row, 0, 1, 2);
        grid->addWidget(number, row++, 2);
    }
}

void FillCensus(const QHash<int, QLabel *> &controls, const CSF_Node *node, const QString &firstLineFormat)
{
    // CountItems returns the folders and fills the other counts through the pointers. Without a
    // node they all stay 0 and the census shows zeros.
    int links = 0, virtualFolders = 0, playback = 0, feeds = 0, containers = 0, empty = 0, addresses = 0,
        local = 0;
    const int folders = node ? node->CountItems(false, &links, &virtualFolders, &playback, &feeds,
                            &containers, &empty, &addresses, &local, false)
                             : 0;
    const int numbers[] = { 0, virtualFolders, playback, feeds, containers, links, empty, addresses, local };
    // An id missing from the hash gives a null label and is passed over, so a page may hold only
    // some of the controls.
    for (int i = 0; i < int(std::size(kCensus)); ++i) {
        if (!kCensus[i].number) {
            // The placeholder is replaced as text, not by a printf call, so a format without "%i"
            // is shown unchanged. The copy is needed because replace edits its string in place.
            if (QLabel *l = controls.value(kCensus[i].label))
                l->setText(QString(firstLineFormat).replace(QStringLiteral("%i"), QString::number(folders)));
            continue;
        }
        if (QLabel *n = controls.value(kCensus[i].number))
            n->setText(QString::number(numbers[i]));
    }
}

// Both dates start at the present moment, which is what a page shows if no node is loaded.
// m_dtModified copies m_dtCreated, so that member must stay declared first.
CPPF_Attributes::CPPF_Attributes(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("Attributes"), parent)
    , m_dtCreated(pf::oleDateNow())
    , m_dtModified(m_dtCreated)
{
    auto *grid = new QGridLayout(this);
    QLabel *dateHeader = label(this, 3041, QStringLiteral("Date"));
    grid->addWidget(dateHeader, 0, 0, 1, 3);
    m_controls[3041] = dateHeader;
    const int ids[][2] = { { 3010, 3005 }, { 3011, 3006 } };
    const QString texts[] = { QStringLiteral("Created:"), QStringLiteral("Modified:") };
    for (int i = 0; i < 2; ++i) {
        QLabel *l = label(this, ids[i][0], texts[i]);
        QLabel *v = label(this, ids[i][1]);
        // The date labels stay hidden until OnInitDialog has texts for them.
        l->hide();
        v->hide();
        m_controls[ids[i][0]] = l;
        m_controls[ids[i][1]] = v;
        grid->addWidget(l, 1 + i, 0);
        grid->addWidget(v, 1 + i, 1, 1, 2);
    }
    QLabel *contents = label(this, 3042, QStringLiteral("Contents"));
    m_controls[3042] = contents;
    grid->addWidget(contents, 3, 0, 1, 3);
    BuildCensus(this, grid, 4, &m_controls);
    grid->setRowStretch(14, 1);
    grid->setColumnStretch(1, 1);
}

void CPPF_Attributes::LoadFromNode(const CSF_Node *node)
{
    if (!node)
        return;
    m_dtCreated = node->m_dtCreated;
    m_dtModified = node->m_dtModified;
}

void CPPF_Attributes::OnInitDialog()
{
    for (int id : { 3041, 3042 }) {
        QPalette p = m_controls[id]->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
        m_controls[id]->setPalette(p);
    }
    m_controls[3005]->setText(FormatDateTime(m_dtCreated));
    m_controls[3006]->setText(FormatDateTime(m_dtModified));
    for (int id : { 3005, 3010, 3006, 3011 })
        m_controls[id]->show();
    const pf::u16 type = m_pSheet ? m_pSheet->m_wNodeType : 0;
    // A new item has nothing to count yet: its sheet's m_pNode is the folder it will go into, so a
    // census would show the parent's contents.
    const bool noCensus = !m_pSheet || m_pSheet->m_bNewItem || links::isVirtualType(type);
    if (noCensus) {
        m_controls[3042]->hide();
        for (const CensusLine &line : kCensus) {
            m_controls[line.label]->hide();
            if (line.number)
                m_controls[line.number]->hide();
        }
        return;
    }
    FillCensus(m_controls, m_pSheet->m_pNode.get(), LoadResString(kFolderCensus));
}

bool CPPF_Attributes::ApplyCommand(int command)
{
    // Commands other than Apply need no refresh and succeed.
    if (command != pf::ui::PropertySheet::ID_APPLY_NOW)
        return true;
    if (!m_pSheet || !m_pSheet->m_pNode)
        return false;
    // The date is read back from the node, so the new properties must already be stored there when
    // this runs.
    m_dtModified = m_pSheet->m_pNode->m_dtModified;
    m_controls[3006]->setText(FormatDateTime(m_dtModified));
    return true;
}
