#pragma once
// The previewer that stands in for the previewer library while no library
// has registered the previewer class: a plain window that names the file
// or address it was asked to show, with a picture's image or the start of
// a text file. It keeps the location, title and kind a previewer reports,
// so page tabs, the preview pane and their captions work on it.
//
// Counted from 0 (its factory's query takes the first reference); the
// window is deleted with the object. Threading: the main thread only.

#include "desktop/panels/Previewer.h"
#include "platform/com/RefCounted.h"

#include <QPointer>

QT_BEGIN_NAMESPACE
class QLabel;
class QPlainTextEdit;
QT_END_NAMESPACE

class CStandInPreviewer final : public IPreviewer, public pf::RefCounted
{
public:
    CStandInPreviewer();
    ~CStandInPreviewer() override;

    // Registers the class unless a previewer library did; once per program.
    static void RegisterClass();

    pf::HResult QueryInterface(const pf::Guid &iid, void **out) override;
    pf::u32 AddRef() override { return addRef(); }
    pf::u32 Release() override { return release(); }

    int GetContentKind() override { return m_kind; }
    QString GetPath() override { return m_kind == 0 ? m_path : QString(); }
    pf::HResult Reset() override;
    pf::HResult SetSite(IPreviewerSite *site) override;
    pf::HResult CloseViewer() override;
    int QueryFeature(int code) override { return code == 1 || code == 4 || code == 64 ? 0 : -1; }
    pf::HResult SetFeatures(const std::vector<int> &codes) override;
    bool CreateViewerWindow(QWidget *parent, int id) override;
    QWidget *viewerWindow() override { return m_window; }
    pf::HResult Open(const QString &path) override;
    pf::HResult ShowWithFrames(
        const QString &address, const QString &frames, const QString &appended) override;
    pf::HResult Navigate(const QString &address) override;
    pf::HResult GetLocation(QString *location) override;
    pf::HResult GetTitle(QString *title) override;
    pf::HResult GetExtraText(const QString &separator, QString *text) override;
    pf::HResult RunCommand(int code) override;
    pf::HResult WebCommand(int command, int value) override;
    pf::HResult BindFrame(QWidget *window) override;
    pf::HResult Activate(bool active) override;
    pf::HResult RecordAddress(const QString &address) override;
    pf::HResult AttachPreviewer(IPreviewer *other) override;
    bool HasWebBrowser() override { return false; }

    int stopCount() const { return m_stops; }

private:
    void show(const QString &path, int kind);
    void refreshWindow();

    IPreviewerSite *m_site = nullptr;
    QPointer<QWidget> m_window;
    QLabel *m_heading = nullptr;
    QLabel *m_picture = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QString m_path;
    QString m_location;
    int m_kind = 0;
    int m_stops = 0;
    std::vector<int> m_features;
};
