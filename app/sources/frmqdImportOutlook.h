#pragma once

#include "app/sources/MailFolderDialog.h"

class QTreeWidget;

// "Import Mail Folders": contacts from one folder of the mail store, through
// the import preview. A contact folder gives one record per contact; a mail
// folder one record per sender address (sorted, each once whatever its
// case), the address alone. The folder tree offers the mail and contact
// folders, top-level folders expanded; Sent Items, Outbox and Drafts are
// left out with everything under them. The window stays open for another
// folder until Exit.
class frmqdImportOutlook : public MailFolderDialog
{
    Q_OBJECT

public:
    explicit frmqdImportOutlook(QWidget *parent = nullptr);
    ~frmqdImportOutlook() override;

    // Handed on to the preview: the main window's tree node and the list to import into.
    QString CurrentNode;
    QString CampaignRecID;

    // Opens the mail store (asking once for its folder when the setting does
    // not name one that opens) and fills the tree; false when no store opened.
    bool LoadData();

    QTreeWidget *TreeView1 = nullptr;

private:
    void importSelectedFolder();
};
