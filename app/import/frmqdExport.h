#pragma once

#include "common/ui/DialogFrame.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

// "Export Contact Info": writes the members the main window hands it to a
// comma, tab or XML file, hands them to a format with a window of its own
// (ExportFormats), or runs the extension in export mode. An export never
// changes the database; the dialog stays open with its choices after each.
class frmqdExport : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdExport(QWidget *parent = nullptr);

    QString CurrentNode;
    QString CampaignRecID;
    // The path of the last file export.
    QString ExportFileName;

    // Fills the format list and selects the first entry.
    void LoadData();
    void AddMember(const QString &account) { m_members.append(account); }
    void Clear() { m_members.clear(); }
    const QStringList &ExportMembers() const { return m_members; }
    bool HarborlynSystemInstalled() const { return m_harborlynInstalled; }

    QComboBox *cmbExportType = nullptr;
    QCheckBox *chkEmailAddressOnly = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

private:
    void continueCommand();
    void exportFile(int format);
    void runExtension();

    QStringList m_members;
    bool m_harborlynInstalled = false;
};
