/*
 * Keeps an editable list of image paths in step with a stored history and drives it from a small
 * tool bar. The three working buttons end in OnAdd, OnDelete or OnBrowse, and OnBrowse passes
 * through OnAdd. Each change to the history is written first, then shown by refreshing the
 * attached combos.
 */
#include "desktop/looks/ui/MOXHistoryCombo.h"

#include "desktop/controls/CtrlTab2DDlgPage.h"
#include "desktop/controls/FileDialogEx.h"
#include "desktop/controls/RegHistoryList.h"
#include "platform/ui/ControlId.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>

CMOXHistoryCombo::CMOXHistoryCombo(QWidget *parent)
    : QComboBox(parent)
    , m_history(std::make_unique<CRegHistoryList>(QStringLiteral("Images"), QStringLiteral("File%d")))
{
    pf::ui::setControlId(this, controlId);
    setEditable(true);
    // Pressing Enter in the edit field must not insert a row by itself, as that row would be
    // missing from the history.
    setInsertPolicy(QComboBox::NoInsert);
    m_history->SetMaxCount(10);
    m_history->ReadList();
    m_history->AttachCombo(this, true);
    // The latest path is the current entry, as the kit's history shows it.
    if (currentIndex() < 0 && count() > 0)
        setCurrentIndex(0);
    // With a parent the bar is the combo's sibling, so it can lie beside the combo and share its
    // coordinates, which PlaceBar relies on.
    m_bar = new QToolBar(parent ? parent : this);
    pf::ui::setControlId(m_bar, barId);
    m_bar->setIconSize(QSize(16, 15));
    const struct
    {
        int id;
        QStyle::StandardPixmap icon;
    } buttons[] = { { ID_ADD, QStyle::SP_FileDialogNewFolder }, { ID_DELETE, QStyle::SP_TrashIcon },
        { ID_BROWSE, QStyle::SP_DirOpenIcon }, { ID_RESERVED1, QStyle::SP_CustomBase },
        { ID_RESERVED2, QStyle::SP_CustomBase } };
    for (const auto &b : buttons) {
        QAction *a = m_bar->addAction(
            b.icon == QStyle::SP_CustomBase ? QIcon() : style()->standardIcon(b.icon), QString());
        a->setObjectName(QString::number(b.id));
        a->setToolTip(CCtrlTab2DDlgPage::toolTipText(b.id));
        a->setEnabled(b.id < ID_RESERVED1);
        connect(a, &QAction::triggered, this, [this, id = b.id] {
            if (id == ID_ADD)
                OnAdd();
            else if (id == ID_DELETE)
                OnDelete();
            else if (id == ID_BROWSE)
                OnBrowse();
        });
    }
    m_bar->show();
}

CMOXHistoryCombo::~CMOXHistoryCombo()
{
    // Detaching comes first, while both the combo and the history still exist.
    m_history->DetachCombo(this);
}

QAction *CMOXHistoryCombo::barAction(int id) const
{
    return m_bar ? m_bar->findChild<QAction *>(QString::number(id)) : nullptr;
}

void CMOXHistoryCombo::PlaceBar()
{
    const QSize s = m_bar->sizeHint();
    const QRect r = geometry();
    // right() is the last column inside the combo: at x 10 and width 100 it is 109, so the bar
    // starts at 111 and leaves one free column.
    m_bar->setGeometry(r.right() + 2, r.top() + (r.height() - s.height()) / 2, s.width(), s.height());
}

void CMOXHistoryCombo::SetControlsEnabled(bool enabled)
{
    setEnabled(enabled);
    m_bar->setEnabled(enabled);
    // The reserved actions are left out so that they stay disabled when the bar is enabled again.
    for (int id : { ID_ADD, ID_DELETE, ID_BROWSE })
        barAction(id)->setEnabled(enabled);
}

void CMOXHistoryCombo::OnAdd()
{
    const QString text = currentText().trimmed();
    if (text.isEmpty())
        return;
    m_history->Add(text);
    m_history->WriteList();
    m_history->RefreshCombos();
    // The row is looked up by text after the refresh, since its place in the list is up to the
    // history.
    setCurrentIndex(findText(text));
}

void CMOXHistoryCombo::OnDelete()
{
    const int at = currentIndex();
    if (at < 0)
        return;
    // The combo's row number serves as the history's index, so both must hold the paths in the
    // same order.
    m_history->Remove(at);
    m_history->WriteList();
    m_history->RefreshCombos();
}

void CMOXHistoryCombo::OnBrowse()
{
    CFileDialogEx dialog(true, QString(), QString(), 0, m_filter, this);
    const QString folder = QFileInfo(currentText()).absolutePath();
    if (!currentText().isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (dialog.DoModal() != 1)
        return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return;
    // OnAdd reads the edit text, so the path must be there before the call; the signal comes last,
    // when the history is already written.
    setEditText(files.first());
    OnAdd();
    emit browsed(files.first());
}
