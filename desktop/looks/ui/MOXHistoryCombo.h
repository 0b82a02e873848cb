#pragma once
// The file-history combo of the Add Image page: an editable combo with a
// remembered list of paths (kept in the profile under "Images") and a bar
// with Add to the list 27274, Delete from the list 27275, Browse 27276 and
// two reserved buttons (27277, 27278, always disabled).
//
// Threading: the UI thread.

#include <QComboBox>

#include <memory>

class CRegHistoryList;
class QToolBar;

class CMOXHistoryCombo : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int controlId = 27242;
    static constexpr int barId = 153;
    enum { ID_ADD = 27274, ID_DELETE = 27275, ID_BROWSE = 27276, ID_RESERVED1 = 27277, ID_RESERVED2 = 27278 };

    explicit CMOXHistoryCombo(QWidget *parent = nullptr);
    ~CMOXHistoryCombo() override;

    // The file dialog's filter ("Text|*.x||") and the folder it opens in.
    QString m_filter;
    QToolBar *bar() const { return m_bar; }
    QAction *barAction(int id) const;
    void PlaceBar();
    void SetControlsEnabled(bool enabled);
    void OnAdd();
    void OnDelete();
    void OnBrowse();

signals:
    // A path was chosen with Browse.
    void browsed(const QString &path);

private:
    std::unique_ptr<CRegHistoryList> m_history;
    QToolBar *m_bar = nullptr;
};
