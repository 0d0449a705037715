#include "app/sources/SourceWizard.h"

#include "app/import/frmImportPreview.h"
#include "common/GeneralModule.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/DialogSeam.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <exception>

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
    showStepCommands(m_lastStep);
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

void SourceWizard::reject()
{
    if (m_loadStop)
        m_loadStop->request_stop();
    FileMappingWizard::reject();
}

bool SourceWizard::runLoad(const std::function<void(std::stop_token)> &load)
{
    Q_ASSERT(!m_loadStop);
    std::stop_source stop;
    std::exception_ptr failure;
    const std::unique_ptr<QThread> worker(QThread::create([&load, &failure, token = stop.get_token()] {
        try {
            load(token);
        } catch (...) {
            failure = std::current_exception(); // raised again on the window's thread
        }
    }));
    QEventLoop loop;
    connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    m_loadStop = &stop;
    showLoading(true);
    worker->start();
    loop.exec();
    // The loop also ends when the program does, which need not wait for
    // the whole load.
    if (!worker->isFinished())
        stop.request_stop();
    worker->wait();
    m_loadStop = nullptr;
    showLoading(false);
    if (failure)
        std::rethrow_exception(failure);
    return !stop.stop_requested();
}

void SourceWizard::showLoading(bool loading)
{
    const QString reason = QStringLiteral("Not Available While The File Loads.");
    Frame1->setEnabled(!loading);
    for (QPushButton *command : {CommandBack, CommandForward, CommandFinish, CommandBrowseDBFileName})
        enableWithReason(command, !loading, reason);
    if (loading) {
        ShowWaitPointer();
        ProgressBar1->setRange(0, 0); // a load does not know its length
        ProgressBar1->show();
    } else {
        ProgressBar1->hide();
        ProgressBar1->setRange(0, 100);
        showStepCommands(m_lastStep);
    }
}
