#pragma once

#include "app/sending/QueueWritingDialog.h"

#include <QSet>
#include <QStringList>

struct RecipientLine;
class ReportList;

// What the bulk send and the quick text send share beyond the queue-writing
// dialog: the list of recipients their opener adds one by one (each row
// keyed by the contact, selected when added, its address in lower case),
// and the queue of the rows still selected. The opener reads Cancelled and
// the SendQueueRequest as from every queue-writing dialog.
class RecipientSendDialog : public QueueWritingDialog
{
    Q_OBJECT

public:
    RecipientSendDialog(const QString &windowName, QWidget *parent = nullptr);

    // Adds one recipient row. A blank or placeholder address is left out, and
    // so is a contact already listed.
    void AddLine(const RecipientLine &line);
    // The message file the queue lines name, once the queue is written.
    QString MessageFileName() const { return m_messageFileName; }
    // Kept for the openers' sake; the dialogs never fill it.
    QStringList Selections() const { return {}; }
    QString Selection(qint16 position) const { return Selections().value(position - 1); }

    ReportList *ListView1 = nullptr;

protected:
    // The list changed to rows rows.
    virtual void recipientCountChanged(int rows) = 0;
    // Writes the queue for the selected rows, top to bottom, with
    // m_messageFileName; says "Error Sending Messages." and returns false when
    // it cannot.
    bool writeQueue(const QString &campaignName);

    QString m_messageFileName;

private:
    QSet<QString> m_accounts;
};
