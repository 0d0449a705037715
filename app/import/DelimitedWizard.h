#pragma once

#include "app/import/DelimitedFile.h"
#include "common/ui/DialogOpener.h"
#include "app/import/FileMappingWizard.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class FieldMappingStep;
class ImportReader;
class frmImportPreview;
class QLabel;

// The delimited-file mapping wizard, whose one design the tab and the comma
// wizards share: the file step (the file's path, "?" to browse, the sample
// of the file kind), then the mapping step (FieldMappingStep) once the
// first line has been scanned into fields "FIELD 1", "FIELD 2", ... . Finish
// prepares the import preview, reads the whole file into it through the
// mapping and shows it; the wizard stays open on the mapping step and never
// writes to the database itself. In update mode (Mode 2, from the update
// chooser) the preview updates existing contacts instead. A subclass gives
// the file kind: its texts, sample, first-line scan and reader.
class DelimitedWizard : public FileMappingWizard
{
    Q_OBJECT

public:
    // 2 switches to update mode and its texts at once; any other value is
    // only kept.
    void setMode(qint16 mode);
    qint16 Mode() const { return m_mode; }

    // The results of the last scan: the file (as typed, trimmed, when it
    // began) and its number of fields.
    QString ImportFileName;
    int SourceFieldCount = 0;
    // CurrentStep: 0 the file step, 1 the mapping step.

    QLabel *lblSampleTitle = nullptr;
    QLabel *lblSampleInstructions = nullptr;
    QLabel *lblSample = nullptr;

protected:
    // The texts of one mode that differ between the file kinds.
    struct ModeTexts
    {
        QString caption;
        std::array<QString, 3> headerWords; // first, second, subtitle
        QString fileStepTitle;
    };
    struct Kind
    {
        ModeTexts import;
        ModeTexts update;
        QString sampleTitle;
        QString sampleInstructions;
        QString sample;
        QString fileFilter = QStringLiteral("Text Files (*.txt);;All Files (*)"); // the browse box's
    };

    DelimitedWizard(const QString &windowName, const Kind &kind, QWidget *parent);

    // The sample file: five rows of four values, each between quote and
    // parted by separator, every row ended by "<CRLF>" and a line break.
    static QString sampleText(const QString &quote, const QString &separator);

    // The scan of the file step: true, with the mapping step filled, when
    // the file's first line was read into fields; otherwise the reason is
    // shown and the wizard stays.
    bool scanFirstLine(DelimitedFile::Scan (*scan)(const QString &path, qint64 window));
    // Next's scan (the file kind's).
    virtual bool readFieldLayout() = 0;
    // The read of ImportFileName through the mapping, unopened.
    virtual std::unique_ptr<ImportReader> makeReader(const MappedFields &mapped, bool skipFirstRecord) = 0;

private:
    void buildFileStep(const Kind &kind);
    void applyTexts(const ModeTexts &texts);
    void ShowWizardStep();
    void nextCommand();
    void backCommand();
    qint16 previewMode() const override { return m_mode; }
    bool readPreview(frmImportPreview &preview) override;
    // Reads the file into the preview; false, having said why, when it
    // could not be read.
    bool readFile(frmImportPreview &preview);

    Kind m_kind;
    qint16 m_mode = 0;
};

// Opens a wizard as both choosers do: the connection and generator they were
// handed, their keys, then modally over the owner. The opener reads nothing
// back.
template <class Wizard, class SetKeys>
void openDelimitedWizard(QWidget *owner, const DialogData &data, SetKeys &&setKeys)
{
    Wizard wizard(owner);
    wizard.setConnection(data.connection);
    wizard.setIDGenerator(data.idGenerator);
    setKeys(static_cast<DelimitedWizard &>(wizard));
    DialogSeam::execDialog(&wizard);
}
