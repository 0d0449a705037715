#pragma once

#include "app/sources/MailFolderDialog.h"

#include <QStringList>

class QDateEdit;
class QLabel;
class QListWidget;

// "Archive (Cross Reference) Mail Messages": ties the mail of the folders the
// user selects to the contacts whose address it carries, one cross-reference
// row per item and contact (MailArchiveRun), so that a contact's messages can
// be found again from the contact editor. The mail folders of the store are
// listed flat, each followed by its subfolders; Outbox, Drafts and Deleted
// Items are left out with everything under them. The window stays open for
// another run until Exit.
class frmArchiveOutlookMessages : public MailFolderDialog
{
    Q_OBJECT

public:
    explicit frmArchiveOutlookMessages(QWidget *parent = nullptr);
    ~frmArchiveOutlookMessages() override;

    // Opens the mail store (asking once for its folder when the setting does
    // not name one that opens) and lists its mail folders; false when no
    // store opened, and nothing is listed.
    bool LoadData();

    QListWidget *ListView1 = nullptr;
    QLabel *lblLowLimit = nullptr;
    QDateEdit *DTLowLimit = nullptr;

    void reject() override;

private:
    void archiveSelectedFolders();

    QStringList m_sentFolders;
    bool m_running = false;
};
