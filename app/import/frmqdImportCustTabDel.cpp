/*
 * Configures the shared delimited-file wizard for tab-separated files. The constructor passes the
 * import and update texts and the sample, with no browse filter. The overrides plug
 * TabDelimitedReader into the first-line layout scan and into the reader built for the mapped run.
 */
#include "app/import/frmqdImportCustTabDel.h"

#include "app/import/TabDelimitedReader.h"

frmqdImportCustTabDel::frmqdImportCustTabDel(QWidget *parent)
    : DelimitedWizard(QStringLiteral("frmqdImportCustTabDel"),
                      {{QStringLiteral("Custom Tab Delimited File Import"),
                        {QStringLiteral("Import "), QStringLiteral("File"), QStringLiteral("- Import A Tab Delimited File ")},
                        QStringLiteral("Select Tab Delimited File To Import")},
                       {QStringLiteral("Update With Tab Delimited File"),
                        {QStringLiteral("Update "), QStringLiteral("Contacts"),
                         QStringLiteral("- Update UsingTab Delimited File.")},
                        QStringLiteral("Select Tab Delimited File")},
                       QStringLiteral("Sample Tab Delimited File"),
                       QStringLiteral("A sample of a tab delimited file is shown below.  Please ensure that your file is "
                                      "formatted in the same manner as the sample below."),
                       ShowSampleText()},
                      parent)
{
}

QString frmqdImportCustTabDel::ShowSampleText()
{
    // No quote text is given, and the separator appears as the visible marker <TAB> so the sample
    // reads plainly on screen.
    return sampleText(QString(), QStringLiteral("<TAB>"));
}

bool frmqdImportCustTabDel::ReadTabFieldLayout()
{
    return scanFirstLine(&TabDelimitedReader::scan);
}

std::unique_ptr<ImportReader> frmqdImportCustTabDel::makeReader(const MappedFields &mapped, bool skipFirstRecord)
{
    // No field count is passed here, unlike the comma reader: only the file name, the mapping and
    // whether to skip the first record.
    return std::make_unique<TabDelimitedReader>(ImportFileName, mapped, skipFirstRecord);
}
