#pragma once

#include "app/sources/quickbooks/QuickBooksList.h"

#include <QString>
#include <optional>

// The QuickBooks session of the list import, kept in its shape although no
// QuickBooks runs here: the "session" is the list file QuickBooks exported.
// OpenSession reads and parses DataFile, a request names the list to read,
// SendRequest takes that list from the file as the response, CloseSession
// lets the file go. The three calls that meet the file never throw: a
// failure keeps its number and description in ErrorCode and ErrorMessage,
// which a later success leaves as they are.
class qbsession
{
public:
    // Failure numbers of our own; a qbXML response that failed keeps
    // QuickBooks' own status code instead.
    enum Error : qint32 {
        NoFile = 1,         // DataFile is blank
        FileNotReadable = 2, // missing, not a regular file, or refused
        FileTooLarge = 3,
        NotAListFile = 4,   // neither an IIF list file nor a qbXML response
        NoSession = 5,      // nothing open to close, or to send to
        NoRequest = 6,      // SendRequest before GetNewRequest
        ListNotInFile = 7,  // the file holds no list of the kind asked for
    };

    // What one request asks for: the list to read.
    struct Request
    {
        std::optional<QuickBooksListType> list;
    };

    // The application's name; kept for the caller's sake (a file asks for none).
    QString AppName;
    // The list file to read.
    QString DataFile;

    QString ErrorMessage() const { return m_errorMessage; }
    qint32 ErrorCode() const { return m_errorCode; }

    // The current request (none before GetNewRequest) and the last response
    // (none before a successful SendRequest).
    Request *requestSet() { return m_request ? &*m_request : nullptr; }
    const QuickBooksResponse *responseSet() const { return m_response ? &*m_response : nullptr; }

    // Reads DataFile, at most maxBytes of it, and keeps its lists.
    bool OpenSession(qint64 maxBytes);
    // Lets the file's lists go; false when none was open.
    bool CloseSession();
    // A new, empty request; the request counter starts again at 0.
    bool GetNewRequest();
    // Answers the current request from the open file.
    bool SendRequest();
    // The request counter as decimal text; the counter then grows by 1.
    QString GetNextRequestID();

private:
    bool fail(qint32 code, const QString &message);

    std::optional<QuickBooksListFile> m_file;
    std::optional<Request> m_request;
    std::optional<QuickBooksResponse> m_response;
    qint32 m_requestCounter = 0;
    qint32 m_errorCode = 0;
    QString m_errorMessage;
};
