#pragma once
// The small toolbars of the content wizards' pages, next to a list or an
// edit of the page: CDropMenuToolBar drops down the first pop-up of a menu
// resource from a button and takes its images (normal, hot, disabled) from
// bitmap strips whose first pixel is the transparency colour; CPageToolBar
// draws over the page's own background; PlaceToolBar puts a toolbar
// against a control of the page.
//
// Errors: SetImageLists answers 0 when a bitmap is missing or holds no
// image, and leaves the lists it had. Threading: the main thread only.

#include <QImage>
#include <QPixmap>
#include <QToolBar>

#include <functional>
#include <vector>

class QToolButton;

class CDropMenuToolBar : public QToolBar
{
    Q_OBJECT
public:
    struct DropDown
    {
        unsigned command = 0;
        unsigned menu = 0; // the low 16 bits name the menu resource
        // Receives the chosen command (the owner window's part).
        std::function<void(unsigned)> owner;
    };
    // The bitmap resources by id (null image: none).
    using BitmapLoader = std::function<QImage(int)>;

    explicit CDropMenuToolBar(QWidget *parent = nullptr);
    ~CDropMenuToolBar() override;

    void setBitmapLoader(BitmapLoader loader) { m_loader = std::move(loader); }
    // Normal images from the first bitmap, hot and disabled from theirs when
    // their ids are not 0; 1, or 0 as soon as one fails.
    int SetImageLists(int imageWidth, int bitmap, int hotBitmap, int disabledBitmap);
    // A button for the command with image `image` of the lists; a drop-down
    // button shows an arrow and opens its record's menu.
    QToolButton *addCommand(unsigned command, int image, const QString &tooltip, bool dropDown = false);
    QToolButton *buttonOf(unsigned command) const;
    std::vector<DropDown> &dropDowns() { return m_dropDowns; }
    // The button of the command dropped down: its record's menu at the
    // button's lower left corner; nothing without a record.
    void OnDropDown(unsigned command);
    int imageCount() const { return int(m_normal.size()); }

    // The images of a strip `imageWidth` wide each, the colour of the strip's
    // first pixel of bits (the bottom-left one) transparent; empty when the
    // strip is null or narrower than one image.
    static std::vector<QPixmap> ImageListFromBitmap(const QImage &bitmap, int imageWidth);

signals:
    // A plain button was clicked.
    void commandClicked(unsigned command);

private:
    void applyImages();

    std::vector<DropDown> m_dropDowns;
    std::vector<QPixmap> m_normal, m_hot, m_disabled;
    std::vector<std::pair<unsigned, int>> m_imageOf;
    BitmapLoader m_loader;
};

// Draws over its parent's background; the part of the parent under the bar
// repaints when the button under the mouse changes or the mouse leaves.
class CPageToolBar : public CDropMenuToolBar
{
    Q_OBJECT
public:
    explicit CPageToolBar(QWidget *parent = nullptr);
    int hotIndex() const { return m_hot; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void actionEvent(QActionEvent *event) override;

private:
    void setHot(int index);
    int m_hot = -1;
};

// Places the toolbar against the control inside `parent`: kind 0 below it
// and right-aligned, kind 1 above it and right-aligned, kind 2 right of it
// (the control made narrower) and centred on it. Nothing when one of the
// three is missing.
void PlaceToolBar(QToolBar *toolbar, QWidget *control, QWidget *parent, int kind);
