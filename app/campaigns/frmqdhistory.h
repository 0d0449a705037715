#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class QLabel;
class QPushButton;
class ReportList;
class idgen;
namespace db {
class Connection;
}

// "Process Run History": the recorded processing runs of one campaign, or of
// every campaign, oldest first; Delete removes the selected runs together
// with the sent items recorded under them.
class frmqdhistory : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdhistory(QWidget *parent = nullptr);

    // The campaign whose runs are listed; blank lists the runs of every campaign.
    QString CampaignRecID;
    // Reads the runs into the list. When the database cannot answer the
    // user is told and the list stays empty.
    void LoadData();

    ReportList *ListView1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    // Deletes the selected runs and their sent items in one transaction: all
    // of them, or, when anything fails, none.
    void deleteSelected();
};
