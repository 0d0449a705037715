#include "app/sending/RecipientQueue.h"

#include "common/core/HbqdError.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/engine/qdmsgqueue.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"

#include <QDate>

namespace RecipientQueue {

bool isSendableAddress(const QString &email)
{
    return !email.trimmed().isEmpty() && !TemporaryEmailAddress::containsPlaceholder(email);
}

std::optional<QString> write(const QList<Recipient> &recipients, const QString &messageFileName,
                             const QString &campaignName, QString *failure)
{
    qdmsgqueue queue;
    if (!queue.OpenQueueWrite())
        return std::nullopt;
    const QString sendDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    try {
        for (const Recipient &recipient : recipients) {
            qdCampaignMsg line;
            line.Email = recipient.email;
            line.MessageFileName = messageFileName;
            line.Account = recipient.account;
            line.CampaignName = campaignName;
            line.CampaignType = QString::number(CampaignTypeCodes::StandardList);
            line.SendDate = sendDate;
            queue.WriteMessage(line);
        }
        queue.CloseQueue();
    } catch (const HbqdError &error) {
        if (failure)
            *failure = error.message();
        return std::nullopt;
    }
    return queue.MessageQueueFileName();
}

} // namespace RecipientQueue
