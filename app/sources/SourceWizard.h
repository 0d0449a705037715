#pragma once

#include "app/import/FieldMappingStep.h"
#include "common/ui/WizardFrame.h"

#include <QStringList>
#include <array>

class frmImportPreview;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

// The frame of the data-source wizards that read a document and map its
// fields (the spreadsheet and XML imports): the step title and instructions
// above the pages, a file step that starts with the file's name and "?" to
// browse, a last step with the field mapping, the progress bar, and Finish,
// which prepares a new import preview, has the wizard read the document into
// it and shows it. The wizard stays open on the mapping step for another
// run and never writes to the database itself. A subclass adds its pages,
// Next's work for each step and the read.
class SourceWizard : public WizardFrame
{
    Q_OBJECT

public:
    // The list to import into, handed to the preview.
    QString CampaignRecID;
    // The key of the main window's tree node; accepted and not used.
    QString CurrentNode;
    // Records without an address are dropped when true.
    bool SkipBlankEmails = false;
    // Handed to the preview unchanged; 0 (import) from the load.
    qint16 Mode = 0;
    int CurrentStep = 0;

    // The openers' load call; these wizards need none.
    void LoadData() {}

    QLabel *lblTitle = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *lblFileName = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *CommandBrowseDBFileName = nullptr;
    FieldMappingStep *mappingStep = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    struct Design
    {
        QString windowName;
        QString caption;
        std::array<QString, 3> headerWords; // first, second, subtitle
        QStringList stepTitles;             // one per step, the mapping step last
        QStringList stepInstructions;
        QString browseFilter;
        FieldMappingStep::Captions mappingCaptions;
        bool fieldNamesBox = false;
    };

    SourceWizard(const Design &design, QWidget *parent);

    // The file step's page and its grid, whose row 0 holds the file's name;
    // the subclass adds its rows below and then its further pages.
    QWidget *fileStep() const { return m_fileStep; }
    QGridLayout *fileStepGrid() const { return m_fileGrid; }
    // Adds the mapping page after the subclass's pages, shows step 0 and
    // sizes the window; the subclass's constructor ends with it.
    void finishDesign(int width, int height);

    // The file box's text, trimmed; when it is empty, the wizard has said
    // "Cannot Continue Process.  No File Name Specified.".
    QString requireFileName();
    // Next's work on a step before the mapping step: false, having said why,
    // to stay on the step.
    virtual bool leaveStep(int step) = 0;
    // Reads the document into the prepared preview through the mapping:
    // false, having said why, when the run failed (the preview is dropped).
    virtual bool readInto(frmImportPreview &preview, const FieldMapping &mapping) = 0;

private:
    void ShowStep();
    void nextCommand();
    void backCommand();
    void browseCommand();
    void finishCommand();

    QStringList m_stepTitles;
    QStringList m_stepInstructions;
    QWidget *m_fileStep = nullptr;
    QGridLayout *m_fileGrid = nullptr;
    QString m_browseFilter;
    int m_lastStep = 1;
};
