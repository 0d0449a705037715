#pragma once

#include "common/RecipientLine.h"

#include <QList>
#include <QString>

class QWidget;

// Sending one message to contacts the user selected in a list (the main
// window's member list, the contact search): the one procedure that opens the bulk or
// the quick text send with them and, unless the user cancels, sends the
// queue the dialog wrote.

// Opens the dialog of the kind with the lines; when it hands a queue back,
// SendMessageQueue sends it with owner as the send window's owner.
void sendToRecipients(QWidget *owner, RecipientSendKind kind, const QList<RecipientLine> &lines);
