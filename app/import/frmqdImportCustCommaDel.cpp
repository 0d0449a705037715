/*
 * Configures the shared delimited-file wizard for comma-separated files. The constructor gives
 * DelimitedWizard the import and update texts, the sample and the comma browse filter. The two
 * overrides plug CommaDelimitedReader into the wizard: one scans the first line for the field
 * layout, the other builds the reader used once fields are mapped.
 */
#include "app/import/frmqdImportCustCommaDel.h"

#include "app/import/CommaDelimitedReader.h"
#include "common/core/CommaQuoteFields.h"

frmqdImportCustCommaDel::frmqdImportCustCommaDel(QWidget *parent)
    : DelimitedWizard(QStringLiteral("frmqdImportCustCommaDel"),
                      {{QStringLiteral("Import Custom Comma Delimited File"),
                        {QStringLiteral("Import "), QStringLiteral("File"),
                         QStringLiteral("- Import A Comma Delimited File ")},
                        QStringLiteral("Select Comma Delimited File To Import")},
                       {QStringLiteral("Update With Comma Delimited File"),
                        {QStringLiteral("Update "), QStringLiteral("Contacts"),
                         QStringLiteral("- Update Using Comma Delimited File.")},
                        QStringLiteral("Select Comma Delimited File")},
                       QStringLiteral("Sample Comma Delimited File"),
                       QStringLiteral("A sample of a comma delimited file is shown below.  Please ensure that your "
                                      "import file is formatted in the same manner as the sample below."),
                       ShowSampleText(), CommaQuoteFields::browseFilter()},
                      parent)
{
}

QString frmqdImportCustCommaDel::ShowSampleText()
{
    // The sample wraps each field in double quotes and separates fields with commas.
    return sampleText(QStringLiteral("\""), QStringLiteral(","));
}

bool frmqdImportCustCommaDel::ReadCommaFieldLayout()
{
    return scanFirstLine(&CommaDelimitedReader::scan);
}

std::unique_ptr<ImportReader> frmqdImportCustCommaDel::makeReader(const MappedFields &mapped, bool skipFirstRecord)
{
    // Unlike the tab reader, this reader is also handed SourceFieldCount along with the file name,
    // the mapping and the skip flag.
    return std::make_unique<CommaDelimitedReader>(ImportFileName, SourceFieldCount, mapped, skipFirstRecord);
}
