#include "app/sources/quickbooks/qbsession.h"

#include "hbQDSupport/core/RegularFile.h"

namespace {

QString listName(QuickBooksListType type)
{
    switch (type) {
    case QuickBooksListType::Customers:
        return QStringLiteral("customer");
    case QuickBooksListType::Vendors:
        return QStringLiteral("vendor");
    case QuickBooksListType::Employees:
        return QStringLiteral("employee");
    }
    return QString();
}

} // namespace

bool qbsession::fail(qint32 code, const QString &message)
{
    m_errorCode = code;
    m_errorMessage = message;
    return false;
}

bool qbsession::OpenSession(qint64 maxBytes)
{
    if (DataFile.trimmed().isEmpty())
        return fail(NoFile, QStringLiteral("No list file was chosen."));
    QByteArray bytes;
    switch (RegularFile::read(DataFile, maxBytes, bytes)) {
    case RegularFile::Outcome::NotReadable:
        return fail(FileNotReadable, QStringLiteral("The file %1 cannot be read.").arg(DataFile));
    case RegularFile::Outcome::TooLarge:
        return fail(FileTooLarge, QStringLiteral("The file %1 is larger than the limit of %2 MB.")
                                      .arg(DataFile)
                                      .arg(maxBytes / (1024 * 1024)));
    case RegularFile::Outcome::Read:
        break;
    }
    QuickBooksListFile file;
    if (QuickBooksFiles::parse(bytes, file) != QuickBooksFiles::Parse::Parsed)
        return fail(NotAListFile,
                    QStringLiteral("The file %1 is neither an IIF list file nor a qbXML list response.").arg(DataFile));
    m_file = std::move(file);
    return true;
}

bool qbsession::CloseSession()
{
    if (!m_file)
        return fail(NoSession, QStringLiteral("No list file is open."));
    m_file.reset();
    return true;
}

bool qbsession::GetNewRequest()
{
    m_requestCounter = 0;
    m_request = Request{};
    return true;
}

bool qbsession::SendRequest()
{
    if (!m_file)
        return fail(NoSession, QStringLiteral("No list file is open."));
    if (!m_request || !m_request->list)
        return fail(NoRequest, QStringLiteral("No list was asked for."));
    const std::optional<QuickBooksResponse> &list = m_file->list(*m_request->list);
    if (!list)
        return fail(ListNotInFile, QStringLiteral("The file holds no %1 list.").arg(listName(*m_request->list)));
    // QuickBooks answers an empty list with status 1 and a warning; only an
    // error means the list could not be read.
    if (list->statusSeverity.compare(QLatin1String("Error"), Qt::CaseInsensitive) == 0)
        return fail(list->statusCode, list->statusMessage);
    m_response = list;
    return true;
}

QString qbsession::GetNextRequestID()
{
    return QString::number(m_requestCounter++);
}
