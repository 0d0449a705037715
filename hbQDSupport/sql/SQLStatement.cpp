/*
 * Turns a template and named, typed values into SQL text and runs it on a db::Connection. setSql
 * picks the mode from the leading keyword and drops earlier fields; each Set* method turns its
 * value into a literal and records it under a case-insensitive name. compose fills the "?"
 * placeholders for INSERT and UPDATE and leaves other text as is. Each run composes twice, sending
 * the real text and keeping a masked copy, and turns a thrown HbqdError into the error fields.
 */
#include "hbQDSupport/sql/SQLStatement.h"

#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/core/NullHelpers.h"
#include "hbQDSupport/core/NumberRounding.h"
#include "hbQDSupport/db/Recordset.h"

#include <cmath>

void SQLStatement::setSql(const QString &sqlTemplate)
{
    // Trimmed first so leading blanks do not hide the keyword; a template shorter than six
    // characters compares whole, and anything but INSERT or UPDATE is Plain.
    m_template = sqlTemplate.trimmed();
    const QStringView head = QStringView(m_template).left(6);
    if (head.compare(u"INSERT", Qt::CaseInsensitive) == 0)
        m_mode = Mode::Insert;
    else if (head.compare(u"UPDATE", Qt::CaseInsensitive) == 0)
        m_mode = Mode::Update;
    else
        m_mode = Mode::Plain;
    // Fields set before setSql are dropped, so set the values after choosing the template.
    ClearFields();
}

std::shared_ptr<db::Connection> SQLStatement::Connection()
{
    if (!m_connection)
        m_connection = std::make_shared<db::Connection>();
    return m_connection;
}

void SQLStatement::record(const QString &name, const QString &valueText, bool secret)
{
    // Setting "Name" then "NAME" updates one entry: the first spelling and position stay, and the
    // secret flag follows the latest call.
    const QString folded = name.toLower();
    const auto found = m_fieldIndex.constFind(folded);
    if (found != m_fieldIndex.constEnd()) {
        SQLFieldNameValues &f = m_fields[*found];
        f.FieldValue = valueText;
        f.Secret = secret;
        return;
    }
    m_fieldIndex.insert(folded, int(m_fields.size()));
    m_fields.push_back(SQLFieldNameValues{name, valueText, secret});
}

QString SQLStatement::VerifyString(const QString &text)
{
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

QString SQLStatement::numberText(double value, int significantDigits)
{
    // NaN and both zeros give "0"; -0.0 compares equal to 0.0, so "-0" never appears here.
    if (value == 0.0 || std::isnan(value))
        return QStringLiteral("0");
    // "G" switches to exponent form exactly where the plain form would need
    // more digits than the type carries, and drops trailing zeros.
    return QString::number(value, 'G', significantDigits);
}

QString SQLStatement::singleText(float value)
{
    QString text = numberText(value, 7);
    // Widen from seven to nine digits until the text reads back as the same float. For 12345678,
    // seven digits give 1.234568E+07, read back as 12345680; eight give 12345678.
    for (int digits = 8; digits <= 9 && text.toFloat() != value; ++digits)
        text = numberText(value, digits);
    return text;
}

QString SQLStatement::currencyText(double value)
{
    // Scaled to ten-thousandths and rounded by roundHalfEven, then trailing zeros and a bare point
    // go: 12.5 prints 12.5000 and ends as 12.5, and 3 ends as 3.
    const double scaled = roundHalfEven(value * 10000.0);
    QString text = QString::number(scaled / 10000.0, 'f', 4);
    while (text.contains(u'.') && (text.endsWith(u'0') || text.endsWith(u'.')))
        text.chop(1);
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

QString SQLStatement::dateLiteral(const QDateTime &v)
{
    return ToOdbcDateLiteral(v);
}

QString SQLStatement::timeLiteral(const QDateTime &v)
{
    return QStringLiteral("{t '") + DateValues::toStoredText(v).mid(11) + QStringLiteral("'}");
}

QString SQLStatement::timeStampLiteral(const QDateTime &v)
{
    return QStringLiteral("{ts '") + DateValues::toStoredText(v) + QStringLiteral("'}");
}

void SQLStatement::SetInteger(const QString &name, qint16 value) { record(name, QString::number(value)); }
void SQLStatement::SetLong(const QString &name, qint32 value) { record(name, QString::number(value)); }
void SQLStatement::SetSingle(const QString &name, float value) { record(name, singleText(value)); }
void SQLStatement::SetDouble(const QString &name, double value) { record(name, numberText(value, 15)); }
void SQLStatement::SetCurrency(const QString &name, double value) { record(name, currencyText(value)); }

void SQLStatement::SetString(const QString &name, const QString &value)
{
    record(name, Quote(value));
}

void SQLStatement::SetSecretString(const QString &name, const QString &value)
{
    record(name, Quote(value), true);
}

void SQLStatement::SetStringNZ(const QString &name, const QString &value)
{
    // Blank or whitespace-only text is stored as NULL rather than ''; other text is quoted
    // untrimmed.
    if (value.trimmed().isEmpty())
        record(name, QStringLiteral("NULL"));
    else
        record(name, Quote(value));
}

void SQLStatement::SetVariant(const QString &name, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        record(name, Quote(value.toString().trimmed()));
        return;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        record(name, QString::number(value.toLongLong()));
        return;
    case QMetaType::Float:
        record(name, numberText(value.toFloat(), 7));
        return;
    case QMetaType::Double:
        record(name, numberText(value.toDouble(), 15));
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        record(name, timeStampLiteral(DateValues::toDateTime(value)));
        return;
    default:
        record(name, QString()); // no caller passes other kinds
        return;
    }
}

void SQLStatement::SetDate(const QString &name, const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    // A value that does not convert to a valid date-time is written as NULL; SetTime and
    // SetTimeStamp do the same.
    record(name, dt.isValid() ? dateLiteral(dt) : QStringLiteral("NULL"));
}

void SQLStatement::SetTime(const QString &name, const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    record(name, dt.isValid() ? timeLiteral(dt) : QStringLiteral("NULL"));
}

void SQLStatement::SetTimeStamp(const QString &name, const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    record(name, dt.isValid() ? timeStampLiteral(dt) : QStringLiteral("NULL"));
}

QString SQLStatement::compose(bool redacted) const
{
    auto valueOf = [&](const SQLFieldNameValues &f) {
        // Only Secret fields are masked, and only in the redacted text; the mask stays quoted.
        return (redacted && f.Secret) ? QStringLiteral("'********'") : f.FieldValue;
    };
    switch (m_mode) {
    case Mode::None:
    case Mode::Plain:
        // Plain text is returned untouched; any fields set are ignored.
        return m_template;
    case Mode::Insert: {
        QStringList names, values;
        for (const SQLFieldNameValues &f : m_fields) {
            names << f.FieldName;
            values << valueOf(f);
        }
        QString text = m_template;
        // The first "?" takes the column names, the next the values: with Name 'A' and Age 3,
        // INSERT INTO t (?) VALUES (?) becomes INSERT INTO t (Name, Age) VALUES ('A', 3). A
        // missing "?" throws.
        const qsizetype first = text.indexOf(u'?');
        if (first < 0)
            throw HbqdError(HbqdError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
        text.replace(first, 1, names.join(QStringLiteral(", ")));
        const qsizetype second = text.indexOf(u'?');
        if (second < 0)
            throw HbqdError(HbqdError::InvalidArgument, QStringLiteral("Invalid procedure call or argument"));
        text.replace(second, 1, values.join(QStringLiteral(", ")));
        return text;
    }
    case Mode::Update: {
        QStringList assignments;
        for (const SQLFieldNameValues &f : m_fields)
            assignments << f.FieldName + QStringLiteral(" = ") + valueOf(f);
        QString text = m_template;
        const qsizetype first = text.indexOf(u'?');
        // An UPDATE template without "?" is returned unchanged, with no error.
        if (first >= 0)
            text.replace(first, 1, assignments.join(QStringLiteral(", ")));
        return text;
    }
    }
    return m_template;
}

QString SQLStatement::Sql() const
{
    return compose(true);
}

void SQLStatement::clearFailure()
{
    m_errorCode = 0;
    m_error = false;
    m_errorMessage.clear();
    m_errorSource.clear();
}

QString SQLStatement::failureText(const QString &composedSql, int number)
{
    return composedSql + QStringLiteral(".....(SysCode: ") + QString::number(number) + QStringLiteral("). ");
}

void SQLStatement::recordFailure(int number)
{
    m_errorCode = number;
    m_error = true;
    // Built from m_lastSql, the masked text, so secret values never reach ErrorMessage.
    m_errorMessage = failureText(m_lastSql, number);
    m_errorSource = ClassName();
}

bool SQLStatement::openRecordset(db::Recordset &rs, int cursorType, int *errorCode)
{
    // Unlike Execute, opening leaves the earlier failure fields as they were; only the
    // out-argument is reset.
    if (errorCode)
        *errorCode = 0;
    try {
        // The caller's recordset is reused: closed first when State is 1, the same State that
        // counts as success after Open.
        if (rs.State() == 1)
            rs.Close();
        const QString text = compose(false);
        // The masked text is stored before Open, so LastSQLExecuted shows the statement even when
        // Open throws.
        m_lastSql = compose(true);
        rs.Open(text, Connection(), cursorType);
        return rs.State() == 1;
    } catch (const HbqdError &e) {
        recordFailure(e.number());
        if (errorCode)
            *errorCode = e.number();
        return false;
    }
}

bool SQLStatement::GetRecordset(db::Recordset &rs, int *errorCode)
{
    return openRecordset(rs, db::adOpenKeyset, errorCode);
}

bool SQLStatement::GetRecordsetRO(db::Recordset &rs, int *errorCode)
{
    return openRecordset(rs, db::adOpenStatic, errorCode);
}

bool SQLStatement::GetRecordsetFO(db::Recordset &rs, int *errorCode)
{
    return openRecordset(rs, db::adOpenForwardOnly, errorCode);
}

void SQLStatement::Execute()
{
    clearFailure();
    try {
        const QString text = compose(false);
        m_lastSql = compose(true);
        Connection()->Execute(text);
        // Fields clear only on success, so a failed Execute can run again with the same values;
        // template and mode stay.
        ClearFields();
    } catch (const HbqdError &e) {
        recordFailure(e.number());
    }
}
