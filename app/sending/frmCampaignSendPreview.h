#pragma once

#include "hbQDSupport/core/CompactRows.h"
#include "common/ui/DialogFrame.h"

class CompactList;
class CompactRowsModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// "Campaign Results (Preview)": every message one queue file holds, one row
// per line in file order, before anything is sent. Send (after a
// confirmation) hands back Cancelled false for the whole queue; Cancel and
// the frame hand back Cancelled true. It writes nothing. The rows are
// compact (CompactRowsModel), so a queue of 100,000 lines costs tens of
// megabytes, given back when the window goes; the window shows itself while
// it reads the queue, with the event loop running, its bar moving and its
// buttons off until the last line is in.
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

    CompactRowsModel *rows() const { return m_rows; }
    bool isLoading() const { return m_loading; }

    CompactList *ListView1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void confirmSend();
    void appendItem(CompactRows &rows, const QString &email, const QString &campaignName,
                    const QString &messageFile, const QString &sendDate, const QString &account,
                    const QString &campaignRecID, const QString &historyRecID, const QString &campaignType);
    void showCount();
    void setLoading(bool loading);

    CompactRowsModel *m_rows = nullptr;
    QString m_messageQueueFileName;
    bool m_cancelled = true;
    bool m_loading = false;
    qint32 m_count = 0;
};
