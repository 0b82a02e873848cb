#include "links/views/sheets/RootSheet.h"

#include "links/core/LinkLibrary.h"
#include "links/core/LinkUtilities.h"
#include "links/core/NodeTypes.h"
#include "links/core/SF_Top.h"
#include "links/core/ui/HeaderBandStatic.h"
#include "links/views/sheets/PPF_Attributes.h"
#include "platform/ui/ControlId.h"
#include "strings/VrLink.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int kTreeCensus = IDS_TREE_CENSUS;
constexpr int kBanner = 3065;
} // namespace

QString LinkProductVersion()
{
    return QStringLiteral(VR_PRODUCT_VERSION);
}

CPPF_Top_General::CPPF_Top_General(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("General"), parent)
{
    auto *layout = new QVBoxLayout(this);
    m_banner = new CHeaderBandStatic(this);
    pf::ui::setControlId(m_banner, kBanner);
    m_banner->setMinimumHeight(56);
    layout->addWidget(m_banner);
    for (const QString &line : { QStringLiteral("Copyright (C) Corvana. All rights reserved."),
             QStringLiteral("This program is protected by copyright law and international treaties."),
             QStringLiteral(
                 "Unauthorized reproduction or distribution of this program, or any portion of it, may "
                 "result in civil and criminal penalties.") }) {
        auto *l = new QLabel(line, this);
        l->setWordWrap(true);
        layout->addWidget(l);
    }
    layout->addStretch();
}

void CPPF_Top_General::OnInitDialog()
{
    const QString text
        = QStringLiteral("%1\nVersion: %2").arg(QString::fromUtf16(links::rootName), LinkProductVersion());
    const qsizetype cut = text.indexOf(u'\n');
    QFont title = font();
    title.setPixelSize(18);
    title.setWeight(QFont::Black);
    QFont second = font();
    second.setPixelSize(11);
    m_banner->setFont(font());
    m_banner->Setup(style()->standardIcon(QStyle::SP_DirLinkIcon), true, CHeaderBandStatic::AlignLeft,
        { CHeaderBandStatic::Line { text.left(cut), QColor(0, 0, 128), title },
            CHeaderBandStatic::Line { text.mid(cut + 1), Qt::black, second },
            CHeaderBandStatic::Line { QString(), Qt::black, second } });
    if (m_pSheet)
        m_pSheet->EnableApply(false);
}

CPPF_Top_Contents::CPPF_Top_Contents(QWidget *parent)
    : pf::ui::PropertyPage(QStringLiteral("Contents"), parent)
{
    auto *grid = new QGridLayout(this);
    BuildCensus(this, grid, 0, &m_controls);
    grid->setRowStretch(10, 1);
    grid->setColumnStretch(1, 1);
}

void CPPF_Top_Contents::OnInitDialog()
{
    // The whole tree, without the root and without hidden nodes.
    FillCensus(m_controls, linkLibrary().g_pRoot, LoadResString(kTreeCensus));
}

CPS_Folder_Top::CPS_Folder_Top(const QString &caption, QWidget *parent)
    : pf::ui::PropertySheet(caption, parent, true)
    , m_pageGeneral(new CPPF_Top_General(this))
    , m_pageContents(new CPPF_Top_Contents(this))
{
    setMinimumWidth(440);
    AddPage(m_pageGeneral);
    AddPage(m_pageContents);
    m_pageGeneral->m_pSheet = this;
    m_pageContents->m_pSheet = this;
}

void CPS_Folder_Top::EnableApply(bool enable)
{
    if (QPushButton *apply = button(ID_APPLY_NOW))
        apply->setEnabled(enable);
}
