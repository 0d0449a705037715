#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class ImportRows;

// What the preview's Update button writes in update mode, without the
// window: for each selected row, in the rows' order, the first contact with
// the row's address (without regard to case) gets the row's names, company,
// address and title, each exactly as the cell holds it (an empty cell
// empties the stored value). The address, the phones, the dates and every
// other column stay; no contact, membership or value is added, and a row
// whose address no contact has, or that has none, changes nothing.
// Everything runs in one transaction with every value bound: on the first
// failure nothing is written.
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

    explicit UpdateCommit(std::shared_ptr<db::Connection> connection);

    Outcome run(const ImportRows &rows, const Progress &progress = {});

private:
    std::shared_ptr<db::Connection> m_connection;
};
