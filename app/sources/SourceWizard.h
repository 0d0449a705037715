#pragma once

#include "app/import/FieldMappingStep.h"
#include "app/import/FileMappingWizard.h"

#include <QStringList>
#include <array>
#include <functional>
#include <stop_token>

// The data-source wizards that read a document and map its fields (the
// spreadsheet and XML imports), on the shared file-mapping frame: a run of
// steps from the file step to the mapping step, each with its title and
// instructions, Next asking the subclass to leave a step. A subclass adds
// its pages, Next's work for each step and the read. A document, which may
// take seconds to load, loads on a thread of its own (runLoad) while the
// window answers.
class SourceWizard : public FileMappingWizard
{
    Q_OBJECT

public:
    // Handed to the preview unchanged; 0 (import) from the load.
    qint16 Mode = 0;

    // The openers' load call; these wizards need none.
    void LoadData() {}

    // Exit and the window's close: while a document loads, the load is asked
    // to stop as the window closes.
    void reject() override;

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

    // Runs a document's load on a thread of its own while the window
    // answers: the busy pointer, a moving bar, the steps and their commands
    // disabled but Exit and Help. Exit or the window's close asks the load to
    // stop through its token and closes the window; false then, once the
    // load has stopped, and the caller drops what it made without a word.
    // The load must touch nothing of the window.
    bool runLoad(const std::function<void(std::stop_token)> &load);

private:
    void ShowStep();
    void showLoading(bool loading);
    void nextCommand();
    void backCommand();
    qint16 previewMode() const override { return Mode; }
    bool readPreview(frmImportPreview &preview) override;

    std::stop_source *m_loadStop = nullptr; // while a load runs
    QStringList m_stepTitles;
    QStringList m_stepInstructions;
    int m_lastStep = 1;
};
