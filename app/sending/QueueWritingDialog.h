#pragma once

#include "app/sending/SendQueueRequest.h"
#include "common/ui/DialogFrame.h"

#include <functional>

class CampaignQueueRun;
class MailAccountChooser;
class QCheckBox;
class QProgressBar;

// The part every campaign-processing dialog shares: the account choice, the
// Preview and Save boxes, the progress bar, and the hand-back of a
// SendQueueRequest. Cancelled is true from load until the dialog has
// written a queue the user let go; Exit, Escape and the frame hide the
// dialog with Cancelled true, except while work runs, when they are refused.
class QueueWritingDialog : public DialogFrame
{
    Q_OBJECT

public:
    using DialogFrame::DialogFrame;

    bool Cancelled() const { return m_cancelled; }
    QString MessageQueueFileName() const { return m_request.MessageQueueFileName; }
    QString MailAccountRecID() const { return m_request.MailAccountRecID; }
    // The boxes' current states: 1 ticked, 0 not.
    qint16 SaveHistory() const;
    qint16 Preview() const;
    // The three values above, valid once the dialog returned with Cancelled false.
    SendQueueRequest request() const;

    // The processor's progress moves the bar.
    void prc_statuschange(const QString &Message, qint32 cnt, qint32 total);

    MailAccountChooser *accountChooser = nullptr;
    QCheckBox *chkPreview = nullptr;
    QCheckBox *chkSaveHistory = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

public slots:
    void reject() override;

protected:
    // Makes the shared controls (the subclass places them).
    void buildSharedControls();
    // Fills the account list: the last step of LoadData.
    void fillAccounts();
    // Takes the chosen account into MailAccountRecID; with none chosen, or one
    // deleted since the list was filled, shows why (after cannotText) and
    // returns false.
    bool takeAccountChoice(const QString &cannotText,
                           const QString &noAccountText = QStringLiteral("No Mail Account Is Selected."));
    // The checks after the user confirmed: no send running, and test mode
    // either off or confirmed with a test address to send to.
    bool mayWriteQueue();
    // Runs the campaigns into a new queue; reports a failure and returns false.
    bool process(CampaignQueueRun &run, const QStringList &keys, const std::function<void(int)> &beforeCampaign = {});
    // Shows the queue in the preview when asked; false when the user
    // cancelled it (the run rows are then removed).
    bool previewAccepted(CampaignQueueRun &run, bool preview);
    // Shows the queue written (see setQueueWritten) in the preview; false
    // when the user cancelled it.
    bool queuePreviewAccepted();
    // The queue file a subclass wrote itself.
    void setQueueWritten(const QString &queueFileName) { m_request.MessageQueueFileName = queueFileName; }
    // Ends the modal show with the queue handed back.
    void handBack();
    // While true, closing and the commands are refused.
    void setWorking(bool working);
    bool working() const { return m_working; }

private:
    SendQueueRequest m_request;
    bool m_cancelled = true;
    bool m_working = false;
};
