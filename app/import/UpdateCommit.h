#pragma once

#include "app/import/ImportRecord.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class ImportRows;

// What the preview's Update button writes in update mode, without the
// window: for each selected row, in the rows' order, the first contact with
// the row's address (without regard to case) gets the row's cells of the
// columns the update writes, each exactly as the cell holds it (an empty cell
// empties the stored value). Those are the names, company, address and title
// (updatableFields), or the ones of them a mapping fed: a column the user did
// not map has no value in the file, and keeps the stored one. A column the
// user only set in the preview (setFields) is written where its cell holds a
// value, so a row the value was not set on keeps the stored one. The address,
// the phones, the dates and every other column stay; no contact, membership
// or value is added, and a row whose address no contact has, or that has
// none, changes nothing. Everything runs in one transaction with every value
// bound: on the first failure nothing is written.
class UpdateCommit
{
public:
    struct Outcome
    {
        bool written = false;
        int updated = 0;  // contacts changed, each once
        QString failure;  // the database's reason when nothing was written
    };
    // Told the row number (from 1) before each row and the number of rows.
    using Progress = std::function<void(int done, int total)>;
    using Fields = QList<ImportRecord::Field>;

    // The eleven columns an update can write, in the preview's order.
    static Fields updatableFields();
    // Those of the given fields an update can write, in that order.
    static Fields writable(const Fields &fields);

    // Writes the given fields (those it can write of them) as the cells hold
    // them, and the set fields where their cell holds a value.
    explicit UpdateCommit(std::shared_ptr<db::Connection> connection, const Fields &fields = updatableFields(),
                          const Fields &setFields = {});

    Outcome run(const ImportRows &rows, const Progress &progress = {});

private:
    std::shared_ptr<db::Connection> m_connection;
    Fields m_fields;
    Fields m_setFields;
};
