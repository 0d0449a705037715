#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the system. Operations that report through an
// object's Error/ErrorMessage never let it escape; everything else lets it
// reach the caller carrying the error number and a message.
class HbqdError : public std::runtime_error
{
public:
    HbqdError(int number, const QString &message)
        : std::runtime_error(message.toStdString()), m_number(number), m_message(message) {}

    int number() const { return m_number; }
    QString message() const { return m_message; }

    // Error numbers shared across the system.
    static constexpr int InvalidArgument = 5;
    static constexpr int Overflow = 6;
    static constexpr int SubscriptOutOfRange = 9;  // a 1-based index outside a collection
    static constexpr int TypeMismatch = 13;
    static constexpr int BadFileNameOrNumber = 52; // no file open for the operation
    static constexpr int FileNotFound = 53;
    static constexpr int DeviceIOError = 57;       // the file system refused a write
    static constexpr int PathFileAccess = 75;      // a file could not be opened for writing
    static constexpr int ObjectRequired = 424;
    static constexpr int PropertyMissing = 438;
    static constexpr int ObjectClosed = 3704;      // operation on a closed connection or recordset
    static constexpr int ItemNotFound = 3265;      // field name not in the row
    static constexpr int CommandFailed = -2147217900; // the database refused the statement

private:
    int m_number;
    QString m_message;
};
