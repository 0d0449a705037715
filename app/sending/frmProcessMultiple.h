#pragma once

#include "app/sending/QueueWritingDialog.h"

class QLabel;
class QPushButton;
class ReportList;

// "Multiple Campaign Processor": lists every enabled campaign that is not a
// standard list with its next and last run, and runs the selected ones, for
// today, into one queue (campaign after campaign in list order, one run row
// each); then, as the single processing, the optional preview and the
// hand-back for sending.
class frmProcessMultiple : public QueueWritingDialog
{
    Q_OBJECT

public:
    explicit frmProcessMultiple(QWidget *parent = nullptr);

    void LoadData();

    ReportList *ListView1 = nullptr;
    QLabel *lblStatusMsg = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandSelectAll = nullptr;

private:
    void processCampaigns();
    void selectAll();
    void showProgress(bool shown);
};
