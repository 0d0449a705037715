#pragma once

#include <QString>

// One contact handed to the bulk or the quick text send, by any list that
// offers them (the main window's member list, the contact search): the
// fourteen values in the order the sending dialogs' AddLine takes them.
struct RecipientLine {
    QString account; // the contact's key
    QString email;
    QString website;
    QString effectiveDate;
    QString client;
    QString address;
    QString city;
    QString state;
    QString country;
    QString postalCode;
    QString mainPhone;
    QString altPhone;
    QString cellPhone;
    QString fax;
};

enum class RecipientSendKind { Bulk, QuickText };
