#pragma once

#include "common/ui/DialogFrame.h"

class QDateEdit;
class QProgressBar;
class QPushButton;
class ReportList;

// "Mail Message Archive Maintenance": lists the cross-references dated from
// the first day of the range to the end of its last day, each with what the
// mail store still has of its item (an item no longer there lists blank),
// and deletes the rows the user selects, in one transaction. The messages
// themselves are never touched; the store is open only while a listing runs.
class frmArchiveOutlookMaint : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmArchiveOutlookMaint(QWidget *parent = nullptr);

    // Lists the range; false when no mail store opened (the list then keeps
    // its rows).
    bool LoadData();

    QDateEdit *dtBegin = nullptr;
    QDateEdit *dtEnd = nullptr;
    QPushButton *CommandRefresh = nullptr;
    ReportList *ListView1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void deleteSelected();
};
