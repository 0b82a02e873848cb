#pragma once
// The rules that turn what a page and its browser report while recording
// into recorded actions: clicks on links, images in links, areas and submit
// controls, Enter in a form, submits, fields left (the typed values), history
// steps and completed pages (navigations, new windows, the documents that
// follow an action).
//
// The page's reports are the web bridge's event data (JSON objects, every
// field optional and type-checked), so the rules run and are tested without
// a web engine. Values of password fields are kept here in memory only.
// Threading: the UI thread (plain data).

#include "view/recorder/core/RecordedAction.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

class CRecordingCapture
{
public:
    explicit CRecordingCapture(RecordedActionList &list)
        : m_list(list)
    {
    }

    // A recording starts on the page shown: its address is the first action.
    void start(const QString &url, const QString &title);
    // Bridge events by kind ("click", "keydown", "blur", "submit",
    // "contextmenu", "load" and "forms" with a frame's forms); others are
    // ignored.
    void onPageEvent(const QString &kind, const QJsonObject &data);
    // The view announces a navigation, with a history delta when it moves in
    // its history.
    void onBeforeNavigate(std::optional<int> historyDelta);
    void onNewWindow() { m_newWindow = true; }
    // A page completed (it passed the ready-state gate).
    void onPageComplete(const QString &url, const QString &title);

    QString lastPageTitle() const { return m_lastTitle; }
    int navigationCounter() const { return m_navigation; }
    // The typed value of a field by frame path and source index (tests).
    QByteArray typedValue(const QString &key) const { return m_typed.value(key); }
    qsizetype hookedFormCount() const { return m_hooked.size(); }
    // Text fields whose typed values are kept for the page.
    qsizetype typedCount() const { return m_typed.size(); }

private:
    struct HookedForm
    {
        QString path;
        int index = -1, src = -1;
        QString name, action;
    };
    struct FoundForm
    {
        bool found = false;
        QString path;
        int index = -1;
        QJsonObject form;
    };

    void onClick(const QJsonObject &data);
    void onKeyDown(const QJsonObject &data);
    void onBlur(const QJsonObject &data);
    void onSubmit(const QJsonObject &data);
    void onLoad(const QJsonObject &data);
    FoundForm hookedFormOf(const QJsonObject &form, const QString &path) const;
    QList<CRecordedField> captureFields(const QJsonObject &form, const QString &path) const;
    // Adds a SubmitForm or FollowLink with the form's fields; false when
    // nothing was added.
    void addFormAction(int kind, const QByteArray &text, const FoundForm &form,
        const QByteArray &linkText = {}, int linkTextKind = 0);
    void addAction(CRecordedAction action);
    void applyDuplicateRule();

    RecordedActionList &m_list;
    int m_navigation = 0;
    bool m_newWindow = false;
    bool m_formRecorded = false;
    bool m_firstReplaced = false;
    QByteArray m_lastClicked;
    QString m_lastTitle;
    QHash<QString, QByteArray> m_typed;
    QList<HookedForm> m_hooked;
};

inline constexpr int kNavigationAfterAction = 0xFFFF;
