#pragma once
// The page source through which the graphics options and the image dialog
// take a store's pages and their texts; the icon store's and the bitmap
// store's adapters, and the image dialog.
//
// Texts are copied into the caller's buffer cut to size - 1 bytes (UTF-8)
// with a terminator. Threading: the UI thread.

#include "desktop/text/Guid.h"

#include <QString>

class CCtrlTab2DDlgPage;
class CZR_BMPManager;
class CZR_Images;
class QWidget;

class IPageSource
{
public:
    virtual ~IPageSource() = default;
    virtual int GetPageCount() = 0;
    // A new page with no parent (it deletes itself with its window); null
    // for another index.
    virtual CCtrlTab2DDlgPage *CreatePage(int index) = 0;
    virtual bool GetPageName(int index, char *buffer, int size) = 0;
    virtual bool GetPageDescription(int index, char *buffer, int size) = 0;
    virtual bool GetGroupName(char *buffer, int size) = 0;
    virtual bool GetGroupDescription(char *buffer, int size) = 0;

    // Copies text cut to size - 1 bytes with its terminator; false without room.
    static bool copyText(const QString &text, char *buffer, int size);
};

// A store's one page and its texts: the page's name stands for the page,
// its description and the group.
class CSinglePageSource : public IPageSource
{
public:
    int GetPageCount() override { return 1; }
    CCtrlTab2DDlgPage *CreatePage(int index) override { return index == 0 ? makePage() : nullptr; }
    bool GetPageName(int index, char *buffer, int size) override;
    bool GetPageDescription(int index, char *buffer, int size) override
    {
        return GetPageName(index, buffer, size);
    }
    bool GetGroupName(char *buffer, int size) override;
    bool GetGroupDescription(char *buffer, int size) override { return GetGroupName(buffer, size); }

protected:
    explicit CSinglePageSource(int nameId)
        : m_nameId(nameId)
    {
    }
    // Null without a store.
    virtual CCtrlTab2DDlgPage *makePage() = 0;

private:
    int m_nameId;
};

// The icon store's page: the images page ("Images").
class CImagesPageSource : public CSinglePageSource
{
public:
    explicit CImagesPageSource(CZR_Images *store);

protected:
    CCtrlTab2DDlgPage *makePage() override;

private:
    CZR_Images *m_store;
};

// The bitmap store's page: the Bitmaps page ("Bitmaps"), with the store's
// option word.
class CBitmapsPageSource : public CSinglePageSource
{
public:
    explicit CBitmapsPageSource(CZR_BMPManager *store);

protected:
    CCtrlTab2DDlgPage *makePage() override;

private:
    CZR_BMPManager *m_store;
};

// Lets the user pick an image of the store in a dialog holding the images
// page alone. Flags: 0x02 keep the store's view bits, 0x20 move the
// caller's reference to the chosen image on OK; the rest go to the page
// (0x01 large, 0x10 last group, 0x40 editing). inout may be null (only
// browse); title null gives an empty caption. True for OK.
bool SelectImage(CZR_Images *store, QWidget *parent, const QString *title, CGuid *inout, unsigned flags);

// Gives the Graphics Manager its rows: the icon store's pages, then the
// bitmap store's.
void RegisterGraphicsPages();
