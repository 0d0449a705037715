#pragma once

#include "hbQDSupport/records/RecordColumn.h"

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

namespace db {
class Connection;
class Recordset;
}
class idgen;
class SQLStatement;
class HbqdError;

// One row of one table held in memory. The table classes derive from it and
// declare their columns (public data members bound here by name and kind);
// loading, saving, deleting, copying and the record XML are written here once.
//
// Guarded members (LoadData, SaveData, GetDOMDocument, LoadFromDOMElement,
// setXML, and Delete for the statement's failure) report through Error and
// ErrorMessage and never throw; LoadDataFromDS, Copy, GetDOMElement and XML
// throw HbqdError.
class RecordBase
{
public:
    virtual ~RecordBase() = default;

    // The table this class holds a row of.
    virtual const RecordLayout &layout() const = 0;

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // The held connection; an unopened one is made and held when none is.
    std::shared_ptr<db::Connection> Connection();

    // Asked for a new key on every insert.
    std::shared_ptr<idgen> IDGenerator;
    // Parked here by the caller; never used by the record.
    QPointer<QObject> UI;
    // True after the last guarded operation failed.
    bool Error = false;
    // Text of the most recent failure; only a later failure replaces it.
    QString ErrorMessage;
    // The database's own words for why the last SaveData failed ("database
    // is locked", "database or disk is full"); empty after a save that worked.
    QString ErrorReason;

    bool ConnectionOpen();
    // True when the key, blanks trimmed, is empty.
    bool IsNew() const;

    // Fills every column from the current row; nothing at the end. Throws.
    void LoadDataFromDS(db::Recordset &rs);
    // Loads the row with the object's key; no row leaves everything as it was.
    void LoadData();
    void Delete();
    // Updates the row with the object's key, or inserts the record under a
    // new key from IDGenerator (also when the caller put a key no row has).
    bool SaveData();
    // Sets every column, key included, from the like-named column of source.
    // A column source lacks throws (PropertyMissing); earlier ones stay copied.
    void Copy(const RecordBase &source);

    // The record XML: root = table name in upper case, one element per
    // column in column order, no declaration, no attributes.
    QDomDocument GetDOMDocument();
    QDomElement GetDOMElement();
    QString XML();
    // A document that does not parse, whose root is not this table's own
    // element, or one of whose children fails sets Error and changes nothing.
    void setXML(const QString &text);
    // The root's tag is not looked at; children before a failing one stay applied.
    void LoadFromDOMElement(const QDomElement &element);

    QString keyValue() const;

protected:
    RecordBase() = default;
    RecordBase(const RecordBase &) = default;
    RecordBase &operator=(const RecordBase &) = default;

    // The statement text that ends in "<key> = " completed with the quoted key.
    QString withKey(const QString &head) const;

private:
    void fail(const QString &message, const QString &reason = QString());
    // A save the database refused: its reason in ErrorMessage and
    // ErrorReason, the composed statement in the debug log.
    void failSave(const QString &composedSql, const HbqdError &e);
    // A column's value as saved; the secret column is handed to the store.
    QVariant savedValue(int column);
    // The statement text of a save as the statement builder composes it.
    QString composedSave(bool inserting) const;
    // The column values the element's children give, in order, until one fails (false).
    using XmlValues = QList<std::pair<const RecordColumn *, QVariant>>;
    bool readElement(const QDomElement &element, XmlValues &values) const;
    void apply(const XmlValues &values);
    void restoreSecret();
    void dropSecret(const QString &key);

    std::shared_ptr<db::Connection> m_connection;
};
