#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
class CustomValueArray;
class ImportRows;
class idgen;

// What the preview's Import button writes, without the window: for each
// selected row, in the rows' order, the contact found by its address
// (without regard to case) or a new one made from the row, and the
// contact's membership of the target list when it is not the master list.
// A contact that exists is never changed, and a membership that exists
// stays. New contacts get the import's custom values when they are given,
// and a row without an address gets a temporary one. Everything runs in one
// transaction with every value bound: on the first failure nothing is
// written.
class ImportCommit
{
public:
    struct Options
    {
        QString targetKey;                          // a campaign's RecID, or the master list's key
        bool substituteBlankAddresses = true;       // else a row without an address is skipped
        const CustomValueArray *customValues = nullptr; // written to every new contact when given
    };
    struct Outcome
    {
        bool written = false;
        int imported = 0;  // rows that made a contact or a membership, each once
        QString failure;   // the database's reason when nothing was written
    };
    // Told the row number (from 1) before each row and the number of rows.
    using Progress = std::function<void(int done, int total)>;

    ImportCommit(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids);

    Outcome run(const ImportRows &rows, const Options &options, const Progress &progress = {});

private:
    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_ids;
};
