#include "app/sources/access/MdbDatabase.h"

#include "hbQDSupport/core/ImportValueLimit.h"
#include "hbQDSupport/core/RegularFile.h"

#include <QFile>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <mdbtools.h>

namespace {

// libmdb reads a memo of up to 16 MB (its length is kept in 24 bits) in UCS-2,
// 8 M characters, which take at most 24 MB in UTF-8: room beyond that is
// never filled.
constexpr qint64 LongestValue = 24 * 1024 * 1024;
const char *const DateFormat = "%Y-%m-%d %H:%M:%S";

AccessColumn::Kind kindOf(int type)
{
    switch (type) {
    case MDB_TEXT:
    case MDB_MEMO:
        return AccessColumn::Kind::Text;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return AccessColumn::Kind::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return AccessColumn::Kind::Real;
    case MDB_BOOL:
        return AccessColumn::Kind::Boolean;
    case MDB_DATETIME:
        return AccessColumn::Kind::DateTime;
    default:
        return AccessColumn::Kind::Other;
    }
}

// libmdb formats numbers with printf, which follows the C library's
// LC_NUMERIC; reads run in the "C" locale so "." is the decimal point
// whatever the user's locale.
class CNumericLocale
{
public:
    CNumericLocale() : m_c(newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr))) {}
    ~CNumericLocale()
    {
        if (m_c)
            freelocale(m_c);
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

    // Runs work in the "C" locale on this thread.
    template <class Work>
    auto run(Work &&work) const
    {
        const locale_t previous = m_c ? uselocale(m_c) : locale_t(nullptr);
        auto result = work();
        if (m_c)
            uselocale(previous);
        return result;
    }

private:
    locale_t m_c;
};

struct Handle {
    MdbHandle *mdb = nullptr;
    ~Handle() { mdb_close(mdb); }
};

struct TableDefinition {
    MdbTableDef *table = nullptr;
    ~TableDefinition() { mdb_free_tabledef(table); }
};

// libmdb walks a table's pages through its usage map without checking that
// one was found: a damaged definition whose map row is missing would send it
// through a null map. The shortest map holds its type and a first page.
bool hasUsageMap(const MdbTableDef *table)
{
    return table->usage_map && table->map_sz >= 5;
}

// The catalog is itself a table (MSysObjects, defined on page 2), which
// libmdb reads without that check: its definition is read and checked first.
bool catalogReadable(MdbHandle *mdb)
{
    MdbCatalogEntry catalog{};
    catalog.mdb = mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    TableDefinition definition{mdb_read_table(&catalog)};
    return definition.table && hasUsageMap(definition.table);
}

std::vector<AccessColumn> columnsOf(MdbTableDef *table)
{
    std::vector<AccessColumn> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.push_back({QString::fromUtf8(column->name), kindOf(column->col_type)});
    }
    return columns;
}

// Room for one value of at most `limit` bytes, one character more (up to
// four bytes in UTF-8: libmdb cuts between characters, so a value cut to
// fit still holds more than `limit` bytes and tells itself from one that
// fits exactly), and the closing NUL.
size_t bindSize(qint64 limit)
{
    return size_t(std::min(limit, LongestValue)) + 4 + 1;
}

class JetRows : public AccessTableRows
{
public:
    JetRows(std::shared_ptr<Handle> handle, MdbTableDef *table, qint64 valueLimit)
        : m_handle(std::move(handle)), m_valueLimit(valueLimit)
    {
        m_definition.table = table;
        m_columns = columnsOf(table);
        m_rowCount = table->num_rows;
        m_row.resize(int(m_columns.size()));
        m_values.resize(m_columns.size());
        m_lengths.assign(m_columns.size(), 0);
        // Room is reserved, not used: a page is only touched as a value fills it.
        for (unsigned i = 0; i < table->num_cols; ++i) {
            m_values[i].reset(new char[bindSize(valueLimit)]);
            m_values[i][0] = '\0';
            mdb_bind_column(table, int(i) + 1, m_values[i].get(), &m_lengths[i]);
        }
        mdb_rewind_table(table);
    }

    // The columns not read are let go by libmdb too: it converts nothing
    // for them (a memo of megabytes in a column no one maps costs nothing).
    void readOnly(const QList<int> &columns) override
    {
        m_bounded = !columns.isEmpty();
        m_unread.assign(m_columns.size(), !columns.isEmpty());
        for (const int column : columns)
            if (column >= 0 && size_t(column) < m_unread.size())
                m_unread[size_t(column)] = false;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!m_unread[i])
                continue;
            auto *column = static_cast<MdbColumn *>(g_ptr_array_index(m_definition.table->columns, guint(i)));
            column->bind_ptr = nullptr;
            column->len_ptr = nullptr;
            m_row.setNull(int(i));
        }
    }

    bool next() override
    {
        if (m_ended)
            return false;
        if (!m_numeric.run([this] { return mdb_fetch_row(m_definition.table); })) {
            m_ended = true;
            if (m_read < m_rowCount) {
                m_errorText = QStringLiteral("the table ended after %1 of its %2 rows").arg(m_read).arg(m_rowCount);
            }
            return false;
        }
        ++m_read;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (!m_unread.empty() && m_unread[i])
                continue;
            if (m_bounded && m_lengths[i] > m_valueLimit) {
                m_ended = true;
                m_errorText = ImportValueLimit::holdsTooLongText(
                    QStringLiteral("Row %1, Column \"%2\"").arg(m_read).arg(m_columns[i].name), m_valueLimit);
                return false;
            }
            const char *value = m_values[i].get();
            switch (m_columns[i].kind) {
            case AccessColumn::Kind::Boolean:
                m_row.set(int(i), value[0] == '1' ? QStringLiteral("true") : QStringLiteral("false"));
                break;
            case AccessColumn::Kind::Other:
                m_row.setNull(int(i));
                break;
            default:
                // libmdb gives an empty text for a null, and a null for an
                // empty text: both read as null here.
                // Numbers come as libmdb prints them in the "C" locale,
                // as short as they read back ("0.1", "1e+20").
                if (m_lengths[i] <= 0)
                    m_row.setNull(int(i));
                else
                    m_row.set(int(i), QString::fromUtf8(value, m_lengths[i]));
            }
        }
        return true;
    }

private:
    std::shared_ptr<Handle> m_handle; // outlives the table definition
    qint64 m_valueLimit;
    std::vector<bool> m_unread; // empty: every column is read
    bool m_bounded = false; // the caller named its columns: their values are bounded
    TableDefinition m_definition;
    CNumericLocale m_numeric;
    std::vector<std::unique_ptr<char[]>> m_values;
    std::vector<int> m_lengths;
    qint64 m_read = 0;
    bool m_ended = false;
};

class JetFile : public AccessDatabase
{
public:
    JetFile(std::shared_ptr<Handle> handle, qint64 valueLimit) : m_handle(std::move(handle)), m_valueLimit(valueLimit)
    {
        GPtrArray *catalog = mdb_read_catalog(m_handle->mdb, MDB_TABLE);
        for (guint i = 0; catalog && i < catalog->len; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
            if (entry->object_type != MDB_TABLE)
                continue;
            const QString name = QString::fromUtf8(entry->object_name);
            if (isListedTableName(name)) {
                m_tables << name;
                m_entries.push_back(entry);
            }
        }
    }

    QStringList tableNames() const override { return m_tables; }

    std::vector<AccessColumn> columns(const QString &table) override
    {
        TableDefinition definition{read(table)};
        return definition.table ? columnsOf(definition.table) : std::vector<AccessColumn>();
    }

    std::unique_ptr<AccessTableRows> openTable(const QString &table) override
    {
        MdbTableDef *definition = read(table);
        if (!definition)
            return nullptr;
        return std::make_unique<JetRows>(m_handle, definition, m_valueLimit);
    }

private:
    // The table's definition with its columns, or nothing.
    MdbTableDef *read(const QString &table)
    {
        const qsizetype at = m_tables.indexOf(findTableName(m_tables, table));
        if (at < 0)
            return nullptr;
        MdbTableDef *definition = mdb_read_table(m_entries[size_t(at)]);
        if (!definition)
            return nullptr;
        // libmdb cracks a row into a fixed array of MDB_MAX_COLS fields; a
        // damaged definition claiming more must not reach it, nor one
        // without a usage map.
        if (definition->num_cols > MDB_MAX_COLS || !hasUsageMap(definition)) {
            mdb_free_tabledef(definition);
            return nullptr;
        }
        if (!mdb_read_columns(definition) || definition->num_cols == 0 || !definition->columns
            || definition->columns->len != definition->num_cols) {
            mdb_free_tabledef(definition);
            return nullptr;
        }
        return definition;
    }

    std::shared_ptr<Handle> m_handle;
    qint64 m_valueLimit;
    QStringList m_tables;
    std::vector<MdbCatalogEntry *> m_entries;
};

bool hasJetSignature(const QByteArray &start)
{
    const QByteArray name = start.mid(4, 16);
    return name == QByteArray("Standard Jet DB\0", 16) || name == QByteArray("Standard ACE DB\0", 16);
}

} // namespace

namespace MdbDatabase {

std::unique_ptr<AccessDatabase> open(const QString &path, AccessDatabase::OpenFailure &failure)
{
    QFile file(path);
    if (!RegularFile::openForReading(file)) {
        failure = AccessDatabase::OpenFailure::NotReadable;
        return nullptr;
    }
    if (!hasJetSignature(file.read(32))) {
        failure = AccessDatabase::OpenFailure::NotDatabase;
        return nullptr;
    }
    file.close();
    auto handle = std::make_shared<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb) {
        failure = AccessDatabase::OpenFailure::NotDatabase;
        return nullptr;
    }
    if (!catalogReadable(handle->mdb)) {
        failure = AccessDatabase::OpenFailure::NotDatabase;
        return nullptr;
    }
    // Values are read whole up to the import's value limit.
    const qint64 valueLimit = ImportValueLimit::bytes();
    mdb_set_bind_size(handle->mdb, bindSize(valueLimit));
    mdb_set_date_fmt(handle->mdb, DateFormat);
    mdb_set_shortdate_fmt(handle->mdb, DateFormat);
    mdb_set_boolean_fmt_numbers(handle->mdb);
    failure = AccessDatabase::OpenFailure::None;
    return std::make_unique<JetFile>(std::move(handle), valueLimit);
}

} // namespace MdbDatabase
