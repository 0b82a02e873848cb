/*
 * Builds the page from two group boxes whose spin boxes are each given the address of one field of
 * the page's copies. The controls are made first, then filled by LoadFromCopies, and only then is
 * the page marked ready.
 */
#include "desktop/states/ui/DP_Options_Advanced.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

bool CDP_Options_Advanced::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *tabs = new QGroupBox(QStringLiteral("Tab Texts"));
    auto *tabsForm = new QFormLayout(tabs);
    // Field addresses are formed from m_copies here and below, so it must point to a live record
    // before the page is built.
    tabsForm->addRow(QStringLiteral("Max &Drawer-Tabs text length to (6 bis 255):"),
        m_controls.spin(4474, 6, 255, &m_copies->drawerLimit));
    tabsForm->addRow(QStringLiteral("Max &Section-Tabs text length to (6 bis 255):"),
        m_controls.spin(4475, 6, 255, &m_copies->sectionLimit));
    layout->addWidget(tabs);
    auto *queue = new QGroupBox(QStringLiteral("Active ListViews Queue"));
    auto *queueLayout = new QVBoxLayout(queue);
    auto *explanation = new QLabel(QStringLiteral(
        "The list views of recently visited sections stay open, so that going back to one of them is quick. "
        "A queue size of 0 switches the queue off."));
    explanation->setWordWrap(true);
    queueLayout->addWidget(explanation);
    auto *queueForm = new QFormLayout;
    // The range starts at 0, unlike the two limits above, because 0 is the value that switches the
    // queue off.
    queueForm->addRow(QStringLiteral("&Queue size:"), m_controls.spin(4471, 0, 100, &m_copies->queueSize));
    queueLayout->addLayout(queueForm);
    layout->addWidget(queue);
    layout->addStretch(1);
    LoadFromCopies();
    m_bReady = true;
    return true;
}
