#pragma once

#include "common/ui/DialogFrame.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Create Harborlyn Import File": writes the accounts the export dialog
// hands it to the file the Harborlyn System (another product of the same
// maker) imports, with the grouping typed here on every line. It only reads
// the database, and stays open with its accounts and grouping after each
// export until the user leaves with Exit.
class frmqdExportHarborlyn : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdExportHarborlyn(QWidget *parent = nullptr);

    // Kept for the opener's sake; the export uses neither.
    QString CurrentNode;
    QString CampaignRecID;
    // The path chosen at the last Continue.
    QString HarborlynExportFileName;

    bool LoadData() { return true; }
    // Appends an account; one added twice is exported twice.
    void AddMember(const QString &account) { m_members.append(account); }
    const QStringList &HarborlynExportMembers() const { return m_members; }

    QLabel *lblGrouping = nullptr;
    QLineEdit *txtGrouping = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void continueCommand();

    QStringList m_members;
};
