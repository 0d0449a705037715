#pragma once

#include <QString>
#include <functional>

class QWidget;
struct DialogData;

// The send the campaign windows offer that the sending windows carry out: a
// message of the campaign to one contact (the contact's campaign history).
// The program's start connects it once; while nothing is connected the
// history says the send is not available yet.
namespace CampaignSends {

// The single-send window on the database of the dialog `data` describes,
// preset to the address and the message file.
using SingleSend = std::function<void(const DialogData &data, QWidget *owner, const QString &email,
                                      const QString &messageFile)>;

inline SingleSend singleSend;

} // namespace CampaignSends
