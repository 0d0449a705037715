#include "app/sources/access/MdbDatabase.h"

#include "common/core/RegularFile.h"

#include <QFile>
#include <clocale>
#include <locale.h>
#include <mdbtools.h>

namespace {

// Room for one value: a memo longer than this is cut (as libmdb's own tools do).
constexpr size_t BindSize = 64 * 1024;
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

std::vector<AccessColumn> columnsOf(MdbTableDef *table)
{
    std::vector<AccessColumn> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto *column = static_cast<const MdbColumn *>(g_ptr_array_index(table->columns, i));
        columns.push_back({QString::fromUtf8(column->name), kindOf(column->col_type)});
    }
    return columns;
}

class JetRows : public AccessTableRows
{
public:
    JetRows(std::shared_ptr<Handle> handle, MdbTableDef *table) : m_handle(std::move(handle))
    {
        m_definition.table = table;
        m_columns = columnsOf(table);
        m_rowCount = table->num_rows;
        m_row.resize(int(m_columns.size()));
        m_values.resize(m_columns.size());
        m_lengths.assign(m_columns.size(), 0);
        for (unsigned i = 0; i < table->num_cols; ++i) {
            m_values[i].reset(new char[BindSize]);
            m_values[i][0] = '\0';
            mdb_bind_column(table, int(i) + 1, m_values[i].get(), &m_lengths[i]);
        }
        mdb_rewind_table(table);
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
    explicit JetFile(std::shared_ptr<Handle> handle) : m_handle(std::move(handle))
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
        return std::make_unique<JetRows>(m_handle, definition);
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
        // damaged definition claiming more must not reach it.
        if (definition->num_cols > MDB_MAX_COLS) {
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
    mdb_set_bind_size(handle->mdb, BindSize);
    mdb_set_date_fmt(handle->mdb, DateFormat);
    mdb_set_shortdate_fmt(handle->mdb, DateFormat);
    mdb_set_boolean_fmt_numbers(handle->mdb);
    failure = AccessDatabase::OpenFailure::None;
    return std::make_unique<JetFile>(std::move(handle));
}

} // namespace MdbDatabase
