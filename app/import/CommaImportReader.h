#pragma once

#include "app/import/ImportReader.h"
#include "hbQDSupport/core/CommaQuoteFields.h"

#include <QString>
#include <optional>

// The program's two simplest import files, in the comma and quote syntax:
// the e-mail list (EmailListFile: every value is one contact's address) and
// the program's own contact file (NativeImportFile: every sixteen values are
// one contact in import order; a record may span lines). The address loses
// its surrounding blanks, every other value stays as read.
//
// A record the end of the file cuts short is handed on, its missing values
// empty, when it holds a value; records of empty values only (blank lines)
// are handed on where more records follow them, and at the end of the file
// they add nothing.
class CommaImportReader : public ImportReader
{
public:
    enum class Kind { EmailList, Native };

    CommaImportReader(const QString &path, Kind kind);

    bool open() override;
    std::optional<ImportRecord> next() override;
    ImportProgress progress() const override;
    QString errorText() const override { return m_error; }

private:
    ImportRecord readRecord();

    QString m_path;
    Kind m_kind;
    CommaQuoteFields m_fields;
    qint64 m_emptyRecords = 0;         // blank records read and not yet handed on
    std::optional<ImportRecord> m_held; // the record that follows them
    QString m_error;
};
