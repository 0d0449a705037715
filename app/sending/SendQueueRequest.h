#pragma once

#include <QString>

// What a queue-writing dialog hands back and its opener passes on, unchanged,
// to the send window: the queue file it wrote and closed, the account chosen
// to send it, and whether sent items are to be recorded (1) or not (0).
struct SendQueueRequest
{
    QString MessageQueueFileName;
    QString MailAccountRecID;
    qint16 SaveHistory = 0;
};
