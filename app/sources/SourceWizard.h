#pragma once

#include "app/import/FieldMappingStep.h"
#include "app/import/FileMappingWizard.h"

#include <QStringList>
#include <array>

// The data-source wizards that read a document and map its fields (the
// spreadsheet and XML imports), on the shared file-mapping frame: a run of
// steps from the file step to the mapping step, each with its title and
// instructions, Next asking the subclass to leave a step. A subclass adds
// its pages, Next's work for each step and the read.
class SourceWizard : public FileMappingWizard
{
    Q_OBJECT

public:
    // Handed to the preview unchanged; 0 (import) from the load.
    qint16 Mode = 0;

    // The openers' load call; these wizards need none.
    void LoadData() {}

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

    // The subclass adds its rows to the file step (fileStepGrid), then its
    // further pages. Adds the mapping page after the subclass's pages, shows
    // step 0 and sizes the window; the subclass's constructor ends with it.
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
    qint16 previewMode() const override { return Mode; }
    bool readPreview(frmImportPreview &preview) override;

    QStringList m_stepTitles;
    QStringList m_stepInstructions;
    int m_lastStep = 1;
};
