#pragma once
// The sample on the caption page: a caption bar painted as the chosen
// caption settings would look (font, colours, gradient, alignment,
// ellipsis) for the active or inactive state, over a fixed sample path; its
// background is the splitter captions' gradient. And CCtrlDragButton, a
// button that tells its owner (-1300) when the user starts to drag it.

#include "platform/ui/KitButtons.h"
#include "platform/ui/menu/LogFont.h"

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <functional>

struct CaptionSettings
{
    pf::ui::LogFont font;
    pf::i32 background = -1; // COLORREF; -1 the system caption colour
    pf::i32 text = -1;
    pf::i32 gradient = 0;
    pf::i32 algorithm = 0; // 0 linear, 1 square
    pf::i32 type = 0; // 0, 1, 2
    pf::i32 ellipsis = 0; // 0 none, 1 at the end, 2 in the path
    pf::i32 hAlign = 0; // 0 left, 1 centre, 2 right
    pf::i32 vAlign = 0; // 0 top, 1 centre, 2 bottom
    pf::i32 shades = 0; // 0 keeps the current number
};

class CCtrlCaptionPreview : public QWidget
{
    Q_OBJECT
public:
    explicit CCtrlCaptionPreview(QWidget *parent = nullptr);

    void ApplyCaptionSettings(bool active, const CaptionSettings &settings);
    void SetFixedHeight(int height);
    void AutoHeight();
    void SetHeight(int height);
    // The parent's vertical band the control is centred in (-1: none).
    void SetBand(int top, int bottom);
    static QString SampleText();

    // The caption as painted (made on demand, kept until a setting changes).
    QPixmap picture();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Record
    {
        pf::ui::LogFont font;
        pf::i32 background = -1;
        pf::i32 text = -1;
        bool gradient = false;
        int algorithm = 0;
        int type = 0;
        int shades = 64;
        int flags = Qt::AlignLeft | Qt::AlignTop;
        int ellipsis = 0;
    };
    const Record &current() const { return m_active ? m_activeRecord : m_inactiveRecord; }
    bool m_active = false;
    Record m_activeRecord;
    Record m_inactiveRecord;
    QPixmap m_picture;
    int m_bandTop = -1;
    int m_bandBottom = -1;
    int m_fixedHeight = -1;
};

class CCtrlDragButton : public pf::ui::BitmapButton
{
    Q_OBJECT
public:
    static constexpr int kBeginDrag = -1300;
    explicit CCtrlDragButton(QWidget *parent = nullptr);
    // The owner's answer to the drag start; non-zero: it took the drag.
    std::function<int(int controlId, int code)> notify;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_tracking = false;
    QPoint m_press;
};
