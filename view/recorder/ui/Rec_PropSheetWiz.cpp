#include "view/recorder/ui/Rec_PropSheetWiz.h"

#include "desktop/controls/CtrlCaptionStatic.h"
#include "desktop/controls/SeparatorLabel.h"
#include "desktop/controls/password/CtrlPasswordEdit.h"
#include "interfaces/IHostBrowser.h"
#include "interfaces/ILinkFolder.h"
#include "interfaces/LoginInterfaces.h"
#include "interfaces/RecorderInterfaces.h"
#include "platform/com/ClassRegistry.h"
#include "platform/fs/ReplaceFile.h"
#include "platform/image/ImageList.h"
#include "platform/shell/IEnumIDList.h"
#include "platform/shell/ItemIds.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellIids.h"
#include "platform/shell/ShellTypes.h"
#include "platform/shell/gui/FileIcons.h"
#include "platform/storage/IStream.h"
#include "platform/ui/ControlId.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/strings/StringTable.h"
#include "strings/VrRecorder.h"
#include "view/previewer/PreviewerModule.h"
#include "view/recorder/RecorderService.h"
#include "view/recorder/core/IconFileBuilder.h"
#include "view/recorder/ui/RecorderDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

using pf::ComPtr;
using pf::HResult;
using pf::loadString;
using namespace rec_wizard;

namespace {

constexpr int kHeader = 3065;
constexpr int kSidePicture1 = 1044;
constexpr int kSidePicture2 = 1068;
constexpr int kPasswordLabel = 3034;
constexpr int kConfirmLabel = 1035;
constexpr int kPasswordNote = 1071;
constexpr int kTypeFolder = 1038, kTypeSection = 1037, kTypeLogin = 1039, kTypeLogout = 1040;
constexpr int kModeVisible = 1041, kModeSilent = 1040, kStartAddress = 1062;
constexpr int kName = 1009, kCaption = 1015, kSyncCaption = 1039, kTooltip = 1014, kSyncTooltip = 1040;
constexpr int kComment = 1010, kChangeIcon = 3036, kResetIcon = 3037, kLargeIcon = 3039, kSmallIcon = 3038;
constexpr int kCabinetBox = 1058, kDrawerBox = 1059, kPositionBox = 1060;
constexpr int kFolderTree = 3000;
constexpr int kLoginName = 1075, kScriptBox = 1076, kLogoutBox = 3044;
constexpr int kNameLength = 254;
constexpr int kUrlBuffer = 2084;
constexpr unsigned kBackNext = CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_NEXT;

// The login store, made afresh for each use and released after it.
HResult createLoginManager(ComPtr<ILoginStore> *out)
{
    return createLoginStore(*out);
}

QString textOf(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8);
}

// A text the session hands out by the recorder's buffer rules.
template <class Get> QByteArray sessionText(Get get, int room)
{
    QByteArray buffer(room + 1, '\0');
    int size = room;
    if (pf::failed(get(buffer.data(), &size)))
        return {};
    return QByteArray(buffer.constData());
}

QString hexCode(int id, HResult code)
{
    return loadString(id).replace(QLatin1String("%x"), QString::number(pf::u32(code), 16));
}

// Whether the recording holds a typed value of a password field.
bool holdsPasswordValue(IRecorderSession *session)
{
    int forms = 0;
    if (!session || pf::failed(session->GetFormCount(&forms)))
        return false;
    for (int i = 0; i < forms; ++i) {
        int count = 0;
        FieldEntry *fields = nullptr;
        if (pf::failed(session->GetFormFields(i, &count, &fields, 0)) || !fields)
            continue;
        bool found = false;
        for (int k = 0; k < count && !found; ++k)
            found = fields[k].type && qstricmp(fields[k].type, "password") == 0 && fields[k].value
                && fields[k].value[0];
        pf::shell::shellFree(fields);
        if (found)
            return true;
    }
    return false;
}

QByteArray streamBytes(pf::IStream *stream)
{
    pf::StatStg stat;
    QByteArray bytes;
    if (!stream || pf::failed(stream->Stat(&stat, 1)) || pf::failed(recorder_stream::seekTo(stream, 0))
        || pf::failed(recorder_stream::readExact(stream, stat.size, &bytes)))
        return {};
    return bytes;
}

QLabel *iconLabel(int id, int size, QWidget *parent)
{
    auto *l = new QLabel(parent);
    pf::ui::setControlId(l, id);
    l->setFixedSize(size + 8, size + 8);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

QLineEdit *lineEdit(int id, QWidget *parent, int limit = kNameLength)
{
    auto *e = new QLineEdit(parent);
    pf::ui::setControlId(e, id);
    e->setMaxLength(limit);
    return e;
}

// A drop-down list that tells when its list opens.
class DropList final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> onOpen;
    void showPopup() override
    {
        if (onOpen)
            onOpen();
        QComboBox::showPopup();
    }
};

} // namespace

namespace rec_wizard {

int nextPage(int current, int itemType)
{
    switch (current) {
    case Start:
        return Type;
    case Type:
        return itemType == LogoutItem ? Logout : Mode;
    case Mode:
        return itemType == LogoutItem ? 0 : Protect;
    case Protect:
        switch (itemType) {
        case SectionTab:
            return Node;
        case BookmarkFolder:
            return Folder;
        case LoginItem:
            return Login;
        default:
            return 0;
        }
    case Node:
        return itemType == SectionTab ? LocationN : 0;
    case Folder:
        return itemType == BookmarkFolder ? LocationF : 0;
    case LocationF:
    case LocationN:
    case Login:
    case Logout:
        return Finish;
    default:
        return 0;
    }
}

int previousPage(int current, int itemType)
{
    switch (current) {
    case Type:
        return Start;
    case Mode:
        return Type;
    case Protect:
        return Mode;
    case Folder:
    case Node:
    case Login:
        return Protect;
    case Logout:
        return Type;
    case LocationF:
    case LocationN:
        return itemType == BookmarkFolder ? Folder : itemType == SectionTab ? Node : 0;
    case Finish:
        switch (itemType) {
        case SectionTab:
            return LocationN;
        case BookmarkFolder:
            return LocationF;
        case LoginItem:
            return Login;
        default:
            return Logout;
        }
    default:
        return 0;
    }
}

QString folderNameFromTitle(const QString &title)
{
    QString name;
    for (const QChar c : title) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        name += QStringLiteral("<>:\"/\\|").contains(c) ? QLatin1Char('-') : c;
    }
    return name;
}

bool isBadFolderName(const QString &name)
{
    if (name.isEmpty())
        return true;
    for (const QChar c : name)
        if (QStringLiteral("<>:\"/\\|").contains(c))
            return true;
    return false;
}

} // namespace rec_wizard

// ---- the pages -------------------------------------------------------------

class CRec_PropPgWizBase : public WizardPage
{
public:
    CRec_PropPgWizBase(CRec_PropSheetWiz *sheet, int id, int headerId,
        const QString &caption = QStringLiteral("Folder/Section Creation Wizard"))
        : WizardPage(caption)
        , m_wiz(sheet)
    {
        setPageId(id);
        pf::ui::setControlId(this, id);
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        if (headerId) {
            auto *header = new CCtrlCaptionStatic(this);
            pf::ui::setControlId(header, kHeader);
            header->SetIcon(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
            header->SetText(loadString(headerId));
            m_layout->addWidget(header);
            m_body = new QVBoxLayout;
            m_body->setContentsMargins(24, 8, 24, 8);
            m_layout->addLayout(m_body, 1);
        }
    }
    bool OnSetActive() override
    {
        setButtons(kBackNext);
        return true;
    }
    // Checks and takes the page's values; false keeps the page.
    virtual bool leaveForward() { return true; }
    int OnWizardNext() override
    {
        if (!leaveForward())
            return -1;
        const int next = nextPage(pageId(), m_wiz->itemType());
        return next ? next : -1;
    }
    int OnWizardBack() override { return m_wiz->moveBy(false); }

protected:
    CRec_PropSheetWiz *m_wiz;
    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_body = nullptr;
};

int CRec_PropSheetWiz::moveBy(bool forward)
{
    WizardPage *page = GetActivePage();
    if (!page)
        return -1;
    if (forward)
        return page->OnWizardNext();
    m_goingBack = true;
    const int previous = previousPage(page->pageId(), m_itemType);
    m_goingBack = false;
    return previous ? previous : -1;
}

namespace {

// The welcome and the closing page: white, a picture at the left, two
// navy title lines.
class ExteriorPage : public CRec_PropPgWizBase
{
public:
    ExteriorPage(CRec_PropSheetWiz *sheet, int id, int pictureId, int title1, const QString &line1,
        int title2, const QString &line2)
        : CRec_PropPgWizBase(sheet, id, 0)
    {
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
        auto *row = new QHBoxLayout;
        auto *picture = new QLabel(this);
        pf::ui::setControlId(picture, pictureId);
        picture->setFixedWidth(120);
        picture->setStyleSheet(QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #244f9e, stop:1 #0a2a6b);"));
        row->addWidget(picture);
        m_text = new QVBoxLayout;
        m_text->setContentsMargins(16, 16, 16, 16);
        for (const auto &[id2, text] : { std::pair { title1, line1 }, std::pair { title2, line2 } }) {
            auto *l = new QLabel(text, this);
            pf::ui::setControlId(l, id2);
            QFont big = l->font();
            big.setBold(true);
            big.setPixelSize(18);
            l->setFont(big);
            l->setStyleSheet(QStringLiteral("color: #000080;"));
            m_text->addWidget(l);
        }
        m_text->addSpacing(12);
        row->addLayout(m_text, 1);
        m_layout->addLayout(row, 1);
    }
    QLabel *addText(int id, const QString &text)
    {
        auto *l = new QLabel(text, this);
        pf::ui::setControlId(l, id);
        l->setWordWrap(true);
        m_text->addWidget(l);
        return l;
    }
    void finishLayout() { m_text->addStretch(1); }

private:
    QVBoxLayout *m_text;
};

class StartPage final : public ExteriorPage
{
public:
    explicit StartPage(CRec_PropSheetWiz *sheet)
        : ExteriorPage(sheet, Start, kSidePicture1, 1043, QStringLiteral("Welcome to the creation wizard"),
            1042, QStringLiteral("of recorded links"))
    {
        addText(1061,
            QStringLiteral("This wizard stores the sequence of actions you just completed.  Follow the "
                           "instructions in the following dialogs to save your sequence."));
        addText(1063, QStringLiteral("Click Next to continue or Cancel to Exit the wizard."));
        finishLayout();
    }
    bool OnSetActive() override
    {
        setButtons(CWP_PropertySheetEx::PSWIZB_NEXT);
        return true;
    }
};

class FinishPage final : public ExteriorPage
{
public:
    explicit FinishPage(CRec_PropSheetWiz *sheet)
        : ExteriorPage(sheet, Finish, kSidePicture2, 3038, QStringLiteral("Complete the sequence -"), 3039,
            QStringLiteral("Record the Link"))
    {
        m_note = addText(kFinishText,
            QStringLiteral("You are now ready to create your sequence in an Velunor Bookmark Tree or Section "
                           "Tab depending on your selection.\n\n\n\nSelect the Finish button to complete the "
                           "process."));
        finishLayout();
    }
    bool OnSetActive() override
    {
        if (!m_wiz->finished())
            setButtons(CWP_PropertySheetEx::PSWIZB_BACK | CWP_PropertySheetEx::PSWIZB_FINISH);
        return true;
    }
    bool OnWizardFinish() override
    {
        // After a made item the button reads "Close" and closes.
        if (m_wiz->finished())
            return true;
        if (m_wiz->runFinish()) {
            m_note->setText(loadString(IDS_REC_WIZ_CREATED));
            sheet()->SetFinishText(loadString(IDS_REC_WIZ_CLOSE));
            if (QWidget *cancel
                = sheet()->findChild<QWidget *>(QString::number(CWP_PropertySheetEx::IDCANCEL)))
                cancel->setEnabled(false);
        }
        return false;
    }

private:
    QLabel *m_note;
};

class TypePage final : public CRec_PropPgWizBase
{
public:
    explicit TypePage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Type, IDS_REC_HDR_TYPE)
    {
        const std::pair<int, const char *> radios[] = { { kTypeFolder, "Create an Velunor Bookmark &folder" },
            { kTypeSection, "Create a Section &Tab" }, { kTypeLogin, "Create a Login item" },
            { kTypeLogout, "Create a Logout item" } };
        for (const auto &[id, text] : radios) {
            auto *r = new QRadioButton(QString::fromLatin1(text), this);
            pf::ui::setControlId(r, id);
            m_body->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [this, id](bool on) {
                if (on)
                    m_wiz->setItemType(id == kTypeSection ? SectionTab
                            : id == kTypeFolder           ? BookmarkFolder
                            : id == kTypeLogin            ? LoginItem
                                                          : LogoutItem);
            });
            // Login items need a desktop that keeps logins.
            if ((id == kTypeLogin || id == kTypeLogout) && !previewer_module::loginItems())
                r->hide();
            if (id == kTypeFolder)
                r->setChecked(true);
        }
        m_body->addStretch(1);
        m_wiz->setItemType(BookmarkFolder);
    }
};

class ModePage final : public CRec_PropPgWizBase
{
public:
    explicit ModePage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Mode, IDS_REC_HDR_MODE)
    {
        m_body->addWidget(makeSeparatorLabel(1064, QStringLiteral("Playback mode"), this));
        auto *visible = new QRadioButton(QStringLiteral("&Visible"), this);
        auto *silent = new QRadioButton(QStringLiteral("&Silent"), this);
        pf::ui::setControlId(visible, kModeVisible);
        pf::ui::setControlId(silent, kModeSilent);
        m_body->addWidget(visible);
        m_body->addWidget(silent);
        m_body->addWidget(makeSeparatorLabel(1063, QStringLiteral("Start page address"), this));
        m_address = lineEdit(kStartAddress, this, kUrlBuffer);
        m_address->setReadOnly(true);
        m_body->addWidget(m_address);
        m_body->addStretch(1);
        connect(visible, &QRadioButton::toggled, this,
            [this](bool on) { m_wiz->setPlaybackMode(on ? playback_mode::Visible : playback_mode::Silent); });
        visible->setChecked(true);
    }
    void OnInitDialog() override
    {
        IRecorderSession *s = m_wiz->session();
        m_address->setText(textOf(
            sessionText([s](char *b, int *n) { return s ? s->GetStartUrl(b, n) : pf::E_FAIL; }, kUrlBuffer)));
    }

private:
    QLineEdit *m_address;
};

class ProtectPage final : public CRec_PropPgWizBase
{
public:
    explicit ProtectPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Protect, IDS_REC_HDR_PROTECT)
    {
        m_body->addWidget(makeSeparatorLabel(1070, QStringLiteral("Security Level"), this));
        m_off = new QRadioButton(QStringLiteral("&Do not  protect the link"), this);
        m_on = new QRadioButton(QStringLiteral("&Enable security and protect the link"), this);
        pf::ui::setControlId(m_off, kRadioNoProtect);
        pf::ui::setControlId(m_on, kRadioProtect);
        m_body->addWidget(m_off);
        m_body->addWidget(m_on);
        m_body->addWidget(makeSeparatorLabel(1069, QStringLiteral("Password"), this));
        auto *grid = new QGridLayout;
        m_entryLabel = new QLabel(QStringLiteral("Enter &Password:"), this);
        m_confirmLabel = new QLabel(QStringLiteral("&Confirm Password:"), this);
        pf::ui::setControlId(m_entryLabel, kPasswordLabel);
        pf::ui::setControlId(m_confirmLabel, kConfirmLabel);
        m_entry = new CCtrlPasswordEdit(this);
        m_confirm = new CCtrlPasswordEdit(this);
        pf::ui::setControlId(m_entry, kPassword);
        pf::ui::setControlId(m_confirm, kConfirm);
        m_entryLabel->setBuddy(m_entry);
        m_confirmLabel->setBuddy(m_confirm);
        grid->addWidget(m_entryLabel, 0, 0);
        grid->addWidget(m_entry, 0, 1);
        grid->addWidget(m_confirmLabel, 1, 0);
        grid->addWidget(m_confirm, 1, 1);
        m_body->addLayout(grid);
        m_note = new QLabel(loadString(IDS_REC_PASSWORD_NOTE)
                                .replace(QLatin1String("%i"), QString::number(kMinimumPasswordLength)),
            this);
        pf::ui::setControlId(m_note, kPasswordNote);
        m_body->addWidget(m_note);
        m_body->addStretch(1);
        connect(m_off, &QRadioButton::clicked, this, [this] {
            if (!m_on->isChecked())
                m_wiz->setProtection(recording_protection::None);
            updateEnabling();
        });
        connect(m_on, &QRadioButton::clicked, this, [this] {
            if (m_on->isChecked())
                m_wiz->setProtection(recording_protection::Password);
            updateEnabling();
        });
    }
    void OnInitDialog() override
    {
        int mode = recording_protection::None;
        if (ComPtr<IRecorderService> service = m_wiz->service();
            !service || pf::failed(service->GetDefaultProtection(&mode)))
            mode = recording_protection::None;
        // A typed password is kept only under a password; a recording made
        // with an empty password counts as unprotected.
        if (holdsPasswordValue(m_wiz->session()))
            mode = recording_protection::Password;
        if (mode != recording_protection::Password)
            mode = recording_protection::None;
        m_wiz->setProtection(mode);
        (mode ? m_on : m_off)->setChecked(true);
        updateEnabling();
    }
    bool leaveForward() override
    {
        m_wiz->setPassword(m_entry->password().toUtf8());
        if (m_wiz->protection() != recording_protection::Password)
            return true;
        if (m_entry->password().toUtf8() != m_confirm->password().toUtf8()) {
            m_wiz->errorBox(IDS_REC_PASSWORD_DIFFERENT);
            return false;
        }
        if (m_entry->password().toUtf8().size() < kMinimumPasswordLength) {
            m_wiz->errorBox(loadString(IDS_REC_PASSWORD_SHORT)
                                .replace(QLatin1String("%i"), QString::number(kMinimumPasswordLength)));
            return false;
        }
        return true;
    }

private:
    void updateEnabling()
    {
        const bool on = m_wiz->protection() != recording_protection::None;
        for (QWidget *w :
            std::initializer_list<QWidget *> { m_entryLabel, m_entry, m_confirmLabel, m_confirm, m_note })
            w->setEnabled(on);
    }
    QRadioButton *m_off, *m_on;
    QLabel *m_entryLabel, *m_confirmLabel, *m_note;
    CCtrlPasswordEdit *m_entry, *m_confirm;
};

// The large and small icon statics of the Node and Folder pages.
struct IconPair
{
    QLabel *large = nullptr;
    QLabel *small = nullptr;
    void show(const QImage &big, const QImage &little)
    {
        large->setPixmap(big.isNull() ? QPixmap() : QPixmap::fromImage(big));
        small->setPixmap(little.isNull() ? QPixmap() : QPixmap::fromImage(little));
    }
    void add(QWidget *page, QBoxLayout *into)
    {
        large = iconLabel(kLargeIcon, 32, page);
        small = iconLabel(kSmallIcon, 16, page);
        auto *row = new QHBoxLayout;
        row->addWidget(large);
        row->addWidget(small);
        row->addStretch(1);
        into->addLayout(row);
    }
};

// The images of the desktop's icon at the host's index; nulls without.
bool storeImages(IHostBrowser *host, QWidget *window, pf::Guid *icon, bool choose, QImage *large,
    QImage *small, HResult *result = nullptr)
{
    *large = *small = QImage();
    void *bigList = nullptr, *smallList = nullptr;
    pf::i32 index = -1;
    const HResult r
        = host ? host->GetStoreIcon(window, &bigList, &smallList, icon, &index, choose) : pf::E_FAIL;
    if (result)
        *result = r;
    if (pf::failed(r) || index == -1 || !bigList || !smallList)
        return false;
    *large = static_cast<pf::image::ImageList *>(bigList)->icon(index);
    *small = static_cast<pf::image::ImageList *>(smallList)->icon(index);
    return true;
}

class NodePage final : public CRec_PropPgWizBase
{
public:
    explicit NodePage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Node, IDS_REC_HDR_NODE)
    {
        auto *form = new QFormLayout;
        m_name = lineEdit(kName, this);
        m_caption = lineEdit(kCaption, this);
        m_tooltip = lineEdit(kTooltip, this);
        m_syncCaption = new QCheckBox(QStringLiteral("&Synchronize Caption with Name"), this);
        m_syncTooltip = new QCheckBox(QStringLiteral("S&ynchronize Tooltip with Name"), this);
        pf::ui::setControlId(m_syncCaption, kSyncCaption);
        pf::ui::setControlId(m_syncTooltip, kSyncTooltip);
        m_comment = new QPlainTextEdit(this);
        pf::ui::setControlId(m_comment, kComment);
        m_comment->setFixedHeight(52);
        form->addRow(QStringLiteral("N&ame:"), m_name);
        form->addRow(QStringLiteral("&Caption:"), m_caption);
        form->addRow(QString(), m_syncCaption);
        form->addRow(QStringLiteral("&Tooltip:"), m_tooltip);
        form->addRow(QString(), m_syncTooltip);
        form->addRow(QStringLiteral("Co&mment:"), m_comment);
        m_body->addLayout(form);
        auto *iconRow = new QHBoxLayout;
        m_icons.add(this, iconRow);
        auto *change = new QPushButton(QStringLiteral("Change &Icon"), this);
        pf::ui::setControlId(change, kChangeIcon);
        change->setAutoDefault(false);
        iconRow->addWidget(change);
        m_body->addLayout(iconRow);
        m_body->addStretch(1);
        // The caption and tooltip follow the name when it loses the focus.
        connect(m_name, &QLineEdit::editingFinished, this, [this] { follow(); });
        connect(m_syncCaption, &QCheckBox::toggled, this, [this](bool on) {
            m_followCaption = on;
            if (on)
                m_caption->setText(m_name->text());
        });
        connect(m_syncTooltip, &QCheckBox::toggled, this, [this](bool on) {
            m_followTooltip = on;
            if (on)
                m_tooltip->setText(m_name->text());
        });
        connect(change, &QPushButton::clicked, this, [this] { changeIcon(); });
        // The reserved "default" icon until the desktop says otherwise.
        m_icon = pf::Guid { 0xFFFFFFFD, 0xFFFF, 0xFFFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    }
    void OnInitDialog() override
    {
        if (ComPtr<IDesktopSectionService> cabinets = m_wiz->sectionService()) {
            DefaultSectionLook look;
            if (pf::succeeded(cabinets->GetDefaultSectionLook(&look))) {
                m_followCaption = look.syncCaption != 0;
                m_followTooltip = look.syncTooltip != 0;
                m_icon = look.icon.toGuid();
            }
        }
        showIcons();
        m_name->setFocus();
        IRecorderSession *s = m_wiz->session();
        m_name->setText(textOf(
            sessionText([s](char *b, int *n) { return s ? s->GetLastPageTitle(b, n) : pf::E_FAIL; }, 255)));
        m_startUrl = textOf(
            sessionText([s](char *b, int *n) { return s ? s->GetStartUrl(b, n) : pf::E_FAIL; }, kUrlBuffer));
        m_syncCaption->setChecked(m_followCaption);
        m_syncTooltip->setChecked(m_followTooltip);
        follow();
    }
    bool leaveForward() override
    {
        NewSectionRecord &r = m_wiz->sectionRecord();
        r.name = m_name->text().left(kNameLength);
        r.comment = m_comment->toPlainText().left(kNameLength);
        r.tooltip = m_tooltip->text().left(kNameLength);
        r.caption = m_caption->text().left(kNameLength);
        r.recordingName = m_startUrl;
        r.icon = CGuid(m_icon);
        return true;
    }

private:
    void follow()
    {
        if (m_followCaption)
            m_caption->setText(m_name->text());
        if (m_followTooltip)
            m_tooltip->setText(m_name->text());
    }
    void showIcons()
    {
        QImage large, small;
        pf::Guid icon = m_icon;
        storeImages(m_wiz->host(), nullptr, &icon, false, &large, &small);
        m_icons.show(large, small);
    }
    void changeIcon()
    {
        pf::Guid chosen = m_icon;
        QImage large, small;
        if (storeImages(m_wiz->host(), window(), &chosen, true, &large, &small))
            m_icon = chosen;
        showIcons();
    }
    QLineEdit *m_name, *m_caption, *m_tooltip;
    QPlainTextEdit *m_comment;
    QCheckBox *m_syncCaption, *m_syncTooltip;
    IconPair m_icons;
    pf::Guid m_icon {};
    bool m_followCaption = true, m_followTooltip = true;
    QString m_startUrl;
};

class LocationNPage final : public CRec_PropPgWizBase
{
public:
    explicit LocationNPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, LocationN, IDS_REC_HDR_LOCATIONN)
    {
        auto *form = new QFormLayout;
        m_cabinet = box(kCabinetBox);
        m_drawer = box(kDrawerBox);
        m_position = box(kPositionBox);
        form->addRow(QStringLiteral("&Cabinet:"), m_cabinet);
        form->addRow(QStringLiteral("&Drawer:"), m_drawer);
        form->addRow(QStringLiteral("Po&sition:"), m_position);
        m_body->addLayout(form);
        m_body->addStretch(1);
        connect(m_cabinet, &QComboBox::activated, this, [this] {
            fillDrawers(nullptr, false);
            updateButtons();
        });
        m_drawer->onOpen = [this] { dropPlaceholder(m_drawer, m_drawerPlaceholder, false); };
        connect(m_drawer, &QComboBox::activated, this, [this] {
            dropPlaceholder(m_drawer, m_drawerPlaceholder, false);
            fillPositions(false);
            updateButtons();
        });
        m_position->onOpen = [this] {
            dropPlaceholder(m_position, m_positionPlaceholder, true);
            updateButtons();
        };
        connect(m_position, &QComboBox::activated, this, [this] {
            dropPlaceholder(m_position, m_positionPlaceholder, false);
            updateButtons();
        });
    }
    bool OnSetActive() override
    {
        updateButtons();
        return true;
    }
    void OnInitDialog() override
    {
        m_service = m_wiz->sectionService();
        if (!m_service)
            return;
        IDesktopObject *cabinet = nullptr, *drawer = nullptr, *section = nullptr;
        if (pf::failed(m_service->GetCurrentSection(&cabinet, &drawer, &section)))
            cabinet = drawer = nullptr;
        void *raw = nullptr;
        if (pf::failed(m_service->QueryInterface(IID_IDesktopObject, &raw)) || !raw)
            return;
        auto top = ComPtr<IDesktopObject>::adopt(static_cast<IDesktopObject *>(raw));
        for (pf::i32 i = 0; i < top->GetChildCount(); ++i) {
            IDesktopObject *child = nullptr;
            if (pf::succeeded(top->GetChild(i, &child)) && child)
                add(m_cabinet, child);
        }
        m_cabinet->setCurrentIndex(qMax(0, m_cabinet->findData(QVariant::fromValue(qintptr(cabinet)))));
        fillDrawers(drawer, true);
        updateButtons();
    }
    bool leaveForward() override
    {
        const auto object = [](QComboBox *b) {
            return reinterpret_cast<IDesktopObject *>(b->currentData().value<qintptr>());
        };
        qintptr position = 0;
        if (m_position->currentIndex() >= 0) {
            position = m_position->currentData().value<qintptr>();
            if (!position)
                position = kMakeFirst;
        }
        m_wiz->setSectionPlace(m_service, object(m_cabinet), object(m_drawer), position);
        return true;
    }

private:
    DropList *box(int id)
    {
        auto *b = new DropList(this);
        pf::ui::setControlId(b, id);
        b->setIconSize(QSize(16, 16));
        b->setMinimumWidth(240);
        return b;
    }
    void add(QComboBox *b, IDesktopObject *object)
    {
        char name[260] = {};
        object->GetName(name, sizeof name);
        pf::Guid icon {};
        object->GetIconGuid(&icon);
        QImage large, small;
        storeImages(m_wiz->host(), nullptr, &icon, false, &large, &small);
        b->addItem(QPixmap::fromImage(small), QString::fromUtf8(name), QVariant::fromValue(qintptr(object)));
    }
    IDesktopObject *selected(QComboBox *b) const
    {
        return reinterpret_cast<IDesktopObject *>(b->currentData().value<qintptr>());
    }
    void fillDrawers(IDesktopObject *drawer, bool preselect)
    {
        IDesktopObject *cabinet = selected(m_cabinet);
        if (!cabinet)
            return;
        m_drawer->clear();
        m_drawerPlaceholder = !drawer;
        if (!drawer)
            m_drawer->addItem(QStringLiteral("Select container"), QVariant::fromValue(qintptr(0)));
        for (pf::i32 i = 0; i < cabinet->GetChildCount(); ++i) {
            IDesktopObject *child = nullptr;
            if (pf::succeeded(cabinet->GetChild(i, &child)) && child)
                add(m_drawer, child);
        }
        const int at = drawer ? m_drawer->findData(QVariant::fromValue(qintptr(drawer))) : 0;
        m_drawer->setCurrentIndex(at);
        if (!selected(m_drawer))
            m_position->clear();
        else
            fillPositions(preselect);
        m_position->setEnabled(!m_drawerPlaceholder);
    }
    void fillPositions(bool preselect)
    {
        m_position->clear();
        m_positionPlaceholder = true;
        m_position->addItem(QStringLiteral("Select node"), QVariant::fromValue(qintptr(0)));
        m_position->addItem(QStringLiteral("Make First"), QVariant::fromValue(kMakeFirst));
        if (IDesktopObject *drawer = selected(m_drawer))
            for (pf::i32 i = 0; i < drawer->GetChildCount(); ++i) {
                IDesktopObject *child = nullptr;
                if (pf::succeeded(drawer->GetChild(i, &child)) && child)
                    add(m_position, child);
            }
        m_position->setCurrentIndex(preselect ? m_position->count() - 1 : 0);
        m_position->setEnabled(!m_drawerPlaceholder);
    }
    // The placeholder goes when the user opens or picks from the list.
    void dropPlaceholder(QComboBox *b, bool &placeholder, bool keepEntry)
    {
        if (!placeholder)
            return;
        placeholder = false;
        const int at = b->currentIndex();
        b->removeItem(0);
        b->setCurrentIndex(keepEntry ? qMax(0, at - 1) : 0);
        if (b == m_drawer)
            m_position->setEnabled(true);
    }
    void updateButtons()
    {
        const bool ready = selected(m_cabinet) && selected(m_drawer) && m_position->currentIndex() >= 0
            && m_position->currentData().value<qintptr>() != 0;
        setButtons(ready ? kBackNext : CWP_PropertySheetEx::PSWIZB_BACK);
    }
    DropList *m_cabinet, *m_drawer, *m_position;
    bool m_drawerPlaceholder = false, m_positionPlaceholder = false;
    ComPtr<IDesktopSectionService> m_service;
};

class FolderPage final : public CRec_PropPgWizBase
{
public:
    explicit FolderPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Folder, IDS_REC_HDR_FOLDER)
    {
        auto *form = new QFormLayout;
        m_name = lineEdit(kName, this);
        m_tooltip = lineEdit(kTooltip, this);
        m_address = lineEdit(kStartAddress, this, kUrlBuffer);
        m_address->setReadOnly(true);
        m_comment = new QPlainTextEdit(this);
        pf::ui::setControlId(m_comment, kComment);
        m_comment->setFixedHeight(52);
        form->addRow(QStringLiteral("N&ame:"), m_name);
        form->addRow(QStringLiteral("&Tooltip:"), m_tooltip);
        form->addRow(QStringLiteral("&Start URL:"), m_address);
        form->addRow(QStringLiteral("Co&mment:"), m_comment);
        m_body->addLayout(form);
        auto *iconRow = new QHBoxLayout;
        m_icons.add(this, iconRow);
        auto *change = new QPushButton(QStringLiteral("&Change Icon"), this);
        m_reset = new QPushButton(QStringLiteral("&Reset Icon"), this);
        pf::ui::setControlId(change, kChangeIcon);
        pf::ui::setControlId(m_reset, kResetIcon);
        for (QPushButton *b : { change, m_reset }) {
            b->setAutoDefault(false);
            iconRow->addWidget(b);
        }
        m_body->addLayout(iconRow);
        m_body->addStretch(1);
        connect(change, &QPushButton::clicked, this, [this] { changeIcon(); });
        connect(m_reset, &QPushButton::clicked, this, [this] { resetIcon(); });
    }
    void OnInitDialog() override
    {
        resetIcon();
        m_name->setFocus();
        IRecorderSession *s = m_wiz->session();
        m_name->setText(folderNameFromTitle(textOf(
            sessionText([s](char *b, int *n) { return s ? s->GetLastPageTitle(b, n) : pf::E_FAIL; }, 255))));
        m_address->setText(textOf(
            sessionText([s](char *b, int *n) { return s ? s->GetStartUrl(b, n) : pf::E_FAIL; }, kUrlBuffer)));
    }
    bool leaveForward() override
    {
        const QString name = m_name->text().left(kNameLength);
        if (isBadFolderName(name)) {
            m_wiz->errorBox(IDS_REC_INVALID_NAME);
            return false;
        }
        CRec_PropSheetWiz::FolderValues &v = m_wiz->folderValues();
        v.name = name.toUtf8();
        v.location = m_address->text().toUtf8();
        v.comment = m_comment->toPlainText().left(kNameLength).toUtf8();
        v.tooltip = m_tooltip->text().left(kNameLength).toUtf8();
        v.icon = m_icon;
        return true;
    }
    // Writes the chosen icon's file into the links library's icon folder;
    // nothing to do for the default icon.
    bool writeIconFile()
    {
        if (m_iconFile.isEmpty())
            return true;
        ComPtr<ILinkFolder> root;
        HResult r = pf::com::ClassRegistry::instance().createInstance(
            pf::shell::CLSID_LinksRoot, IID_ILinkFolder, root);
        char folder[260] = {};
        pf::u32 length = 259;
        if (pf::succeeded(r))
            r = root->Reserved11(folder, &length, nullptr); // the icon folder
        if (pf::failed(r)) {
            m_wiz->errorBox(hexCode(IDS_REC_ICON_ERROR, r));
            return false;
        }
        const std::array<pf::u32, 4> w = m_icon.words();
        const QString path = QString::fromUtf8(folder) + QLatin1Char('/')
            + QString::asprintf("%08X%08X%08X%08X", w[0], w[1], w[2], w[3]) + QStringLiteral(".ico");
        if (const int err = pf::fs::replaceFile(path, m_iconFile)) {
            m_wiz->errorBox(QString::fromLocal8Bit(std::strerror(err)));
            return false;
        }
        return true;
    }

private:
    void resetIcon()
    {
        m_icon = pf::Guid {};
        m_iconFile.clear();
        const QIcon folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        m_icons.show(folder.pixmap(32).toImage(), folder.pixmap(16).toImage());
        m_reset->setEnabled(false);
    }
    void changeIcon()
    {
        const pf::Guid before = m_icon;
        pf::Guid chosen = m_icon;
        QImage large, small;
        HResult r = pf::S_OK;
        const bool got = storeImages(m_wiz->host(), window(), &chosen, true, &large, &small, &r);
        if (r == pf::HResult(1))
            return;
        if (r == pf::S_OK && !got) {
            resetIcon();
            return;
        }
        if (!got || chosen == before)
            return;
        m_icon = chosen;
        int error = 0;
        m_iconFile = icon_file::BuildIconFile(small, large, 16, 16, 32, 32, &error);
        if (m_iconFile.isEmpty()) {
            m_wiz->errorBox(hexCode(IDS_REC_ICON_ERROR, pf::HResult(error)));
            resetIcon();
            return;
        }
        m_icons.show(large, small);
        m_reset->setEnabled(true);
    }
    QLineEdit *m_name, *m_tooltip, *m_address;
    QPlainTextEdit *m_comment;
    QPushButton *m_reset;
    IconPair m_icons;
    pf::Guid m_icon {};
    QByteArray m_iconFile;
};

// The links namespace's folders, each level read when it first opens.
class CShellFolderTree final : public QTreeWidget
{
public:
    explicit CShellFolderTree(QWidget *parent)
        : QTreeWidget(parent)
    {
        setHeaderHidden(true);
        setIconSize(QSize(16, 16));
        connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
            if (!item->data(0, FilledRole).toBool())
                FillShellTree(item, listOf(item), {});
        });
    }
    static constexpr int ListRole = Qt::UserRole;
    static constexpr int FilledRole = Qt::UserRole + 1;
    static pf::shell::IdList listOf(QTreeWidgetItem *item)
    {
        const QByteArray bytes = item ? item->data(0, ListRole).toByteArray() : QByteArray();
        return bytes.isEmpty()
            ? pf::shell::IdList::empty()
            : pf::shell::IdList::copyOf(reinterpret_cast<const pf::u8 *>(bytes.constData()));
    }
    // The folder bound to an absolute list (a reference), the desktop for
    // an empty one.
    static ComPtr<pf::shell::IShellFolder> bind(const pf::shell::IdList &list)
    {
        auto desktop = ComPtr<pf::shell::IShellFolder>::adopt(pf::shell::desktopFolder());
        if (!desktop || list.isEmpty())
            return desktop;
        void *raw = nullptr;
        if (pf::failed(desktop->BindToObject(list.data(), pf::shell::IID_IShellFolder, &raw)) || !raw)
            return {};
        return ComPtr<pf::shell::IShellFolder>::adopt(static_cast<pf::shell::IShellFolder *>(raw));
    }
    void FillShellTree(QTreeWidgetItem *parent, const pf::shell::IdList &base, const QString &filter)
    {
        if (parent)
            parent->setData(0, FilledRole, true);
        ComPtr<pf::shell::IShellFolder> folder = bind(base);
        pf::shell::IEnumIDList *raw = nullptr;
        if (!folder || pf::failed(folder->EnumObjects(nullptr, pf::shell::shcontf::FOLDERS, &raw)) || !raw)
            return;
        auto items = ComPtr<pf::shell::IEnumIDList>::adopt(raw);
        pf::shell::IdList relative;
        std::vector<std::pair<pf::shell::IdList, QTreeWidgetItem *>> made;
        while (items->Next(&relative) == pf::S_OK && !relative.isNull()) {
            pf::shell::StrRet s;
            if (pf::failed(folder->GetDisplayNameOf(relative.data(), pf::shell::shgdn::NORMAL, &s)))
                continue;
            const QString name = pf::shell::strRetToString(s, relative.data()).left(260);
            if (!filter.isEmpty() && name.compare(filter, Qt::CaseInsensitive) != 0)
                continue;
            const pf::shell::IdList absolute = base.concat(relative);
            auto *item = new QTreeWidgetItem({ name });
            item->setData(0, ListRole,
                QByteArray(reinterpret_cast<const char *>(absolute.data()), qsizetype(absolute.size())));
            item->setIcon(0, folderIcon(absolute));
            // A button only where the folder says it holds folders.
            pf::u32 attributes = pf::shell::sfgao::HASSUBFOLDER;
            const pf::u8 *lists[] = { relative.data() };
            if (pf::failed(folder->GetAttributesOf(1, lists, &attributes)))
                attributes = 0;
            item->setChildIndicatorPolicy((attributes & pf::shell::sfgao::HASSUBFOLDER)
                    ? QTreeWidgetItem::ShowIndicator
                    : QTreeWidgetItem::DontShowIndicatorWhenChildless);
            made.emplace_back(relative, item);
        }
        // In the folder's own order.
        std::stable_sort(made.begin(), made.end(), [&folder](const auto &a, const auto &b) {
            return pf::shell::compareOrder(folder->CompareIDs(0, a.first.data(), b.first.data())) < 0;
        });
        for (auto &[list, item] : made) {
            if (parent)
                parent->addChild(item);
            else
                addTopLevelItem(item);
        }
        if (parent && made.empty())
            parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    // The item's own small icon, its open-folder icon while it is selected.
    static QIcon folderIcon(const pf::shell::IdList &absolute)
    {
        pf::shell::FileIcons &icons = pf::shell::FileIcons::instance();
        pf::shell::FileInfo closed, open;
        const pf::u32 flags = pf::shell::shgfi::ICON | pf::shell::shgfi::SMALLICON;
        if (!icons.fileInfo(absolute.data(), flags, &closed))
            return icons.icon(icons.closedFolderIndex());
        if (!icons.fileInfo(absolute.data(), flags | pf::shell::shgfi::OPENICON, &open))
            return closed.icon;
        QIcon both;
        both.addPixmap(closed.icon.pixmap(16), QIcon::Normal);
        both.addPixmap(open.icon.pixmap(16), QIcon::Selected);
        return both;
    }
};

class LocationFPage final : public CRec_PropPgWizBase
{
public:
    explicit LocationFPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, LocationF, IDS_REC_HDR_LOCATIONF)
    {
        m_tree = new CShellFolderTree(this);
        pf::ui::setControlId(m_tree, kFolderTree);
        m_body->addWidget(m_tree, 1);
        connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    }
    void OnInitDialog() override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_tree->FillShellTree(nullptr, pf::shell::IdList::empty(), QStringLiteral("Velunor Bookmark"));
        if (QTreeWidgetItem *root = m_tree->topLevelItem(0)) {
            root->setExpanded(true);
            m_tree->setCurrentItem(root);
        }
        QApplication::restoreOverrideCursor();
    }
    bool OnSetActive() override
    {
        updateButtons();
        return true;
    }
    bool leaveForward() override
    {
        m_folder.reset();
        QTreeWidgetItem *item = m_tree->currentItem();
        ComPtr<pf::shell::IShellFolder> folder = item ? CShellFolderTree::bind(CShellFolderTree::listOf(item))
                                                      : ComPtr<pf::shell::IShellFolder>();
        void *raw = nullptr;
        if (!folder || pf::failed(folder->QueryInterface(IID_ILinkItemAccess, &raw)) || !raw)
            return false;
        m_folder = ComPtr<ILinkItemAccess>::adopt(static_cast<ILinkItemAccess *>(raw));
        m_wiz->setFolderPlace(m_folder);
        return true;
    }

private:
    void updateButtons()
    {
        QTreeWidgetItem *item = m_tree->currentItem();
        bool ok = item && !item->parent();
        if (item && !ok) {
            ComPtr<pf::shell::IShellFolder> folder = CShellFolderTree::bind(CShellFolderTree::listOf(item));
            void *raw = nullptr;
            if (folder && pf::succeeded(folder->QueryInterface(IID_ILinkFolder, &raw)) && raw) {
                auto links = ComPtr<ILinkFolder>::adopt(static_cast<ILinkFolder *>(raw));
                const pf::u32 kind = links->GetItemKind() & 0xFFFF;
                ok = kind != linkfolder::kindVirtual && kind != linkfolder::kindForeign;
            }
        }
        setButtons(ok ? kBackNext : CWP_PropertySheetEx::PSWIZB_BACK);
    }
    CShellFolderTree *m_tree;
    ComPtr<ILinkItemAccess> m_folder;
};

// The login store's pages: without the store their lists stay empty.
class LoginPage final : public CRec_PropPgWizBase
{
public:
    explicit LoginPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Login, IDS_REC_HDR_LOGIN, QStringLiteral("Folder/Node Creation Wizard"))
    {
        auto *form = new QFormLayout;
        m_name = lineEdit(kLoginName, this, kLoginTextSize - 1);
        m_scripts = new QComboBox(this);
        pf::ui::setControlId(m_scripts, kScriptBox);
        form->addRow(QStringLiteral("Login &Name:"), m_name);
        form->addRow(QStringLiteral("&Script Name:"), m_scripts);
        m_body->addLayout(form);
        m_body->addStretch(1);
    }
    void OnInitDialog() override
    {
        ComPtr<ILoginStore> store;
        if (pf::failed(createLoginManager(&store)) || !store)
            return;
        const int count = store->GetScriptCount();
        for (int i = 0; i < count; ++i) {
            char name[kLoginTextSize] = {};
            int size = kLoginTextSize;
            if (pf::succeeded(store->GetScriptName(i, name, &size)))
                m_scripts->addItem(QString::fromUtf8(name));
        }
        m_scripts->insertItem(0, loadString(IDS_REC_NONE));
        m_scripts->setCurrentIndex(0);
    }
    bool leaveForward() override
    {
        if (m_name->text().isEmpty()) {
            m_wiz->errorBox(IDS_REC_INVALID_NAME);
            return false;
        }
        m_wiz->loginValues().name = m_name->text().toUtf8();
        m_wiz->loginValues().script
            = m_scripts->currentIndex() > 0 ? m_scripts->currentText().toUtf8() : QByteArray();
        return true;
    }

private:
    QLineEdit *m_name;
    QComboBox *m_scripts;
};

class LogoutPage final : public CRec_PropPgWizBase
{
public:
    explicit LogoutPage(CRec_PropSheetWiz *sheet)
        : CRec_PropPgWizBase(sheet, Logout, IDS_REC_HDR_LOGOUT, QStringLiteral("Folder/Node Creation Wizard"))
    {
        auto *form = new QFormLayout;
        m_logins = new QComboBox(this);
        pf::ui::setControlId(m_logins, kLogoutBox);
        form->addRow(QStringLiteral("Lo&gin Name:"), m_logins);
        m_body->addLayout(form);
        m_body->addStretch(1);
    }
    void OnInitDialog() override
    {
        ComPtr<ILoginStore> store;
        if (pf::failed(createLoginManager(&store)) || !store)
            return;
        m_entries = fetchLogins(store.get());
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            m_logins->addItem(QString::fromUtf8(m_entries[i].name), int(i));
    }
    bool leaveForward() override
    {
        const int chosen = m_logins->currentIndex() < 0 ? -1 : m_logins->currentData().toInt();
        if (chosen < 0 || chosen >= int(m_entries.size())) {
            m_wiz->errorBox(IDS_REC_INVALID_LOGIN);
            return false;
        }
        const LoginStoreRecord &entry = m_entries[std::size_t(chosen)];
        m_wiz->loginValues().loginName = QByteArray(entry.name);
        std::memcpy(m_wiz->loginValues().login, entry.id, 16);
        return true;
    }

private:
    QComboBox *m_logins;
    std::vector<LoginStoreRecord> m_entries;
};

} // namespace

// ---- the sheet -------------------------------------------------------------

CRec_PropSheetWiz::CRec_PropSheetWiz(IRecorderSession *session, pf::IUnknown *host)
    : CWP_PropertySheetEx() // each page's caption is the sheet's title
    , m_session(session)
    , m_hostObject(host)
{
    void *raw = nullptr;
    if (host && pf::succeeded(host->QueryInterface(IID_IHostBrowser2, &raw)) && raw)
        m_host = pf::ComPtr<IHostBrowser>::adopt(static_cast<IHostBrowser *>(raw));
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_wizardPages = { new StartPage(this), new ProtectPage(this), new TypePage(this), new FolderPage(this),
        new ModePage(this), new LocationFPage(this), new LocationNPage(this), new NodePage(this),
        new LoginPage(this), new LogoutPage(this), new FinishPage(this) };
    for (CRec_PropPgWizBase *page : std::as_const(m_wizardPages))
        AddPage(page);
    resize(560, 400);
}

CRec_PropSheetWiz::~CRec_PropSheetWiz() = default;

ComPtr<IRecorderService> CRec_PropSheetWiz::service() const
{
    IRecorderService *raw = nullptr;
    if (!m_session || pf::failed(m_session->GetService(&raw)) || !raw)
        return {};
    return ComPtr<IRecorderService>::adopt(raw);
}

ComPtr<IDesktopSectionService> CRec_PropSheetWiz::sectionService() const
{
    void *raw = nullptr;
    if (!m_host || pf::failed(m_host->QueryService(IID_IDesktopSectionService, &raw)) || !raw)
        return {};
    return ComPtr<IDesktopSectionService>::adopt(static_cast<IDesktopSectionService *>(raw));
}

void CRec_PropSheetWiz::setSectionPlace(
    ComPtr<IDesktopSectionService> service, IDesktopObject *cabinet, IDesktopObject *drawer, qintptr position)
{
    m_cabinets = std::move(service);
    m_cabinet = cabinet;
    m_drawer = drawer;
    m_position = position;
}

void CRec_PropSheetWiz::errorBox(const QString &text)
{
    pf::ui::messageBox(this, text, loadString(IDS_REC_ERROR_TITLE), pf::ui::MB_OK | pf::ui::MB_ICONSTOP);
}

void CRec_PropSheetWiz::errorBox(int stringId)
{
    errorBox(loadString(stringId));
}

void CRec_PropSheetWiz::reject()
{
    if (m_finished) {
        CWP_PropertySheetEx::reject();
        return;
    }
    const int answer = pf::ui::messageBox(
        this, loadString(IDS_REC_WIZ_CANCEL), windowTitle(), pf::ui::MB_YESNO | pf::ui::MB_ICONQUESTION);
    if (answer == pf::ui::IDYES)
        CWP_PropertySheetEx::reject();
}

bool CRec_PropSheetWiz::runFinish()
{
    // The recording, enciphered as the wizard's choices say.
    ComPtr<IRecorderService> recorder = service();
    if (!recorder)
        return false;
    const bool logout = m_itemType == LogoutItem;
    recorder->SetDefaultPlaybackMode(logout ? playback_mode::Visible : m_playbackMode);
    recorder->SetDefaultProtection(logout ? recording_protection::None : m_protection);
    recorder.reset();
    pf::IStream *raw = nullptr;
    if (pf::failed(m_session->GetData(&raw, m_password.constData(), 0)) || !raw)
        return false;
    auto stream = ComPtr<pf::IStream>::adopt(raw);
    const bool isProtected = !logout && m_protection == recording_protection::Password;
    HResult r = pf::E_FAIL;
    switch (m_itemType) {
    case SectionTab: {
        m_section.recording = streamBytes(stream.get());
        m_section.protectedFlag = isProtected ? 1 : 0;
        r = m_cabinets ? m_cabinets->AddSection(m_cabinet, m_drawer, m_position, &m_section)
                       : pf::E_INVALIDARG;
        break;
    }
    case BookmarkFolder: {
        auto *folderPage = dynamic_cast<FolderPage *>(GetPage(IndexOfPageId(Folder)));
        if (!folderPage || !folderPage->writeIconFile())
            return false;
        const QByteArray bytes = streamBytes(stream.get());
        LinkItemSource source;
        source.kind = linkfolder::kindPlayback;
        source.name = m_folder.name.constData();
        source.location = m_folder.location.constData();
        source.comment = m_folder.comment.constData();
        source.title = m_folder.tooltip.constData();
        source.icon = m_folder.icon;
        source.data = bytes.constData();
        source.dataLength = pf::u32(bytes.size());
        r = m_folderPlace ? m_folderPlace->AddItemFromSource(&source) : pf::E_INVALIDARG;
        break;
    }
    default: {
        ComPtr<ILoginStore> store;
        r = createLoginManager(&store);
        if (pf::failed(r) || !store)
            break;
        if (m_itemType == LoginItem) {
            LoginStoreRecord entry;
            const auto put = [](char *field, const QByteArray &text, int room) {
                std::memcpy(field, text.constData(), std::size_t(std::min<qsizetype>(text.size(), room - 1)));
            };
            put(entry.name, m_login.name, kLoginTextSize);
            put(entry.script, m_login.script, kLoginTextSize);
            // The store finds a login by the site it was recorded on.
            put(entry.site,
                sessionText([this](char *b, int *n) { return m_session->GetStartUrl(b, n); },
                    int(sizeof entry.site) - 1),
                int(sizeof entry.site));
            r = store->AddLogin(&entry, stream.get());
        } else {
            LogoutStoreRecord entry;
            std::memcpy(entry.login, m_login.login, 16);
            entry.loginName = m_login.loginName.constData();
            r = store->AddLogout(&entry, stream.get());
        }
        break;
    }
    }
    if (pf::failed(r)) {
        errorBox(hexCode(IDS_REC_CREATE_ERROR, r));
        return false;
    }
    m_finished = true;
    return true;
}
