/*
 * Builds the part every mapping wizard shares, and handles its file browse and Finish. The
 * constructor puts the bold title and the instructions above the pages. It adds the file step,
 * with the label, the field and "?" in grid row 0, as a page of Frame1, and puts the progress bar
 * first in the button row. A subclass fills the rest and supplies previewMode and readPreview,
 * which Finish hands to runImportPreview.
 */
#include "app/import/FileMappingWizard.h"

#include "app/import/FieldMappingStep.h"
#include "app/import/frmImportPreview.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

FileMappingWizard::FileMappingWizard(const QString &windowName, const QString &browseFilter, QWidget *parent)
    : WizardFrame(windowName, parent), m_browseFilter(browseFilter)
{
    setSizeGripEnabled(true);
    setHeaderPicture(QStringLiteral("frmqdimportgeneral"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    // Indexes 0 and 1 put the two labels above whatever the body already holds.
    body()->insertWidget(0, lblTitle);
    body()->insertWidget(1, lblInstructions);

    m_fileStep = new QWidget(this);
    lblFileName = new QLabel(QStringLiteral("File Name:"), m_fileStep);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    txtFileName = new QLineEdit(m_fileStep);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    lblFileName->setBuddy(txtFileName);
    CommandBrowseDBFileName = new QPushButton(QStringLiteral("?"), m_fileStep);
    CommandBrowseDBFileName->setObjectName(QStringLiteral("CommandBrowseDBFileName"));
    // The button never becomes the dialog's default button when it takes focus.
    CommandBrowseDBFileName->setAutoDefault(false);
    m_fileGrid = new QGridLayout(m_fileStep);
    m_fileGrid->setContentsMargins(0, 0, 0, 0);
    m_fileGrid->addWidget(lblFileName, 0, 0);
    m_fileGrid->addWidget(txtFileName, 0, 1);
    m_fileGrid->addWidget(CommandBrowseDBFileName, 0, 2);
    m_fileGrid->setColumnStretch(1, 1);
    Frame1->addWidget(m_fileStep);

    ProgressBar1 = makeProgressBar();
    buttonRow()->insertWidget(0, ProgressBar1, 1);

    connect(CommandBrowseDBFileName, &QPushButton::clicked, this, &FileMappingWizard::browseCommand);
    connect(CommandFinish, &QPushButton::clicked, this, &FileMappingWizard::finishCommand);
}

void FileMappingWizard::showStepCommands(int lastStep)
{
    // For example, with lastStep 2 and CurrentStep 1, Back and Next are on and Finish is off,
    // showing its reason.
    enableWithReason(CommandBack, CurrentStep > 0, QStringLiteral("This is the first step."));
    enableWithReason(CommandForward, CurrentStep < lastStep,
                     QStringLiteral("This is the last step: Finish shows the rows in the preview."));
    enableWithReason(CommandFinish, CurrentStep == lastStep, QStringLiteral("Click Next to map the fields first."));
}

void FileMappingWizard::browseCommand()
{
    const QString typed = txtFileName->text();
    // A blank or all-space field starts the dialog in the Documents folder; otherwise it starts at
    // what was typed.
    const QString start = typed.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : typed;
    // Cancelling gives no value and leaves the field as it was.
    if (const std::optional<QString> chosen = DialogSeam::openFileName(this, QString(), start, m_browseFilter))
        txtFileName->setText(*chosen);
}

void FileMappingWizard::finishCommand()
{
    // Nothing is asked or read unless the mapping step's check passes.
    if (!mappingStep->requireEmail())
        return;
    if (!AskYesNo(QStringLiteral("Confirm Running Process?")))
        return;
    ShowWaitPointer();
    runImportPreview(*this, CurrentNode, CampaignRecID, previewMode(),
                     [this](frmImportPreview &p) { return readPreview(p); });
    QCoreApplication::processEvents();
}
