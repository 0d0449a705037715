#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class QComboBox;
class QLineEdit;
class QWidget;
class qdMessage;

// The window work both single sends do alike (the main program's single-send
// window and the single-send program): the sender list, the browse for the
// message file, and the message file read before anything is sent. Their
// database work is SingleSend's.
namespace SingleSendSteps {

// Fills the sender list with the accounts' addresses and selects the one
// last sent from (any letter case), else the default, else none. Accounts
// that cannot be read are said in the error box.
void fillSenderBox(QComboBox *box, const std::shared_ptr<db::Connection> &connection);

// The file-open dialog over the message file box: text files first, starting
// at the box's file, or in the documents folder when the box is blank. The
// chosen path goes into the box (and its tool tip); a cancel leaves it.
void browseMessageFile(QWidget *owner, QLineEdit *fileBox);

// Reads the message file into the message; a file that cannot be read
// (it would go out as an empty message) is said in the error box, and false
// is returned.
bool readMessageFile(qdMessage &message, const std::shared_ptr<db::Connection> &connection, const QString &path);

} // namespace SingleSendSteps
