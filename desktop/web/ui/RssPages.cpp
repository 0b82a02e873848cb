#include "desktop/web/ui/RssPages.h"

#include "desktop/controls/CtrlColorPickerButton.h"
#include "desktop/controls/CtrlTab2D.h"
#include "desktop/controls/CtrlTab2DDlg.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace rss;

namespace {

rsspages::FolderChooser &folderChooser()
{
    static rsspages::FolderChooser chooser = [](QWidget *owner, const QString &start) {
        QFileDialog dialog(owner, QStringLiteral("Choose the folder of the RSS feed data"), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        return pf::ui::execModal(&dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
            ? dialog.selectedFiles().constFirst()
            : QString();
    };
    return chooser;
}

QLabel *separator(const QString &text, QWidget *page)
{
    auto *label = new QLabel(text, page);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    label->setPalette(palette);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

template <typename W> W *withId(W *widget, int id)
{
    pf::ui::setControlId(widget, id);
    return widget;
}

QColor fromColorRef(pf::u32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The colour buttons in their order: current, new, old, important.
constexpr int colourWords[] = { ColourCurrent, ColourNew, ColourOld, ColourImportant };

pf::u32 toColorRef(const QColor &c)
{
    return pf::u32(c.red()) | (pf::u32(c.green()) << 8) | (pf::u32(c.blue()) << 16);
}

} // namespace

void rsspages::setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

// ---- RSS

CRssSettingsPage::CRssSettingsPage(CZRO_RSSManager *manager)
    : CCtrlTab2DDlgPage(IDD)
    , m_manager(manager)
{
    setObjectName(QString::number(IDD));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(separator(QStringLiteral("RSS Files Directory"), this));
    m_default = withId(new QCheckBox(QStringLiteral("&Use default directory"), this), IDC_USE_DEFAULT);
    layout->addWidget(m_default);
    auto *folderLine = new QHBoxLayout;
    m_edit = withId(new QLineEdit(this), IDC_FOLDER);
    m_browse = withId(new QPushButton(QStringLiteral("..."), this), IDC_BROWSE);
    folderLine->addWidget(m_edit, 1);
    folderLine->addWidget(m_browse);
    layout->addLayout(folderLine);
    layout->addWidget(separator(QStringLiteral("Unread Headline count settings"), this));
    m_unread = withId(new QComboBox(this), IDC_UNREAD);
    m_unread->addItems({ QStringLiteral("Don't show unread headline count"),
        QStringLiteral("Show unread headline counts in RSS folder"),
        QStringLiteral("Show unread headline count in Folder and all RSS subfolders") });
    layout->addWidget(m_unread);
    layout->addWidget(separator(QStringLiteral("Headline Text Colors"), this));
    auto *grid = new QGridLayout;
    const char *names[] = { "&Current ", "&New", "&Old", "&Important" };
    const int ids[] = { IDC_CURRENT, IDC_NEW, IDC_OLD, IDC_IMPORTANT };
    for (int i = 0; i < 4; ++i) {
        m_colours[i] = withId(
            new CCtrlColorPickerButton(this, QStringLiteral("Default"), QStringLiteral("Custom...")), ids[i]);
        auto *label = new QLabel(QString::fromLatin1(names[i]), this);
        label->setBuddy(m_colours[i]);
        grid->addWidget(label, i / 2, (i % 2) * 2);
        grid->addWidget(m_colours[i], i / 2, (i % 2) * 2 + 1);
        connect(m_colours[i], &CCtrlColorPickerButton::colorChanged, this, [this] {
            if (!m_filling)
                OnDataChanged();
        });
    }
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(m_default, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        m_useDefault = on;
        showFolder();
        OnDataChanged();
    });
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_folder = text;
        OnDataChanged();
    });
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        m_edit->selectAll();
        m_edit->setCursorPosition(0);
    });
    connect(m_browse, &QPushButton::clicked, this, &CRssSettingsPage::Browse);
    connect(m_unread, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            OnDataChanged();
    });
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_unread, m_default, m_edit, m_colours[0], m_colours[1], m_colours[2], m_colours[3] })
        w->setToolTip(toolTipText(w->objectName().toInt()));
}

bool CRssSettingsPage::OnInitDialog()
{
    m_bReady = true;
    return true;
}

void CRssSettingsPage::showFolder()
{
    // Folder texts are kept with backslashes; this system's paths show slashes.
    QString shown = m_useDefault ? m_manager->defaultFolderText() : m_folder;
    m_edit->setText(shown.replace(QLatin1Char('\\'), QLatin1Char('/')));
    m_edit->setEnabled(!m_useDefault);
    m_browse->setEnabled(!m_useDefault);
}

void CRssSettingsPage::fill(const RssPageValues &v)
{
    m_filling = true;
    m_useDefault = v.useDefaultFolder;
    m_folder = v.folder;
    m_default->setChecked(m_useDefault);
    showFolder();
    m_unread->setCurrentIndex(int(qBound<pf::u32>(0, v.settings.word(UnreadDisplay), 2)));
    for (int i = 0; i < 4; ++i)
        m_colours[i]->setColor(fromColorRef(v.settings.word(colourWords[i])));
    m_filling = false;
}

void CRssSettingsPage::take(RssPageValues *v) const
{
    v->useDefaultFolder = m_useDefault;
    v->folder = m_useDefault ? QString() : m_folder;
    v->settings.setWord(UnreadDisplay, pf::u32(m_unread->currentIndex()));
    for (int i = 0; i < 4; ++i)
        if (m_colours[i]->color().isValid())
            v->settings.setWord(colourWords[i], toColorRef(m_colours[i]->color()));
}

bool CRssSettingsPage::focusInFolderEdit() const
{
    return m_edit->hasFocus();
}

void CRssSettingsPage::Browse()
{
    // The page's folder, or its nearest existing parent.
    QString start = m_manager->expandPath(m_folder);
    while (!start.isEmpty() && !QFileInfo(start).isDir() && QFileInfo(start).absolutePath() != start)
        start = QFileInfo(start).absolutePath();
    const QString chosen = folderChooser()(this, start);
    if (chosen.isEmpty())
        return;
    m_folder = QDir::toNativeSeparators(chosen);
    m_edit->setText(m_folder);
    OnDataChanged();
}

// ---- Update

CRssUpdatePage::CRssUpdatePage(CZRO_RSSManager *)
    : CCtrlTab2DDlgPage(IDD)
{
    setObjectName(QString::number(IDD));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(separator(QStringLiteral("Headline Updates"), this));
    auto *grid = new QGridLayout;
    m_autoUpdate = withId(new QCheckBox(QStringLiteral("&Auto Update Headlines"), this), IDC_AUTO_UPDATE);
    m_intervalLabel = new QLabel(QStringLiteral("Default update interval:"), this);
    m_interval = withId(new QComboBox(this), IDC_INTERVAL);
    m_interval->addItems({ QStringLiteral("Every 10 minutes"), QStringLiteral("Every 15 minutes"),
        QStringLiteral("Every 30 minutes"), QStringLiteral("Hourly"), QStringLiteral("Every two hours"),
        QStringLiteral("Every three hours"), QStringLiteral("Every four hours"),
        QStringLiteral("Every six hours"), QStringLiteral("Every eight hours"),
        QStringLiteral("Every twelve hours"), QStringLiteral("Daily"), QStringLiteral("Weekly"),
        QStringLiteral("Monthly") });
    m_autoRemove = withId(new QCheckBox(QStringLiteral("Auto &Remove Headlines"), this), IDC_AUTO_REMOVE);
    m_storageLabel = new QLabel(QStringLiteral("Keep old headlines:"), this);
    m_storage = withId(new QComboBox(this), IDC_STORAGE);
    m_storage->addItems({ QStringLiteral("1 Day"), QStringLiteral("3 Days"), QStringLiteral("1 Week"),
        QStringLiteral("1 Month"), QStringLiteral("3 Month"), QStringLiteral("6 Month"),
        QStringLiteral("1 Year"), QStringLiteral("Forever") });
    grid->addWidget(m_autoUpdate, 0, 0, 1, 2);
    grid->addWidget(m_intervalLabel, 1, 0);
    grid->addWidget(m_interval, 1, 1);
    grid->addWidget(m_autoRemove, 2, 0, 1, 2);
    grid->addWidget(m_storageLabel, 3, 0);
    grid->addWidget(m_storage, 3, 1);
    layout->addLayout(grid);
    layout->addWidget(separator(QStringLiteral("Notifications"), this));
    m_notify = withId(new QCheckBox(QStringLiteral("Show &notify window when new headlines arrive"), this),
        IDC_SHOW_NOTIFY);
    m_sound = withId(new QCheckBox(QStringLiteral("&Play Notify Sound"), this), IDC_PLAY_SOUND);
    auto *hideLine = new QHBoxLayout;
    m_hideLabel = new QLabel(QStringLiteral("Hide the notify window after"), this);
    m_seconds = withId(new QSpinBox(this), IDC_HIDE_SECONDS);
    m_seconds->setRange(0, maxAutoHideSeconds);
    m_secondsLabel = new QLabel(QStringLiteral("seconds"), this);
    hideLine->addWidget(m_hideLabel);
    hideLine->addWidget(m_seconds);
    hideLine->addWidget(m_secondsLabel);
    hideLine->addStretch(1);
    layout->addWidget(m_notify);
    layout->addWidget(m_sound);
    layout->addLayout(hideLine);
    layout->addStretch(1);
    for (QCheckBox *box : { m_autoUpdate, m_autoRemove, m_notify, m_sound })
        connect(box, &QCheckBox::toggled, this, [this] {
            if (m_filling)
                return;
            updateEnabling();
            OnDataChanged();
        });
    connect(m_interval, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_intervalEntry = i;
        OnDataChanged();
    });
    connect(m_storage, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_filling || i < 0)
            return;
        m_storageEntry = i;
        OnDataChanged();
    });
    // Told only when the number really changed.
    connect(m_seconds, &QSpinBox::valueChanged, this, [this] {
        if (!m_filling)
            OnDataChanged();
    });
    for (QWidget *w : std::initializer_list<QWidget *> {
             m_autoUpdate, m_interval, m_autoRemove, m_storage, m_notify, m_sound, m_seconds })
        w->setToolTip(toolTipText(w->objectName().toInt()));
}

bool CRssUpdatePage::OnInitDialog()
{
    m_bReady = true;
    return true;
}

void CRssUpdatePage::updateEnabling()
{
    const bool update = m_autoUpdate->isChecked();
    m_intervalLabel->setEnabled(update);
    m_interval->setEnabled(update);
    m_interval->setCurrentIndex(update ? m_intervalEntry : -1);
    const bool remove = m_autoRemove->isChecked();
    m_storageLabel->setEnabled(remove);
    m_storage->setEnabled(remove);
    m_storage->setCurrentIndex(remove ? m_storageEntry : -1);
    const bool notify = m_notify->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> { m_sound, m_hideLabel, m_seconds, m_secondsLabel })
        w->setEnabled(notify);
}

void CRssUpdatePage::fill(const RssSettings &s)
{
    m_filling = true;
    m_autoUpdate->setChecked(s.word(AutoUpdate) != 0);
    m_intervalEntry = int(qBound<pf::u32>(1, s.word(Interval), 13)) - 1;
    m_autoRemove->setChecked(s.word(AutoRemove) != 0);
    m_storageEntry = int(qBound<pf::u32>(1, s.word(StoragePeriod), 8)) - 1;
    m_notify->setChecked(s.word(ShowNotify) != 0);
    m_sound->setChecked(s.word(PlaySound) != 0);
    m_seconds->setValue(int(qMin<pf::u32>(s.word(AutoHideSeconds), maxAutoHideSeconds)));
    updateEnabling();
    m_filling = false;
}

void CRssUpdatePage::take(RssSettings *s) const
{
    s->setWord(AutoUpdate, m_autoUpdate->isChecked() ? 1 : 0);
    s->setWord(Interval, pf::u32(m_intervalEntry + 1));
    s->setWord(AutoRemove, m_autoRemove->isChecked() ? 1 : 0);
    s->setWord(StoragePeriod, pf::u32(m_storageEntry + 1));
    s->setWord(ShowNotify, m_notify->isChecked() ? 1 : 0);
    s->setWord(PlaySound, m_sound->isChecked() ? 1 : 0);
    s->setWord(AutoHideSeconds, pf::u32(m_seconds->value()));
}

// ---- both

CRssPages::CRssPages(CZRO_RSSManager *manager, CCtrlTab2DDlg *dialog)
    : m_dialog(dialog)
    , m_rss(new CRssSettingsPage(manager))
    , m_update(new CRssUpdatePage(manager))
{
    if (!dialog)
        return;
    dialog->InsertRow(0, QStringLiteral("Settings"), QStringLiteral("RSS Feed Control Settings"));
    dialog->InsertPage(0, 0, QStringLiteral("Settings"), QStringLiteral("RSS Feed Control Settings"), m_rss);
    dialog->InsertRow(1, QStringLiteral("Update"), QStringLiteral("Headline Update"));
    dialog->InsertPage(1, 0, QStringLiteral("Update"), QStringLiteral("Headline Update"), m_update);
    if (dialog->isVisible() && dialog->container()) {
        dialog->container()->SelectTab(0, 0);
        dialog->container()->SelectTab(1, 0);
        dialog->container()->SelectTab(0, 0);
    }
}

CRssPages::~CRssPages()
{
    if (!m_dialog) {
        delete m_rss;
        delete m_update;
    }
}

void CRssPages::fill(const RssPageValues &values)
{
    m_values = values;
    m_rss->fill(values);
    m_update->fill(values.settings);
}

RssPageValues CRssPages::values() const
{
    RssPageValues v = m_values;
    m_rss->take(&v);
    m_update->take(&v.settings);
    return v;
}

bool CRssPages::isOwnPage(CCtrlTab2DDlgPage *page) const
{
    return page && (page == m_rss || page == m_update);
}

void CRssPages::showTabStrip(CCtrlTab2DDlg *dialog, bool show)
{
    if (dialog && dialog->container())
        dialog->container()->ShowTabStrip(show);
}

void CRssPages::removeFromDialog(CCtrlTab2DDlg *dialog)
{
    if (!dialog)
        return;
    dialog->RemoveAllPages(true);
    m_dialog = dialog;
}

bool CRssPages::focusInFolderEdit() const
{
    return m_rss->focusInFolderEdit();
}

QWidget *CRssPages::window() const
{
    return m_rss->isVisible() ? m_rss->window() : nullptr;
}

void rsspages::RegisterRssPages()
{
    CZRO_RSSManager::setPagesFactory([](CZRO_RSSManager *manager, CCtrlTab2DDlg *dialog) {
        return std::unique_ptr<IRssPages>(std::make_unique<CRssPages>(manager, dialog));
    });
}
