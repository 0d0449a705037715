#include "app/sending/CampaignQueueRun.h"

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdCampaignProcessor.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"

CampaignQueueRun::Outcome CampaignQueueRun::run(const QStringList &campaignKeys,
                                                const std::function<void(int)> &beforeCampaign)
{
    m_historyRecIDs.clear();
    m_errorText.clear();
    auto queue = std::make_shared<qdmsgqueue>();
    if (!queue->OpenQueueWrite())
        return Outcome::QueueUnopenable;
    m_queueFileName = queue->MessageQueueFileName();
    try {
        for (int i = 0; i < campaignKeys.size(); ++i) {
            if (beforeCampaign)
                beforeCampaign(i);
            qdCampaignProcessor processor;
            connect(&processor, &qdCampaignProcessor::StatusChange, this, &CampaignQueueRun::StatusChange);
            processor.setConnection(Connection);
            processor.IDGenerator = IDGenerator;
            processor.CampaignRecID = campaignKeys[i];
            processor.CurrentDate = RunDate;
            processor.UseMessageQueue = true;
            processor.MessageQueue = queue;
            try {
                processor.LoadData();
                processor.Process();
            } catch (...) {
                if (processor.History()) // the run row was saved before the failure
                    m_historyRecIDs << processor.History()->RecID;
                throw;
            }
            m_historyRecIDs << processor.History()->RecID;
        }
        queue->CloseQueue();
    } catch (const HbqdError &error) {
        m_errorText = error.message();
        try {
            queue->CloseQueue();
        } catch (const HbqdError &) {
            // the processing failure is the one reported
        }
        removeRuns();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

void CampaignQueueRun::removeRuns()
{
    if (m_historyRecIDs.isEmpty())
        return;
    try {
        db::Transaction transaction(*Connection);
        for (const QString &recID : std::as_const(m_historyRecIDs)) {
            qdmrktcmphistory history;
            history.setConnection(Connection);
            history.RecID = recID;
            history.LoadData();
            history.Delete();
            if (history.Error)
                throw HbqdError(HbqdError::CommandFailed, history.ErrorMessage);
        }
        transaction.commit();
        m_historyRecIDs.clear();
    } catch (const HbqdError &error) {
        if (m_errorText.isEmpty())
            m_errorText = error.message();
    }
}
