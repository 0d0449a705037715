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
    : FileMappingWizard(design.windowName, design.browseFilter, parent), m_stepTitles(design.stepTitles),
      m_stepInstructions(design.stepInstructions), m_lastStep(int(design.stepTitles.size()) - 1)
{
    setWindowTitle(design.caption);
    mappingStep = new FieldMappingStep(design.mappingCaptions, design.fieldNamesBox, this);

    connect(CommandBack, &QPushButton::clicked, this, &SourceWizard::backCommand);
    connect(CommandForward, &QPushButton::clicked, this, &SourceWizard::nextCommand);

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

bool SourceWizard::readPreview(frmImportPreview &preview)
{
    // The wait pointer shows before the read begins.
    QCoreApplication::processEvents();
    const bool read = readInto(preview, mappingStep->mapping());
    ProgressBar1->hide();
    ShowNormalPointer();
    return read;
}
