#pragma once

#include <QList>
#include <QString>

class QWidget;

// Sending one message to contacts the user selected in a list (the main
// window's member list, the contact search): the values a list hands over
// for each selected contact, and the one procedure that opens the bulk or
// the quick text send with them and, unless the user cancels, sends the
// queue the dialog wrote.

// One selected contact, in the order the sending dialogs' AddLine takes them.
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

// Opens the dialog of the kind with the lines; when it hands a queue back,
// SendMessageQueue sends it with owner as the send window's owner.
void sendToRecipients(QWidget *owner, RecipientSendKind kind, const QList<RecipientLine> &lines);
