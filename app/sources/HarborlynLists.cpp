#include "app/sources/HarborlynLists.h"

#include "common/GeneralModule.h"
#include "common/core/Settings.h"
#include "common/ui/DialogHelpers.h"
#include "hbQDSupport/records/GeneralUtilities.h"

#include <QHash>
#include <array>
#include <cmath>

namespace HarborlynLists {

namespace {

// Where each import value comes from: a column (its value passed through
// FormatPhoneNumber when phone is set), or nowhere (empty text).
struct Source
{
    const char *column = nullptr;
    bool phone = false;
};

struct Layout
{
    const char *table;
    std::array<Source, ImportRecord::FieldCount> fields; // in ImportRecord's order
};

constexpr Layout ClientsLayout{"Clients",
                               {{{"Email"}, {"Last"}, {"First"}, {"Middle"}, {"Company"}, {"Address"}, {"PO"},
                                 {"city"}, {"state"}, {"Country"}, {"zip"}, {"HomePhone", true},
                                 {"WorkPhone", true}, {"CellPhone", true}, {"FaxPhone", true}, {"Title"}}}};
constexpr Layout VendorsLayout{"vdr",
                               {{{"Email"}, {}, {}, {}, {"VendorName"}, {"Address"}, {"POBox"}, {"city"}, {"state"},
                                 {"Country"}, {"zip"}, {"Phone1", true}, {"Phone2", true}, {"Phone3", true},
                                 {"Phone4", true}, {}}}};
constexpr Layout AgentsLayout{"Agents",
                              {{{"Email"}, {"Last"}, {"First"}, {"Middle"}, {}, {"Address"}, {"POBox"}, {"city"},
                                {"state"}, {"Country"}, {"zip"}, {"Phone1", true}, {"Phone2", true}, {"Phone3", true},
                                {"Phone4", true}, {}}}};

const Layout &layoutFor(int code)
{
    switch (code) {
    case ImportSources::HarborlynVendors: return VendorsLayout;
    case ImportSources::HarborlynAgents: return AgentsLayout;
    default: return ClientsLayout;
    }
}

// The client column whose yes selects the list; nullptr for every client.
const char *listFlagFor(int code)
{
    switch (code) {
    case ImportSources::HarborlynEmailList: return "EmailList";
    case ImportSources::HarborlynMailingList: return "MailingList";
    case ImportSources::HarborlynHotSheet: return "HotSheetList";
    case ImportSources::HarborlynLastMinute: return "LastMinuteList";
    default: return nullptr;
    }
}

// Yes whatever the stored form: the reader's "true", or a number other
// than 0 (Jet stores yes as -1).
bool isYes(const AccessRow &row, int column)
{
    if (row.isNull(column))
        return false;
    const QString &text = row.text(column);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

// Keys compare as the Harborlyn System's engine compares text: without regard to case.
QString keyOf(const QString &text)
{
    return text.toCaseFolded();
}

bool blankAddress(const QString &address)
{
    for (const QChar c : address)
        if (c != u' ')
            return false;
    return true;
}

QString quoted(const char *name)
{
    return u'"' + QLatin1String(name) + u'"';
}

// The reader of one list (see LoadHarborlynClients).
class Reader : public ImportReader
{
public:
    Reader(std::unique_ptr<AccessDatabase> database, int code, QString listKey, bool skipBlankEmails);

    bool open() override;
    std::optional<ImportRecord> next() override;
    ImportProgress progress() const override;
    QString errorText() const override { return m_errorText; }

private:
    bool readListMembers();
    bool fail(const QString &text);

    std::unique_ptr<AccessDatabase> m_database;
    int m_code = 0;
    QString m_listKey;
    bool m_skipBlankEmails = false;
    std::unique_ptr<AccessTableRows> m_rows; // after the database: released first
    const Layout *m_layout = nullptr;
    std::array<int, ImportRecord::FieldCount> m_columns{}; // -1: empty
    int m_listFlag = -1;
    int m_account = -1;
    // A user list's members by account, each with the number of times the
    // list names it (a client is joined once per naming).
    QHash<QString, int> m_members;
    ImportRecord m_repeated;
    int m_repeats = 0;
    qint64 m_done = 0;
    QString m_errorText;
};

Reader::Reader(std::unique_ptr<AccessDatabase> database, int code, QString listKey, bool skipBlankEmails)
    : m_database(std::move(database)), m_code(code), m_listKey(std::move(listKey)), m_skipBlankEmails(skipBlankEmails)
{
}

bool Reader::fail(const QString &text)
{
    m_errorText = text;
    m_rows.reset();
    return false;
}

bool Reader::readListMembers()
{
    const std::unique_ptr<AccessTableRows> links = m_database->openTable(QStringLiteral("ClientQualifiedLists"));
    if (!links)
        return fail(QStringLiteral("The Harborlyn Database Has No Table \"ClientQualifiedLists\"."));
    const int account = links->columnIndex(QStringLiteral("Account"));
    const int list = links->columnIndex(QStringLiteral("ListRecID"));
    if (account < 0 || list < 0)
        return fail(QStringLiteral("The Harborlyn Table \"ClientQualifiedLists\" Has No Column ")
                    + quoted(account < 0 ? "Account" : "ListRecID") + u'.');
    const QString key = keyOf(m_listKey);
    while (links->next()) {
        const AccessRow &row = links->row();
        if (!row.isNull(list) && !row.isNull(account) && keyOf(row.text(list)) == key)
            ++m_members[keyOf(row.text(account))];
    }
    if (links->failed())
        return fail(QStringLiteral("Cannot Read The Harborlyn Table \"ClientQualifiedLists\": ") + links->errorText());
    return true;
}

bool Reader::open()
{
    if (m_code == ImportSources::HarborlynUserList && !readListMembers())
        return false;
    m_layout = &layoutFor(m_code);
    const QString table = QLatin1String(m_layout->table);
    m_rows = m_database->openTable(table);
    if (!m_rows)
        return fail(QStringLiteral("The Harborlyn Database Has No Table ") + quoted(m_layout->table) + u'.');
    const auto resolve = [this, &table](const char *column, int &index) {
        index = m_rows->columnIndex(QLatin1String(column));
        if (index < 0)
            fail(QStringLiteral("The Harborlyn Table \"") + table + QStringLiteral("\" Has No Column ") + quoted(column)
                 + u'.');
        return index >= 0;
    };
    for (int f = 0; f < ImportRecord::FieldCount; ++f) {
        m_columns[size_t(f)] = -1;
        const char *column = m_layout->fields[size_t(f)].column;
        if (column && !resolve(column, m_columns[size_t(f)]))
            return false;
    }
    if (const char *flag = listFlagFor(m_code); flag && !resolve(flag, m_listFlag))
        return false;
    if (m_code == ImportSources::HarborlynUserList && !resolve("Account", m_account))
        return false;
    QList<int> read{m_listFlag, m_account};
    for (const int column : m_columns)
        read << column;
    read.removeAll(-1);
    m_rows->readOnly(read);
    return true;
}

std::optional<ImportRecord> Reader::next()
{
    if (m_repeats > 0) {
        --m_repeats;
        return m_repeated;
    }
    if (!m_rows)
        return std::nullopt;
    while (m_rows->next()) {
        ++m_done;
        const AccessRow &row = m_rows->row();
        if (m_listFlag >= 0 && !isYes(row, m_listFlag))
            continue;
        int times = 1;
        if (m_account >= 0) {
            times = row.isNull(m_account) ? 0 : m_members.value(keyOf(row.text(m_account)));
            if (times == 0)
                continue;
        }
        ImportRecord record;
        for (int f = 0; f < ImportRecord::FieldCount; ++f) {
            const int column = m_columns[size_t(f)];
            if (column < 0)
                continue;
            const QString &value = row.text(column); // a null reads as empty text
            record.values[size_t(f)] = m_layout->fields[size_t(f)].phone ? FormatPhoneNumber(value) : value;
        }
        if (m_skipBlankEmails && blankAddress(record[ImportRecord::Email]))
            continue;
        if (times > 1) {
            m_repeated = record;
            m_repeats = times - 1;
        }
        return record;
    }
    if (m_rows->failed())
        fail(QStringLiteral("Cannot Read The Harborlyn Table ") + quoted(m_layout->table) + QStringLiteral(": ")
             + m_rows->errorText());
    m_rows.reset();
    return std::nullopt;
}

ImportProgress Reader::progress() const
{
    return {m_done, m_rows ? m_rows->rowCount() : m_done};
}

} // namespace

QString FormatPhoneNumber(const QString &phone)
{
    double number = 0;
    if (!GeneralUtilities::isNumeric(QVariant(phone), &number) || !std::isfinite(number))
        return phone;
    return u'(' + phone.mid(0, 3) + QStringLiteral(") ") + phone.mid(3, 3) + u'-' + phone.mid(6);
}

std::unique_ptr<ImportReader> LoadHarborlynClients(std::unique_ptr<AccessDatabase> database, int code,
                                                   const QString &listRecID, bool skipBlankEmails)
{
    return std::make_unique<Reader>(std::move(database), code,
                                    code == ImportSources::HarborlynUserList ? listRecID : QString(), skipBlankEmails);
}

std::unique_ptr<ImportReader> LoadHarborlynVendors(std::unique_ptr<AccessDatabase> database, bool skipBlankEmails)
{
    return std::make_unique<Reader>(std::move(database), ImportSources::HarborlynVendors, QString(), skipBlankEmails);
}

std::unique_ptr<ImportReader> LoadHarborlynAgents(std::unique_ptr<AccessDatabase> database, bool skipBlankEmails)
{
    return std::make_unique<Reader>(std::move(database), ImportSources::HarborlynAgents, QString(), skipBlankEmails);
}

QList<ImportSources::Entry> userLists(AccessDatabaseOpener opener)
{
    const QString path = Settings::HarborlynDataPath.text();
    if (path.trimmed().isEmpty())
        return {};
    AccessDatabase::OpenFailure failure = AccessDatabase::OpenFailure::None;
    const std::unique_ptr<AccessDatabase> database = opener(path, failure);
    if (!database)
        return {};
    const std::unique_ptr<AccessTableRows> rows = database->openTable(QStringLiteral("QualifiedLists"));
    if (!rows)
        return {};
    const int description = rows->columnIndex(QStringLiteral("Description"));
    const int recId = rows->columnIndex(QStringLiteral("RecID"));
    QList<ImportSources::Entry> entries;
    if (description < 0 || recId < 0)
        return entries;
    while (rows->next())
        entries.append({QStringLiteral("Harborlyn User List - ") + rows->row().text(description),
                        ImportSources::HarborlynUserList, rows->row().text(recId)});
    // The lists read before the damage are sound and stay offered; the user
    // must still learn that the rest are missing.
    if (rows->failed())
        ShowErrorMessage(QStringLiteral("Cannot Read The Harborlyn Table \"QualifiedLists\": ") + rows->errorText());
    return entries;
}

void registerHarborlynSources(AccessDatabaseOpener opener)
{
    const ImportSources::ReaderMaker makeReader =
        [opener](const ImportSources::Request &request) -> std::unique_ptr<ImportReader> {
        ShowNormalPointer();
        if (!AskYesNo(QStringLiteral("Confirm Importing List?")))
            return nullptr;
        const QString path = Settings::HarborlynDataPath.text();
        AccessDatabase::OpenFailure failure = AccessDatabase::OpenFailure::None;
        std::unique_ptr<AccessDatabase> database = path.trimmed().isEmpty() ? nullptr : opener(path, failure);
        if (!database) {
            ShowErrorMessage(QStringLiteral("Error Opening Harborlyn Database: \r\n\r\n") + path
                             + QStringLiteral("\r\n\r\nEnsure Location Is Correct."));
            return nullptr;
        }
        switch (request.entry.code) {
        case ImportSources::HarborlynVendors:
            return LoadHarborlynVendors(std::move(database), request.skipBlankEmails);
        case ImportSources::HarborlynAgents:
            return LoadHarborlynAgents(std::move(database), request.skipBlankEmails);
        default:
            return LoadHarborlynClients(std::move(database), request.entry.code, request.entry.listKey,
                                        request.skipBlankEmails);
        }
    };
    for (const int code : {ImportSources::HarborlynAllClients, ImportSources::HarborlynEmailList,
                           ImportSources::HarborlynMailingList, ImportSources::HarborlynHotSheet,
                           ImportSources::HarborlynLastMinute, ImportSources::HarborlynVendors,
                           ImportSources::HarborlynAgents, ImportSources::HarborlynUserList})
        ImportSources::registerSource(code, {{}, makeReader});
    ImportSources::registerHarborlynUserLists([opener] { return userLists(opener); });
}

} // namespace HarborlynLists
