#pragma once

#include "app/import/DelimitedWizard.h"

// The mapping wizard for tab-delimited files (TabDelimitedReader): opened by
// the import chooser for "Tab Delimited File" and by the update chooser.
class frmqdImportCustTabDel : public DelimitedWizard
{
    Q_OBJECT

public:
    explicit frmqdImportCustTabDel(QWidget *parent = nullptr);

    bool ReadTabFieldLayout();
    // The sample of a tab file the file step shows.
    static QString ShowSampleText();

protected:
    bool readFieldLayout() override { return ReadTabFieldLayout(); }
    std::unique_ptr<ImportReader> makeReader(const MappedFields &mapped, bool skipFirstRecord) override;
};
