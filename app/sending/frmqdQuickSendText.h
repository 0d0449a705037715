#pragma once

#include "app/sending/RecipientSendDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// "Quick Send Text Message": a short plain-text message typed here, written
// as the message file "~quick.txt" and queued to every recipient row still
// selected, the way the bulk send queues a designed message. The queue is
// handed back for sending.
class frmqdQuickSendText : public RecipientSendDialog
{
    Q_OBJECT

public:
    explicit frmqdQuickSendText(QWidget *parent = nullptr);

    // Fills the account list.
    void LoadData();

    QLineEdit *txtFrom = nullptr;
    QLineEdit *txtReplyTo = nullptr;
    QLineEdit *txtSubject = nullptr;
    QComboBox *cmbPriority = nullptr;
    QPlainTextEdit *rt = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *CommandInsert = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    QMenu *mnuEdit = nullptr;

protected:
    void recipientCountChanged(int rows) override;

private:
    void buildEditMenu();
    // Inserts a text file the user picks at the caret.
    void insertTextFile();
    void send();

    QString m_lastInsertFile;
};
