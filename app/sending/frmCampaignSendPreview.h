#pragma once

#include "common/ui/DialogFrame.h"

class QLabel;
class QPushButton;
class QStatusBar;
class ReportList;

// "Campaign Results (Preview)": every message one queue file holds, one row
// per line in file order, before anything is sent. Send (after a
// confirmation) hands back Cancelled false for the whole queue; Cancel and
// the frame hand back Cancelled true. It writes nothing.
class frmCampaignSendPreview : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmCampaignSendPreview(QWidget *parent = nullptr);

    void setMessageQueueFileName(const QString &path) { m_messageQueueFileName = path; }
    bool Cancelled() const { return m_cancelled; }
    // One row; the campaign name is the second value but the fifth column.
    void AddPreviewItem(const QString &email, const QString &campaignName, const QString &messageFile,
                        const QString &sendDate, const QString &account, const QString &campaignRecID,
                        const QString &historyRecID, const QString &campaignType);
    void LoadDataFromMessageQueue();
    void SelectAll();

    ReportList *ListView1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

public slots:
    void reject() override;

private:
    void confirmSend();

    QString m_messageQueueFileName;
    bool m_cancelled = true;
    qint32 m_count = 0;
};
