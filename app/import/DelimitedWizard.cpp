#include "app/import/DelimitedWizard.h"

#include "app/import/FieldMappingStep.h"
#include "app/import/ImportReader.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "common/ui/DataGrid.h"
#include "common/GeneralModule.h"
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
#include <QVBoxLayout>

namespace {

constexpr qint16 UpdateMode = 2;

const QString CannotContinue = QStringLiteral("Cannot Continue Process.  ");

// The step texts both file kinds share, by mode.
struct StepTexts
{
    const char *fileInstructions;
    const char *mappingTitle;
    const char *mappingInstructions;
};
constexpr StepTexts ImportSteps{
    "Select the file to import.  Click the Question Mark button to show a list of files.",
    "Match Fields In Import File",
    "For every field in column 1, match the equivalent field found in the import file."};
constexpr StepTexts UpdateSteps{
    "Select the file to update with.  Click the Question Mark button to show a list of files.",
    "Match Fields In Update File",
    "For every field in column 1, match the equivalent field found in the update file."};

} // namespace

DelimitedWizard::DelimitedWizard(const QString &windowName, const Kind &kind, QWidget *parent)
    : FileMappingWizard(windowName, kind.fileFilter, parent), m_kind(kind)
{
    buildFileStep(kind);
    mappingStep = new FieldMappingStep(FieldMappingStep::Captions(), true, this);
    Frame1->addWidget(mappingStep);

    connect(CommandBack, &QPushButton::clicked, this, &DelimitedWizard::backCommand);
    connect(CommandForward, &QPushButton::clicked, this, &DelimitedWizard::nextCommand);

    applyTexts(kind.import);
    CurrentStep = 0;
    ShowWizardStep();
    finishWizardLoad(600, 520);
    // The sample shows the file's columns, whatever the user font.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    lblSample->setFont(courier);
}

void DelimitedWizard::buildFileStep(const Kind &kind)
{
    QWidget *page = fileStep();
    lblSampleTitle = new QLabel(kind.sampleTitle, page);
    lblSampleTitle->setObjectName(QStringLiteral("lblSampleTitle"));
    QFont bold = lblSampleTitle->font();
    bold.setBold(true);
    lblSampleTitle->setFont(bold);
    lblSampleInstructions = new QLabel(kind.sampleInstructions, page);
    lblSampleInstructions->setObjectName(QStringLiteral("lblSampleInstructions"));
    lblSampleInstructions->setWordWrap(true);
    lblSample = new QLabel(kind.sample, page);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSample->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QGridLayout *grid = fileStepGrid();
    grid->addWidget(lblSampleTitle, 1, 0, 1, 3);
    grid->addWidget(lblSampleInstructions, 2, 0, 1, 3);
    grid->addWidget(lblSample, 3, 0, 1, 3);
    grid->setRowStretch(3, 1);
}

void DelimitedWizard::applyTexts(const ModeTexts &texts)
{
    setWindowTitle(texts.caption);
    PrintHeaderText(texts.headerWords[0], texts.headerWords[1], texts.headerWords[2]);
}

void DelimitedWizard::setMode(qint16 mode)
{
    m_mode = mode;
    if (mode != UpdateMode)
        return;
    applyTexts(m_kind.update);
    ShowWizardStep();
}

QString DelimitedWizard::sampleText(const QString &quote, const QString &separator)
{
    static const char *const People[3][4] = {{"John", "Miller", "Portland", "OR"},
                                             {"Susan", "Clarke", "Springfield", "IL"},
                                             {"Robert", "Nguyen", "Austin", "TX"}};
    QString text;
    for (int row : {0, 1, 2, 1, 2}) {
        QStringList values;
        for (const char *value : People[row])
            values << quote + QLatin1String(value) + quote;
        text += values.join(separator) + QStringLiteral("<CRLF>\r\n");
    }
    return text;
}

void DelimitedWizard::ShowWizardStep()
{
    const bool update = m_mode == UpdateMode;
    const StepTexts &steps = update ? UpdateSteps : ImportSteps;
    Frame1->setCurrentIndex(CurrentStep);
    lblTitle->setText(CurrentStep == 0 ? (update ? m_kind.update : m_kind.import).fileStepTitle
                                       : QLatin1String(steps.mappingTitle));
    lblInstructions->setText(QLatin1String(CurrentStep == 0 ? steps.fileInstructions : steps.mappingInstructions));
    showStepCommands(1);
    if (CurrentStep == 0)
        txtFileName->setFocus();
    else
        mappingStep->TDBGrid1->setFocus();
}

bool DelimitedWizard::scanFirstLine(DelimitedFile::Scan (*scan)(const QString &path, qint64 window))
{
    const QString typed = txtFileName->text().trimmed();
    if (typed.isEmpty()) {
        ShowErrorMessage(CannotContinue + QStringLiteral("No File Name Specified."));
        return false;
    }
    ImportFileName = typed;
    ShowWaitPointer();
    const DelimitedFile::Scan scanned = scan(ImportFileName, DelimitedFile::ScanWindowBytes);
    ShowNormalPointer();
    switch (scanned.outcome) {
    case DelimitedFile::ScanOutcome::NotReadable:
        ShowErrorMessage(CannotContinue + QStringLiteral("The File Cannot Be Read: ") + ImportFileName);
        return false;
    case DelimitedFile::ScanOutcome::NoLineEnd:
        ShowErrorMessage(CannotContinue + QStringLiteral("Invalid File Format."));
        return false;
    case DelimitedFile::ScanOutcome::Read:
        break;
    }
    SourceFieldCount = int(scanned.fields.size());
    mappingStep->setSourceFields(scanned.fields);
    return true;
}

void DelimitedWizard::nextCommand()
{
    if (CurrentStep == 0 && !readFieldLayout())
        return;
    CurrentStep = std::min(CurrentStep + 1, 1);
    ShowWizardStep();
}

void DelimitedWizard::backCommand()
{
    CurrentStep = std::max(CurrentStep - 1, 0);
    ShowWizardStep();
}

bool DelimitedWizard::readPreview(frmImportPreview &preview)
{
    const bool read = readFile(preview);
    ShowNormalPointer();
    return read;
}

bool DelimitedWizard::readFile(frmImportPreview &preview)
{
    MappedFields mapped = mappingStep->mapping().resolveFieldNumbers();
    mapped.skipBlankEmails = SkipBlankEmails;
    // An update writes only what the user mapped: the file holds nothing for
    // the other columns, and their stored values stay.
    preview.setUpdateFields(mapped.mappedFields());
    const std::unique_ptr<ImportReader> reader = makeReader(mapped, mappingStep->firstRowHoldsNames());
    if (!reader->open()) {
        ShowNormalPointer();
        ShowErrorMessage(CannotContinue + reader->errorText());
        return false;
    }
    const bool read = ::readInto(*reader, preview, [this](const ImportProgress &p) {
        SetProgressPercent(ProgressBar1, p.done, p.total);
    });
    ProgressBar1->hide();
    if (!read) {
        ShowNormalPointer();
        ShowErrorMessage(CannotContinue + reader->errorText());
    }
    return read;
}
