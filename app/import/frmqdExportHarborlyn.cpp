#include "app/import/frmqdExportHarborlyn.h"

#include "app/import/ContactExport.h"
#include "app/import/ExportFileSteps.h"
#include "common/GeneralModule.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmqdExportHarborlyn::frmqdExportHarborlyn(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdExportHarborlyn"), parent)
{
    setWindowTitle(QStringLiteral("Create Harborlyn Import File"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Export For Harborlyn Import"),
                   QStringLiteral("This feature exports your contacts in a format compatible with Harborlyn Import.  "
                                  "Specify a Grouping (Optional) ")
                       + QStringLiteral("and then click Continue to create the Export file."));

    lblGrouping = new QLabel(QStringLiteral("Grouping:"), this);
    lblGrouping->setObjectName(QStringLiteral("lblGrouping"));
    txtGrouping = new QLineEdit(this);
    txtGrouping->setObjectName(QStringLiteral("txtGrouping"));
    lblGrouping->setBuddy(txtGrouping);
    SelectTextOnFocus(txtGrouping);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(lblGrouping, txtGrouping);
    body()->addLayout(form);
    body()->addStretch(1);

    ProgressBar1 = makeProgressBar();
    buttonRow()->insertWidget(0, ProgressBar1, 1);
    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    connect(CommandSave, &QPushButton::clicked, this, &frmqdExportHarborlyn::continueCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(520, 220);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmqdExportHarborlyn::continueCommand()
{
    const QString grouping = txtGrouping->text();
    HarborlynExportFileName = ExportFileSteps::exportToFile(
        this, ProgressBar1, GetMyDocumentsFolder(this) + QStringLiteral("/harborlynimport.txt"),
        [this, &grouping](const QString &path, const ContactExport::Progress &progress) {
            return ContactExport::writeHarborlynFile(m_connection, m_members, grouping, path, progress);
        },
        [](const ContactExport::Result &result) {
            // The file is for a Windows program: say how many values lost a
            // character its code page cannot hold.
            const QString replaced = result.replacedValues == 0
                ? QString()
                : QString::number(result.replacedValues)
                      + QStringLiteral(" Values Held Characters The File Cannot Hold; Each Was Written As \"?\".  ");
            return QStringLiteral("Harborlyn Export Process Complete.  ") + QString::number(result.count)
                   + QStringLiteral(" Records Processed.  ") + replaced
                   + QStringLiteral("Do You Wish To Open The File?");
        });
}
