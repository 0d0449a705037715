#pragma once

#include "common/RecipientLine.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// The sends the contact windows offer that the sending windows carry out:
// one message to one address (the editor's Preset, the search window's
// single send) and a bulk or quick text send to found contacts. The sending
// windows are connected here once, at the program's start; the contact
// windows look here each time they offer a send, and while nothing is
// connected they show the send disabled with CommandTable::NotAvailableYet.
namespace ContactSends {

// The single-send window, preset to the address (as typed, not trimmed).
using SingleSend = std::function<void(QWidget *owner, const QString &email)>;
// The bulk or quick text dialog with these recipients, in list order; it
// hands a written queue to the send window itself.
using RecipientsSend =
    std::function<void(QWidget *owner, RecipientSendKind kind, const QList<RecipientLine> &recipients)>;

inline SingleSend singleSend;
inline RecipientsSend recipientsSend;

} // namespace ContactSends
