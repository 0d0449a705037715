#pragma once

#include <QString>

// One queued campaign message: nine texts, kept exactly as written.
// The member order is the callers' order; the queue file has its own.
class qdCampaignMsg
{
public:
    QString CampaignType;
    QString HistoryRecID;
    QString Email;
    QString Account;
    QString CampaignRecID;
    QString CampaignItemRecID;
    QString MessageFileName;
    QString SendDate;
    QString CampaignName;

    bool operator==(const qdCampaignMsg &) const = default;
};

// Nine implicitly shared texts: lists of messages grow by moving bytes.
Q_DECLARE_TYPEINFO(qdCampaignMsg, Q_RELOCATABLE_TYPE);
