#pragma once
// What the record readers and writers and the tree operations see of the
// progress dialog of tree operations: its counted modes, bar, texts, cancel
// flag. The dialog implements it on the user-interface thread's window; a
// worker calls it while the dialog runs.
//
// In the counted modes the bar's position is the count and its upper bound
// the total.

#include <QString>

#include <memory>

class QWidget;

class ITreeProgress
{
public:
    enum Mode {
        countedExport = 1,
        countedImport = 2,
        removal = 3,
        countedAdd = 4,
        streamPosition = 5,
        countedConversion = 6,
    };

    virtual ~ITreeProgress() = default;

    virtual bool IsCancelled() const = 0;
    virtual int GetMode() const = 0;
    virtual void SetMode(int mode) = 0;
    virtual qint64 GetLower() const = 0;
    virtual qint64 GetUpper() const = 0;
    virtual qint64 GetPos() const = 0;
    // Both bounds; the position goes to the lower one.
    virtual void SetRange(qint64 lower, qint64 upper) = 0;
    virtual bool SetPos(qint64 position) = 0;
    virtual void SetOperationText(const QString &text) = 0;
    virtual void SetActionText(const QString &text) = 0;
    virtual void SetInfoText(const QString &text) = 0;
    virtual void EnableCancel(bool enable) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// Makes the progress dialog of the tree's operations: the views library
// hands it in (ILinkViews::treeProgress); headless, the operations run
// without one.
class ITreeProgressFactory
{
public:
    virtual std::unique_ptr<ITreeProgress> CreateProgress(QWidget *parent) = 0;

protected:
    ~ITreeProgressFactory() = default;
};
