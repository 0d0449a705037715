#pragma once

#include "DialogFrame.h"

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
    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // Accepted like every dialog's; the window makes no records.
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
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

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
};
