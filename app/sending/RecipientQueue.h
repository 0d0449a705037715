#pragma once

#include <QList>
#include <QString>
#include <optional>

// The queue a bulk or quick text send writes: one line per recipient, every
// line naming the same message file, with no campaign, item or run, and the
// campaign type "0", so the send records no sent items for them.
namespace RecipientQueue {

struct Recipient {
    QString email;
    QString account;
};

// The address rule of the sending dialogs: a blank address, or a
// placeholder given to contacts imported without one ("~tmp" anywhere, any
// letter case), is no recipient.
bool isSendableAddress(const QString &email);

// Replaces the default queue file by one line per recipient, in order,
// dated today. The queue's path, or nothing (and the reason in failure, when
// given) when it could not be written.
std::optional<QString> write(const QList<Recipient> &recipients, const QString &messageFileName,
                             const QString &campaignName, QString *failure = nullptr);

} // namespace RecipientQueue
