#pragma once

#include "hbQDSupport/sql/SQLFieldNameValues.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {
class Connection;
class Recordset;
}

// The statement builder: a template with "?" placeholders, typed setters that
// write each value as a quoted SQL literal, and the ways to run the result.
// It never throws from its runs: failures land in Error/ErrorCode/ErrorMessage.
class SQLStatement
{
public:
    SQLStatement() = default;
    explicit SQLStatement(const std::shared_ptr<db::Connection> &connection) : m_connection(connection) {}

    int ErrorCode() const { return m_errorCode; }
    QString ErrorMessage() const { return m_errorMessage; }
    bool Error() const { return m_error; }
    QString ErrorSource() const { return m_errorSource; }
    QString ClassName() const { return QStringLiteral("SQLStatement Class"); }
    QString LastSQLExecuted() const { return m_lastSql; }

    // Setting the template starts a new statement: mode and fields renew,
    // the failure state and LastSQLExecuted carry over.
    void setSql(const QString &sqlTemplate);
    // The composed text. Throws HbqdError when an insert template lacks a "?".
    QString Sql() const;

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // The kept connection; an unopened one is made when none was given.
    std::shared_ptr<db::Connection> Connection();

    void SetInteger(const QString &name, qint16 value);
    void SetString(const QString &name, const QString &value);
    void SetStringNZ(const QString &name, const QString &value);
    void SetLong(const QString &name, qint32 value);
    void SetSingle(const QString &name, float value);
    void SetDouble(const QString &name, double value);
    void SetCurrency(const QString &name, double value);
    void SetVariant(const QString &name, const QVariant &value);
    void SetDate(const QString &name, const QVariant &value);
    void SetTime(const QString &name, const QVariant &value);
    void SetTimeStamp(const QString &name, const QVariant &value);
    // Like SetString, for a value that must not appear in any message.
    void SetSecretString(const QString &name, const QString &value);
    void ClearFields()
    {
        m_fields.clear();
        m_fieldIndex.clear();
    }
    const QVector<SQLFieldNameValues> &fields() const { return m_fields; }

    // Open the caller's recordset on the composed text: keyset, static and
    // forward-only. The optional out-argument receives the error number (0 on success).
    bool GetRecordset(db::Recordset &rs, int *errorCode = nullptr);
    bool GetRecordsetRO(db::Recordset &rs, int *errorCode = nullptr);
    bool GetRecordsetFO(db::Recordset &rs, int *errorCode = nullptr);
    void Execute();

    // ErrorMessage of a failed run of the composed text: the text, then the
    // error number. Callers that bind their values compose the text only then.
    static QString failureText(const QString &composedSql, int number);

    // The text with every single quote doubled, no surrounding quotes.
    static QString VerifyString(const QString &text);
    // The text as a complete SQL text literal: quoted, quotes doubled.
    static QString Quote(const QString &text) { return u'\'' + VerifyString(text) + u'\''; }

    // Literal texts, shared with the conversions.
    static QString numberText(double value, int significantDigits);
    // A single-precision value with the fewest digits (seven to nine) that
    // read back as the same single: 12345678 stays 12345678.
    static QString singleText(float value);
    static QString currencyText(double value);
    static QString dateLiteral(const QDateTime &value);
    static QString timeLiteral(const QDateTime &value);
    static QString timeStampLiteral(const QDateTime &value);

private:
    enum class Mode { None, Plain, Insert, Update };
    void record(const QString &name, const QString &valueText, bool secret = false);
    QString compose(bool redacted) const;
    bool openRecordset(db::Recordset &rs, int cursorType, int *errorCode);
    void recordFailure(int number);
    void clearFailure();

    QString m_template;
    Mode m_mode = Mode::None;
    QVector<SQLFieldNameValues> m_fields;
    QHash<QString, int> m_fieldIndex; // lower-case name -> position in m_fields
    std::shared_ptr<db::Connection> m_connection;
    QString m_lastSql;
    int m_errorCode = 0;
    bool m_error = false;
    QString m_errorMessage;
    QString m_errorSource;
};
