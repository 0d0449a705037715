#pragma once

#include "app/import/ImportSources.h"
#include "app/import/ImportChooserFrame.h"

#include <functional>

class ImportReader;
class frmImportPreview;
class hbqdcustom;
class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Import Contacts": where every import starts. The user picks a source and
// a target list and presses Continue; the chooser opens the source's own
// window (from the source table, ImportSources), or prepares the import
// preview and reads the e-mail list, the program's own contact file or a
// registered reader into it, or runs the extension. It commits nothing and
// stays open with its choices after each import; only Exit closes it.
//
// An extension gets the chooser as its MainForm and may call
// LoadCommaDelimited and AddEmailAddress; while it runs, a preview is
// prepared for them, and shown when they added rows.
class frmqdImport : public ImportChooserFrame
{
    Q_OBJECT
    Q_PROPERTY(QString LastImportFileName MEMBER LastImportFileName)

public:
    explicit frmqdImport(QWidget *parent = nullptr);
    ~frmqdImport() override;

    // The key of the main window's selected tree node; preselects the target.
    QString CurrentNode;
    // The file last chosen for the e-mail list or the program's own file;
    // the two share it.
    QString LastImportFileName;
    // Taken afresh at every Continue from the check box.
    bool SkipBlankEmailAddresses = false;

    // Fills the target and source lists; the opener calls it once.
    void LoadData();

    // Reads LastImportFileName into the prepared preview: recordKind 1 an
    // e-mail list, any other the program's own sixteen-value file. False
    // (with the reason shown) when no file is named, no preview is prepared
    // or the file cannot be read.
    Q_INVOKABLE bool LoadCommaDelimited(qint16 recordKind);
    // Hands one address, as given, to the prepared preview.
    Q_INVOKABLE void AddEmailAddress(const QString &address);

    // The e-mail list's and the program's own file's browse: the chosen
    // path, empty when cancelled.
    QString BrowseImportFile(const QString &lastFile);
    // Shows the progress bar at done / total percent, rounded down.
    void UpdateProgress(qint64 done, qint64 total);

    // Runs Continue with an extension object made elsewhere (a test's).
    void runExtension(hbqdcustom &extension);
    // The preview being filled, while a reader runs; nullptr otherwise.
    frmImportPreview *preparedPreview() const { return m_preview; }

    QComboBox *cmbImportType = nullptr;
    QComboBox *cmbImportTo = nullptr;
    QCheckBox *chkSkipBlankEmailAddresses = nullptr;

private:
    void continueCommand() override;
    void extensionCommand();
    // Prepares a preview for the target, lets fill put rows in it and shows
    // it when fill returns true.
    void withPreview(const QString &target, const std::function<bool()> &fill);
    // Opens the reader and hands its records to the prepared preview.
    bool readIntoPreview(ImportReader &reader);

    QString m_harborlynDataPath;
    frmImportPreview *m_preview = nullptr;
};
