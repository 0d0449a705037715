#pragma once

#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/records/RecordBase.h"

// One contact. Keyed by Account; four columns are written under other capitals
// than their properties (Email as EMail; city, state and zip as City, State, Zip).
class qdclients : public RecordBase
{
public:
    QString Account;
    QString Address;
    QString AgentID;
    QDateTime CalledDate = DateValues::zeroDate();
    QString CellPhone;
    QString city;
    QString Company;
    QDateTime ContactDate = DateValues::zeroDate();
    QString Country;
    QString Email;
    qint16 EMailList = 0;
    QString FaxPhone;
    QString First;
    QString HomePhone;
    qint16 HotSheetList = 0;
    QString Last;
    qint16 LastMinuteList = 0;
    QString LoginID;
    QString LoginPassword;
    qint16 MailingList = 0;
    QString Middle;
    qint16 ModifiedRemote = 0;
    QString Notes;
    QString PO;
    QString RecordAddedBy;
    QDateTime RecordAddedDate = DateValues::zeroDate();
    QString RecordEditedBy;
    QDateTime RecordEditedDate = DateValues::zeroDate();
    QString SiteID;
    QString state;
    QString Title;
    QString WorkPhone;
    QString zip;

    const RecordLayout &layout() const override;
};
