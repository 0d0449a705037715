#pragma once

#include "app/sending/RecipientSendDialog.h"

class LinkLabel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

// "Bulk Send": one message file, typed, browsed or picked from the catalog,
// queued to every recipient row still selected. It shows the file's From,
// Reply-To and Subject lines, offers the queue preview, and hands the queue
// back for sending; it sends nothing and writes no database row.
class frmBulkSend : public RecipientSendDialog
{
    Q_OBJECT

public:
    explicit frmBulkSend(QWidget *parent = nullptr);

    // Fills the account list and proposes the file of the last single send.
    void LoadData();
    // Shows the header lines of a message file in the three preview boxes.
    void ShowMessageHeader(const QString &fileName);

    LinkLabel *lblFileName = nullptr;
    QLineEdit *txtFileName = nullptr;
    QToolButton *CommandBrowse = nullptr;
    QToolButton *CommandCatalog = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtReplyTo = nullptr;
    QLineEdit *txtSubject = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *statusPanel = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandSelectAll = nullptr;

protected:
    void recipientCountChanged(int rows) override;

private:
    void browse();
    void pickFromCatalog();
    void openInEditor();
    void selectAll();
    void continueSend();
};
