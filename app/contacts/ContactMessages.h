#pragma once

#include "common/ui/DialogOpener.h"

#include <QString>
#include <functional>

class QWidget;

// The contact editor's "Messages" link: a contact's archived mail, shown by
// the mail archive's folder, which connects it here once at the program's
// start. While nothing is connected the link is disabled and says why.
namespace ContactMessages {

// The message history of the contact with this key, modal over the owner,
// on the owner's connection.
using History = std::function<void(QWidget *owner, const DialogData &data, const QString &account)>;

inline History history;

} // namespace ContactMessages
