#pragma once
// The replace question of the archive operations (125): a file on disk
// that an entry would overwrite (mode 1) or an entry of the archive that a
// new one would replace (mode 2), both sides with size and date. Ends with
// the id of its button: 1202 "&Yes", 1203 "Yes to &All", 1204 "N&o to
// All", 1205 "&No" or 2 "Cancel" (also for Escape). The focus starts on
// "&No".

#include "archive/shell/IArchiveProgressSink.h"

#include <QDialog>

class CDlg_ConfirmReplace final : public QDialog
{
public:
    CDlg_ConfirmReplace(QWidget *parent, const ArchiveReplaceQuestion &question);

    void reject() override;
};
