#pragma once

#include "common/ui/WizardFrame.h"

#include <QString>

class FieldMappingStep;
class frmImportPreview;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;

// The frame the import wizards that read a file through a field mapping
// share (the delimited files, the spreadsheet and XML documents): the step
// title and instructions above the pages, a file step whose first row holds
// the file's name and "?" to browse, the progress bar beside the buttons,
// and Finish, which checks the mapping, prepares a new import preview, has
// the wizard read the file into it and shows it. The wizard stays open for
// another run and never writes to the database itself. A subclass adds the
// mapping step (mappingStep), its further pages, the steps' texts and moves,
// and the read.
class FileMappingWizard : public WizardFrame
{
    Q_OBJECT

public:
    // The list to import into, handed to the preview; empty in update mode.
    QString CampaignRecID;
    // The key of the main window's tree node; accepted and not used.
    QString CurrentNode;
    // Records without an address are dropped when true.
    bool SkipBlankEmails = false;
    int CurrentStep = 0;

    QLabel *lblTitle = nullptr;
    QLabel *lblInstructions = nullptr;
    QLabel *lblFileName = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *CommandBrowseDBFileName = nullptr;
    FieldMappingStep *mappingStep = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

protected:
    FileMappingWizard(const QString &windowName, const QString &browseFilter, QWidget *parent);

    // The file step's page (the first page) and its grid, whose row 0 holds
    // the file's name; the subclass adds its rows below.
    QWidget *fileStep() const { return m_fileStep; }
    QGridLayout *fileStepGrid() const { return m_fileGrid; }

    // Prev, Next and Finish for CurrentStep of steps 0 to lastStep, each
    // disabled with its reason where it does not apply.
    void showStepCommands(int lastStep);

    // The mode handed to the preview.
    virtual qint16 previewMode() const = 0;
    // Reads the file into the prepared preview and restores the pointer:
    // false, having said why, when the run failed (the preview is dropped).
    virtual bool readPreview(frmImportPreview &preview) = 0;

private:
    void browseCommand();
    void finishCommand();

    QWidget *m_fileStep = nullptr;
    QGridLayout *m_fileGrid = nullptr;
    QString m_browseFilter;
};
