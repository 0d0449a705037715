#pragma once

#include "app/import/ImportChooserFrame.h"
#include "app/sources/access/AccessDatabase.h"

#include <memory>

struct FieldMapping;
class FieldMappingStep;
class frmImportPreview;
class QComboBox;
class QLabel;
class QLineEdit;

// "Import Database": brings contacts in from one table of an Access (.mdb)
// file. Open Database opens the file named in the Data box and lists its user
// tables; choosing a table offers its columns in the mapping grid and clears
// every mapping; each Continue reads the whole table into a new import
// preview. The window keeps its database, table and mappings for another
// run until it closes. The workgroup file, user name and password are kept
// in their boxes as typed: libmdb reads a database without a login, so they
// are not checked, and none of them is ever stored or written out.
class frmqdImportDB : public ImportChooserFrame
{
    Q_OBJECT

public:
    explicit frmqdImportDB(QWidget *parent = nullptr);
    ~frmqdImportDB() override;

    bool SkipBlankEmails = false;
    QString CampaignRecID;
    QString CurrentNode;

    // The openers' load call; this window needs none.
    void LoadData() {}

    // Whether a database is open.
    bool sourceOpen() const { return bool(m_source); }

    // Shows the run's progress, rounded down.
    void UpdateProgress(qint64 done, qint64 total);

    QLabel *lblDBFileName = nullptr;
    QLineEdit *txtDBFileName = nullptr;
    QPushButton *CommandBrowseDBFileName = nullptr;
    QLabel *lblSecurityFileName = nullptr;
    QLineEdit *txtSecurityFileName = nullptr;
    QPushButton *CommandBrowseSecurityFileName = nullptr;
    QLabel *lblUID = nullptr;
    QLineEdit *txtUID = nullptr;
    QLabel *lblPWD = nullptr;
    QLineEdit *txtPWD = nullptr;
    QPushButton *CommandOpenDatabase = nullptr;
    QLabel *lblTableNames = nullptr;
    QComboBox *cmbTableNames = nullptr;
    QLabel *lblFields = nullptr;
    FieldMappingStep *mappingStep = nullptr;

    void done(int result) override;

private:
    void browseDatabase();
    void browseWorkgroup();
    void openDatabase();
    void tableChosen(int index);
    // Offers the table's columns in the drop-down and clears every mapping.
    void LoadTableColumns(const QString &table);
    void continueCommand() override;
    // Reads the table into the prepared preview; false, having said why,
    // when the run failed (the preview is dropped).
    bool readTable(frmImportPreview &preview, const QString &table, const FieldMapping &mapping);

    std::unique_ptr<AccessDatabase> m_source;
};
