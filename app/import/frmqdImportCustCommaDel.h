#pragma once

#include "app/import/DelimitedWizard.h"

// The mapping wizard for comma-delimited files (CommaDelimitedReader):
// opened by the import chooser for "Comma Delimited File" and by the update
// chooser.
class frmqdImportCustCommaDel : public DelimitedWizard
{
    Q_OBJECT

public:
    explicit frmqdImportCustCommaDel(QWidget *parent = nullptr);

    bool ReadCommaFieldLayout();
    // The sample of a comma file the file step shows.
    static QString ShowSampleText();

protected:
    bool readFieldLayout() override { return ReadCommaFieldLayout(); }
    std::unique_ptr<ImportReader> makeReader(const MappedFields &mapped, bool skipFirstRecord) override;
};
