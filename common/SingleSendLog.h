#pragma once

#include <QDateTime>
#include <QString>

// The single-send log: one line for every message a single send made with
// its Log box ticked, appended by the main program's single-send window and
// by the single-send program alike, so both write through here. The system
// never reads the file back; people and other tools do, so the line's form
// is fixed: "address","message file",#yyyy-mm-dd hh:mm:ss# and CR LF (the
// time left out at exactly midnight), quotes inside a value not doubled.
namespace SingleSendLog {

// The line for one send, CR LF included.
QString line(const QString &email, const QString &messageFile, const QDateTime &sent);

// The log's full path: the "singlesendlog" setting, or when that is blank
// "singlesend.log" beside the database file, which is then stored in the
// setting so that the log stays where it began.
QString path();

// Appends one line to the log (made when missing). False when it could not
// be written; callers of the single send do not report that.
bool append(const QString &email, const QString &messageFile, const QDateTime &sent);

} // namespace SingleSendLog
