#include "view/recorder/core/RecordingCapture.h"

#include <QJsonArray>

namespace {

QString str(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

int num(const QJsonObject &o, const char *key, int fallback = -1)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toInt(fallback) : fallback;
}

QByteArray bytes(const QJsonObject &o, const char *key)
{
    return str(o, key).toUtf8();
}

bool isTextInputType(const QString &type)
{
    static const QStringList types { QString(), QStringLiteral("text"), QStringLiteral("password"),
        QStringLiteral("email"), QStringLiteral("search"), QStringLiteral("tel"), QStringLiteral("url"),
        QStringLiteral("number") };
    return types.contains(type);
}

} // namespace

void CRecordingCapture::start(const QString &url, const QString &title)
{
    m_list.actions.clear();
    m_firstReplaced = false;
    m_navigation = 0;
    m_newWindow = false;
    m_formRecorded = false;
    m_lastClicked.clear();
    m_typed.clear();
    m_lastTitle = title;
    CRecordedAction first;
    first.kind = action_kind::Navigate;
    first.text = url.toUtf8();
    addAction(std::move(first));
}

void CRecordingCapture::onPageEvent(const QString &kind, const QJsonObject &data)
{
    if (kind == QLatin1String("click"))
        onClick(data);
    else if (kind == QLatin1String("keydown"))
        onKeyDown(data);
    else if (kind == QLatin1String("blur"))
        onBlur(data);
    else if (kind == QLatin1String("submit"))
        onSubmit(data);
    else if (kind == QLatin1String("contextmenu")) {
        if (str(data, "readyState").compare(QLatin1String("complete"), Qt::CaseInsensitive) == 0)
            m_navigation = 0;
    } else if (kind == QLatin1String("load") || kind == QLatin1String("forms"))
        onLoad(data);
}

void CRecordingCapture::onLoad(const QJsonObject &data)
{
    // The frame's forms as they were when it completed: later changes to a
    // form's name or action make it another form.
    const QString path = str(data, "frame");
    m_hooked.erase(
        std::remove_if(m_hooked.begin(), m_hooked.end(), [&](const HookedForm &f) { return f.path == path; }),
        m_hooked.end());
    for (const QJsonValue &v : data.value(QLatin1String("forms")).toArray()) {
        const QJsonObject f = v.toObject();
        m_hooked.append({ path, num(f, "index"), num(f, "src"), str(f, "name"), str(f, "action") });
    }
}

CRecordingCapture::FoundForm CRecordingCapture::hookedFormOf(
    const QJsonObject &form, const QString &path) const
{
    FoundForm found;
    if (form.isEmpty())
        return found;
    const int src = num(form, "src");
    const QString name = str(form, "name");
    const QString action = str(form, "action");
    if (src < 0)
        return found;
    for (const HookedForm &h : m_hooked) {
        if (h.path == path && h.src == src && h.name == name && h.action == action) {
            found.found = true;
            found.path = h.path;
            found.index = h.index;
            found.form = form;
            return found;
        }
    }
    return found;
}

QList<CRecordedField> CRecordingCapture::captureFields(const QJsonObject &form, const QString &path) const
{
    QList<CRecordedField> out;
    for (const QJsonValue &v : form.value(QLatin1String("fields")).toArray()) {
        const QJsonObject f = v.toObject();
        CRecordedField field;
        field.elementIndex = num(f, "c", 0);
        field.name = bytes(f, "name");
        field.type = bytes(f, "type");
        field.value = bytes(f, "value");
        field.number = num(f, "number", 0);
        const int src = num(f, "src");
        if (src >= 0 && isTextInputType(str(f, "type"))) {
            const auto typed = m_typed.constFind(path + QString::number(src));
            if (typed != m_typed.constEnd() && *typed != field.value)
                field.value = *typed;
        }
        out.append(std::move(field));
    }
    return out;
}

void CRecordingCapture::addFormAction(
    int kind, const QByteArray &text, const FoundForm &form, const QByteArray &linkText, int linkTextKind)
{
    CRecordedAction a;
    a.kind = kind;
    a.text = text;
    if (form.found) {
        a.framePath = form.path.toUtf8();
        a.formIndex = QByteArray::number(form.index);
        a.fields = captureFields(form.form, form.path);
    }
    a.linkText = linkText;
    a.linkTextKind = linkText.isEmpty() ? 0 : linkTextKind;
    addAction(std::move(a));
}

void CRecordingCapture::onClick(const QJsonObject &data)
{
    m_lastClicked.clear();
    m_navigation = 0;
    const QJsonObject e = data.value(QLatin1String("recorder")).toObject();
    const QString path = str(data, "frame");
    m_lastClicked = bytes(e, "html");
    const QString kind = str(e, "kind");
    const FoundForm form = hookedFormOf(e.value(QLatin1String("form")).toObject(), path);
    bool recorded = true;
    if (kind == QLatin1String("anchor")) {
        addFormAction(
            action_kind::FollowLink, bytes(e, "href"), form, bytes(e, "linkText"), link_text_kind::OuterText);
    } else if (kind == QLatin1String("inanchor")) {
        const bool image = e.value(QLatin1String("image")).toBool();
        addFormAction(action_kind::FollowLink, bytes(e, "href"), form, bytes(e, "linkText"),
            image ? link_text_kind::ImageSource : link_text_kind::ChildText);
    } else if (kind == QLatin1String("button") || kind == QLatin1String("imageinput")) {
        if (form.found)
            addFormAction(action_kind::SubmitForm, m_lastClicked, form);
        else
            recorded = false;
    } else if (kind == QLatin1String("area")) {
        addFormAction(action_kind::FollowLink, bytes(e, "href"), form);
    } else {
        recorded = false;
    }
    if (!recorded)
        return;
    if (form.found) {
        if (m_formRecorded)
            applyDuplicateRule();
        m_formRecorded = true;
    }
    m_navigation = kNavigationAfterAction;
}

void CRecordingCapture::onKeyDown(const QJsonObject &data)
{
    m_lastClicked.clear();
    m_navigation = 0;
    m_formRecorded = false;
    if (num(data, "keyCode", 0) != 13)
        return;
    const FoundForm form = hookedFormOf(data.value(QLatin1String("form")).toObject(), str(data, "frame"));
    if (!form.found)
        return;
    addFormAction(action_kind::SubmitForm, QByteArray(), form);
    m_formRecorded = true;
    m_navigation = kNavigationAfterAction;
}

void CRecordingCapture::onBlur(const QJsonObject &data)
{
    m_lastClicked.clear();
    m_formRecorded = false;
    const int src = num(data, "index");
    const QString key = str(data, "frame") + QString::number(src);
    if (str(data, "tag") == QLatin1String("input") && isTextInputType(str(data, "type")))
        m_typed.insert(key, bytes(data, "value"));
}

void CRecordingCapture::onSubmit(const QJsonObject &data)
{
    if (m_lastClicked.isEmpty())
        return;
    const FoundForm form = hookedFormOf(data.value(QLatin1String("details")).toObject(), str(data, "frame"));
    if (!form.found)
        return;
    addFormAction(action_kind::SubmitForm, m_lastClicked, form);
    m_navigation = kNavigationAfterAction;
    if (m_formRecorded)
        applyDuplicateRule();
}

void CRecordingCapture::onBeforeNavigate(std::optional<int> historyDelta)
{
    if (!historyDelta) {
        m_navigation = 0;
        return;
    }
    m_navigation = kNavigationAfterAction;
    CRecordedAction a;
    a.kind = action_kind::HistoryStep;
    a.framePath = QByteArray::number(*historyDelta);
    addAction(std::move(a));
}

void CRecordingCapture::onPageComplete(const QString &url, const QString &title)
{
    const bool newWindow = std::exchange(m_newWindow, false);
    m_typed.clear();
    m_formRecorded = false;
    if (m_navigation != 0) {
        if (m_navigation < kNavigationAfterAction) {
            CRecordedAction wait;
            wait.kind = action_kind::WaitDocument;
            addAction(std::move(wait));
        }
        --m_navigation;
    } else {
        m_navigation = kNavigationAfterAction - 1;
        CRecordedAction nav;
        nav.kind = newWindow ? action_kind::OpenWindow : action_kind::Navigate;
        nav.text = url.toUtf8();
        addAction(std::move(nav));
    }
    m_lastTitle = title;
}

void CRecordingCapture::addAction(CRecordedAction action)
{
    action.version = 0;
    if (!m_firstReplaced && m_list.actions.size() == 1 && action.kind == action_kind::Navigate) {
        m_list.actions.clear();
        m_firstReplaced = true;
    }
    m_list.actions.append(std::move(action));
}

void CRecordingCapture::applyDuplicateRule()
{
    auto &a = m_list.actions;
    if (a.size() < 2)
        return;
    const CRecordedAction &last = a.last();
    const CRecordedAction &before = a[a.size() - 2];
    auto formKind = [](int k) { return k == action_kind::SubmitForm || k == action_kind::FollowLink; };
    if (formKind(last.kind) && formKind(before.kind) && last.formIndex == before.formIndex
        && last.framePath == before.framePath && last.fields == before.fields)
        a.removeAt(a.size() - 2);
}
