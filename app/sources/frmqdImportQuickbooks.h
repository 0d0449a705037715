#pragma once

#include "app/sources/quickbooks/qbsession.h"
#include "common/ui/DialogFrame.h"

#include <memory>

class ImportSink;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// "Quickbooks Import": reads the customer, vendor or employee list from a
// list file QuickBooks exported (no QuickBooks runs here to be asked) and
// hands every record to a new import preview. Each Continue is one run: the
// question, the file, the session opened on it, the preview filled, the
// session closed, the preview shown; the window stays for another run.
class frmqdImportQuickbooks : public DialogFrame
{
    Q_OBJECT
public:
    explicit frmqdImportQuickbooks(QWidget *parent = nullptr);
    ~frmqdImportQuickbooks() override;

    bool SkipBlankEmails = false;
    QString CurrentNode;
    QString CampaignRecID;

    // Fills the list types and selects the first; it cannot fail.
    bool LoadData();

    QLabel *lblDataType = nullptr;
    QComboBox *cmbDataType = nullptr;
    QLabel *lblNotes = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void continueCommand();
    // Reads the session's response into the preview; false, having said
    // why, when the list could not be read.
    bool query(QuickBooksListType type, ImportSink &preview);

    std::unique_ptr<qbsession> m_session; // made by the first run, kept for the next
    QString m_lastFile;
};
