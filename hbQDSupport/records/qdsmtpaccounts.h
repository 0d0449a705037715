#pragma once

#include "hbQDSupport/records/RecordBase.h"

// One SMTP sending account. AccountPassword lives in the desktop's secret store
// (the column stays empty) and never appears in the record XML.
class qdsmtpaccounts : public RecordBase
{
public:
    QString AccountName;
    QString AccountPassword;
    qint32 Default = 0;
    QString Domain;
    QString Email;
    QString EmailFriendly;
    QString MailServer;
    qint32 Port = 0;
    QString RecID;
    qint32 UseAuthentication = 0;

    const RecordLayout &layout() const override;
};
