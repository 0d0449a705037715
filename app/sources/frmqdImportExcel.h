#pragma once

#include "app/sources/SourceWizard.h"
#include "app/sources/workbook/WorkbookFile.h"

#include <QHash>

// "Import Excel Spreadsheets": the file step (the workbook and its password),
// then the mapping of the data block's columns (the current region of A1,
// listed by their letters with row 1's value as sample) onto the contact
// fields. Finish reads at most 2,500 rows of the block, row 1 included, into
// a new preview. The workbook is read afresh by each Next and each Finish
// and held open by neither.
class frmqdImportExcel : public SourceWizard
{
    Q_OBJECT

public:
    explicit frmqdImportExcel(QWidget *parent = nullptr);

    static constexpr int RowLimit = 2500;
    static constexpr int ColumnLimit = 4096;

    // The file name as of the last read.
    QString ImportFileName;

    QLabel *lblSampleTitle = nullptr;
    QLabel *lblSampleInstructions = nullptr;
    QLabel *lblPassword = nullptr;
    QLineEdit *txtPassword = nullptr;
    QLabel *lblLimitTitle = nullptr;
    QLabel *lblLimitNotes = nullptr;

protected:
    bool leaveStep(int step) override;
    bool readInto(frmImportPreview &preview, const FieldMapping &mapping) override;

private:
    // The column-list load: lists the block's columns whose row-1 cell is
    // not blank and clears the mapping.
    bool ReadExcelFieldLayout();
    // Reads the workbook named in the file box, off the window's thread;
    // nothing, having said why, when it cannot be read (and silently when
    // the window closed meanwhile).
    std::optional<WorkbookSheet> readWorkbook();

    // A listed column's letters and its place in the block (from 1).
    QHash<QString, int> m_columnPositions;
};
