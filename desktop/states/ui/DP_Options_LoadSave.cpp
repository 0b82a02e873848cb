/*
 * The page edits how the desktop is saved, the autosave interval and the template folder, writing
 * changes straight into the copies. OnInitDialog builds and connects the controls, and
 * LoadFromCopies fills them with m_filling set so that the handlers ignore it. A typed path passes
 * through two stages: a keystroke stores the raw text and clears the icon, then
 * NormalizeTemplatePath settles separators and icon when the edit is finished. A browsed folder
 * goes into the copies first and reaches the edit by a reload.
 */
#include "desktop/states/ui/DP_Options_LoadSave.h"

#include "desktop/controls/CtrlDropEdits.h"
#include "desktop/controls/CtrlRangeSpin.h"
#include "desktop/controls/ShellAutoComplete.h"
#include "desktop/states/ui/OptionPageControls.h"
#include "platform/core/IUserPrompts.h"
#include "platform/shell/gui/ShellIconHelpers.h"
#include "platform/ui/ControlId.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

CDP_Options_LoadSave::CDP_Options_LoadSave(
    CZRO_LoadSaveOptions::Copies *copies, FolderChooser chooser, pf::IUserPrompts &prompts)
    : CCtrlTab2DDlgPage(templateId, nullptr, true)
    , m_copies(copies)
    , m_chooser(std::move(chooser))
    , m_prompts(prompts)
{
}

// Defined here because m_completion is a unique_ptr to a class the header only declares; deleting
// it needs the full type.
CDP_Options_LoadSave::~CDP_Options_LoadSave() = default;

// Climbs one parent at a time until a folder exists. With only /home/u present, /home/u/a/b is
// tried, then /home/u/a, and /home/u is returned. An empty path gives the home folder.
QString CDP_Options_LoadSave::browseStart(const QString &path)
{
    QString at = QDir::cleanPath(path);
    while (!at.isEmpty() && !QFileInfo(at).isDir()) {
        const QString up = QFileInfo(at).path();
        // A root is its own parent, so the climb must end here or it would loop forever on a root
        // that does not exist.
        if (up == at)
            break;
        at = up;
    }
    return QFileInfo(at).isDir() ? at : QDir::homePath();
}

bool CDP_Options_LoadSave::OnInitDialog()
{
    auto *layout = new QVBoxLayout(this);
    auto *saving = new QGroupBox(QStringLiteral("Saving"));
    auto *grid = new QGridLayout(saving);
    auto *group = new QButtonGroup(saving);
    const std::pair<int, const char *> choices[]
        = { { 5262, "Confirm saving while closing VD or loading new desktop" },
              { 5273, "&Autosave while closing VD or loading new desktop" },
              { 5263, "Autosave when &changes are made to the desktop" }, { 5264, "Autosave &Every" } };
    // The row number becomes the button's id in the group and so the saveOption value: 5262 is 0,
    // 5273 is 1, 5263 is 2 and 5264 is 3. Reordering the table changes what is stored.
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(QString::fromUtf8(choices[i].second));
        pf::ui::setControlId(radio, choices[i].first);
        group->addButton(radio, i);
        grid->addWidget(radio, i, 0);
        m_choices[size_t(i)] = radio;
    }
    m_minutes = new CCtrlRangeSpin;
    pf::ui::setControlId(m_minutes, IDC_MINUTES);
    // Raises the spin box from its initial 0 to 1. The valueChanged handler is connected further
    // down, so this step cannot reach the copies.
    m_minutes->setRange(1, 600);
    // Told once the edit has finished correcting the value.
    m_minutes->outOfRange = [this](int) {
        // Queued, so the message opens after the current event has been handled. With the page as
        // context object, a call still waiting is dropped if the page is destroyed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_prompts.warning({ .text = QStringLiteral("Autosave interval is out of range. It should be "
                                                           "between 1 and 600 min.\nInterval value will be "
                                                           "adjusted to the range limits."),
                    .caption = QStringLiteral("Velunor Desktop Warning!"),
                    .owner = this });
            },
            Qt::QueuedConnection);
    };
    auto *minutes = new QHBoxLayout;
    minutes->addWidget(m_minutes);
    minutes->addWidget(new QLabel(QStringLiteral("min")));
    // Grid row 3 is the row of the "Autosave Every" button, which the minutes belong to.
    grid->addLayout(minutes, 3, 1);
    layout->addWidget(saving);
    auto *templates = new QGroupBox(QStringLiteral("New Desktop Templates"));
    auto *row = new QHBoxLayout(templates);
    // The folder's icon before the text, a "..." button and the file
    // system's completion.
    m_path = new CCtrlXPDropEditWithIcon;
    pf::ui::setControlId(m_path, IDC_PATH);
    m_path->SetButtonKind(CCtrlDropEditBase::PushButton);
    // Held as a member, so it is destroyed before the base class deletes the edit it is attached
    // to.
    m_completion = std::make_unique<CShellAutoComplete>();
    m_completion->Attach(m_path, true, nullptr);
    auto *label = new QLabel(QStringLiteral("&Path:"));
    label->setBuddy(m_path);
    row->addWidget(label);
    row->addWidget(m_path, 1);
    layout->addWidget(templates);
    layout->addStretch(1);
    // The idClicked signal comes from a click and not from setChecked. Clicking the choice already
    // stored changes nothing and is not reported.
    connect(group, &QButtonGroup::idClicked, this, [this](int choice) {
        if (m_filling || !m_copies || m_copies->saveOption == choice)
            return;
        m_copies->saveOption = choice;
        // Must follow the assignment, since enable() reads saveOption from the copies and not from
        // the buttons.
        enable();
        OnDataChanged(0);
    });
    connect(m_minutes, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_filling || !m_copies || m_copies->minutes == value)
            return;
        m_copies->minutes = value;
        OnDataChanged(0);
    });
    connect(m_path, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_filling || !m_copies)
            return;
        m_copies->templatesPath = text;
        // The icon goes until the typed text is taken.
        if (!std::exchange(m_typed, true))
            m_path->SetIcon({});
        OnDataChanged(0);
    });
    // Leaving the edit or Enter in it takes the typed path.
    connect(m_path, &QLineEdit::editingFinished, this, [this] { NormalizeTemplatePath(); });
    connect(m_path, &CCtrlXPDropEditWithIcon::buttonCommand, this, [this] {
        if (!m_copies || !m_chooser)
            return;
        // The dialog starts from the stored path, which textEdited keeps up to date with each
        // keystroke, so it may be half typed; browseStart then finds an existing folder.
        const QString chosen = m_chooser(
            QStringLiteral("Select Desktop Template Directory:"), browseStart(m_copies->templatesPath));
        if (chosen.isEmpty() || chosen == m_copies->templatesPath)
            return;
        m_copies->templatesPath = chosen;
        // The reload shows the folder and its icon but also clears m_bChanged, so the change has
        // to be reported after it.
        LoadFromCopies();
        OnDataChanged(0);
    });
    AddIdToolTips(this, { 5262, 5273, 5263, 5264, IDC_MINUTES, IDC_PATH });
    LoadFromCopies();
    m_bReady = true;
    return true;
}

void CDP_Options_LoadSave::enable()
{
    // Choice 3 is "Autosave Every", the one that uses the interval.
    m_minutes->setEnabled(m_copies && m_copies->saveOption == 3);
}

void CDP_Options_LoadSave::LoadFromCopies()
{
    if (!m_copies || !m_minutes)
        return;
    const bool ready = m_bReady;
    m_bReady = false;
    m_filling = true;
    // The buttons are exclusive, so unchecking the current one has no effect by itself; it goes
    // off when the loop checks another.
    for (int i = 0; i < 4; ++i)
        m_choices[size_t(i)]->setChecked(m_copies->saveOption == i);
    m_minutes->setValue(CZRO_LoadSaveOptions::clampMinutes(m_copies->minutes));
    m_path->setText(m_copies->templatesPath);
    // Runs while m_filling is set: if the separators change, the copies take the new text but no
    // change is reported.
    NormalizeTemplatePath();
    enable();
    m_filling = false;
    m_bChanged = false;
    m_bReady = ready;
}

void CDP_Options_LoadSave::NormalizeTemplatePath()
{
    if (!m_path)
        return;
    // This system's own separators: a backslash would be part of a name here.
    const QString text = QDir::toNativeSeparators(m_path->text());
    // The earlier value is kept and put back, because LoadFromCopies calls this with the flag
    // already set and still needs it afterwards.
    const bool wasFilling = std::exchange(m_filling, true);
    m_path->setText(text);
    m_path->selectAll();
    m_filling = wasFilling;
    // Typing has already stored the text, so this differs only when the separators were converted.
    // Leaving the edit without such a conversion reports nothing.
    if (m_copies && text != m_copies->templatesPath) {
        m_copies->templatesPath = text;
        if (!m_filling)
            OnDataChanged(0);
    }
    // No icon for no path, the plain one for a path that names no folder.
    QIcon icon;
    if (!text.isEmpty())
        icon = QFileInfo(text).isDir() ? GetFileIcon(text, true) : pf::shell::FileIcons::instance().icon(0);
    m_path->SetIcon(icon);
    // Lets the next keystroke clear the icon again; the handler clears it just for the first edit
    // after this point.
    m_typed = false;
}
