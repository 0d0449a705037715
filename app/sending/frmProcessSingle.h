#pragma once

#include "app/sending/QueueWritingDialog.h"

class QDateEdit;
class QLabel;
class QPushButton;

// "Process Single Campaign": runs one campaign for a run date the user picks
// into a new queue, records the run, optionally shows the queue preview,
// and hands back the queue, the account and the Save box for sending. It
// sends nothing itself.
class frmProcessSingle : public QueueWritingDialog
{
    Q_OBJECT

public:
    explicit frmProcessSingle(QWidget *parent = nullptr);

    // The campaign tree's node: its key is the campaign, its text the name shown.
    void setCurrentNode(const QString &key, const QString &text);
    void LoadData();

    QDateEdit *dtEffectiveDate = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void processCampaign();

    QString m_nodeKey;
    QString m_nodeText;
};
