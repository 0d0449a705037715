#include "app/sources/SourceWizard.h"

#include "app/import/frmImportPreview.h"
#include "common/GeneralModule.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

SourceWizard::SourceWizard(const Design &design, QWidget *parent)
    : WizardFrame(design.windowName, parent), m_stepTitles(design.stepTitles),
      m_stepInstructions(design.stepInstructions), m_browseFilter(design.browseFilter),
      m_lastStep(int(design.stepTitles.size()) - 1)
{
    setWindowTitle(design.caption);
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
    CommandBrowseDBFileName->setAutoDefault(false);
    m_fileGrid = new QGridLayout(m_fileStep);
    m_fileGrid->setContentsMargins(0, 0, 0, 0);
    m_fileGrid->addWidget(lblFileName, 0, 0);
    m_fileGrid->addWidget(txtFileName, 0, 1);
    m_fileGrid->addWidget(CommandBrowseDBFileName, 0, 2);
    m_fileGrid->setColumnStretch(1, 1);
    Frame1->addWidget(m_fileStep);

    mappingStep = new FieldMappingStep(design.mappingCaptions, design.fieldNamesBox, this);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    buttonRow()->insertWidget(0, ProgressBar1, 1);

    connect(CommandBrowseDBFileName, &QPushButton::clicked, this, &SourceWizard::browseCommand);
    connect(CommandBack, &QPushButton::clicked, this, &SourceWizard::backCommand);
    connect(CommandForward, &QPushButton::clicked, this, &SourceWizard::nextCommand);
    connect(CommandFinish, &QPushButton::clicked, this, &SourceWizard::finishCommand);

    PrintHeaderText(design.headerWords[0], design.headerWords[1], design.headerWords[2]);
}

void SourceWizard::finishDesign(int width, int height)
{
    Frame1->addWidget(mappingStep);
    CurrentStep = 0;
    ShowStep();
    finishWizardLoad(width, height);
}

void SourceWizard::ShowStep()
{
    Frame1->setCurrentIndex(CurrentStep);
    lblTitle->setText(m_stepTitles.value(CurrentStep));
    lblInstructions->setText(m_stepInstructions.value(CurrentStep));
    if (CurrentStep == 0)
        txtFileName->setFocus();
    else
        Frame1->currentWidget()->setFocus();
    CommandBack->setEnabled(CurrentStep > 0);
    CommandForward->setEnabled(CurrentStep < m_lastStep);
    CommandFinish->setEnabled(CurrentStep == m_lastStep);
}

QString SourceWizard::requireFileName()
{
    const QString name = txtFileName->text().trimmed();
    if (name.isEmpty()) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Continue Process.  No File Name Specified."));
    }
    return name;
}

void SourceWizard::nextCommand()
{
    if (CurrentStep >= m_lastStep)
        return;
    ShowWaitPointer();
    const bool moved = leaveStep(CurrentStep);
    ShowNormalPointer();
    if (!moved)
        return;
    ++CurrentStep;
    ShowStep();
}

void SourceWizard::backCommand()
{
    if (CurrentStep == 0)
        return;
    --CurrentStep;
    ShowStep();
}

void SourceWizard::browseCommand()
{
    const QString typed = txtFileName->text();
    const QString start = typed.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : typed;
    if (const std::optional<QString> chosen = DialogSeam::openFileName(this, QString(), start, m_browseFilter))
        txtFileName->setText(*chosen);
}

void SourceWizard::finishCommand()
{
    if (!mappingStep->requireEmail())
        return;
    if (!AskYesNo(QStringLiteral("Confirm Running Process?")))
        return;
    const FieldMapping mapping = mappingStep->mapping();
    ShowWaitPointer();
    QCoreApplication::processEvents();
    frmImportPreview preview(this);
    openDialogIf(
        dialogData(), preview,
        [this](frmImportPreview &p) {
            p.CampaignRecID = CampaignRecID;
            p.setMode(Mode);
        },
        [this, &mapping](frmImportPreview &p) {
            const bool read = readInto(p, mapping);
            ProgressBar1->hide();
            ShowNormalPointer();
            return read;
        });
    QCoreApplication::processEvents();
}
