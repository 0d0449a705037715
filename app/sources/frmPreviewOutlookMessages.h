#pragma once

#include "app/sources/mailstore/MailStore.h"
#include "common/ui/DialogFrame.h"

#include <QHash>
#include <QStringList>
#include <memory>

class MessageBodyView;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTreeWidgetItem;
class ReportList;

// "Contact Message History": the archived mail of one contact, oldest first,
// each row found again in the mail store by its id (rows whose item is no
// longer there are left out), and a preview of the selected item: its
// header, then its HTML body in a view that runs no script and loads
// nothing, or its plain body in the fixed font. "View In Mail Program" hands
// a private copy of the message to the desktop's program for mail files.
class frmPreviewOutlookMessages : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmPreviewOutlookMessages(QWidget *parent = nullptr);
    ~frmPreviewOutlookMessages() override;

    // The contact's key.
    QString Account;

    // Opens the mail store, asking once for its folder when the setting does
    // not name one that opens; false when no store opened.
    bool StartOutlook();
    // The title, the list, and the preview of the first row.
    void LoadData();

    QLabel *picTitle = nullptr;
    ReportList *ListView1 = nullptr;
    QSplitter *ctlDiv1 = nullptr;
    QLabel *lblFromCaption = nullptr;
    QLabel *lblFrom = nullptr;
    QLabel *lblSubjectCaption = nullptr;
    QLabel *lblSubject = nullptr;
    QLabel *lblMessageDateCaption = nullptr;
    QLabel *lblMessageDate = nullptr;
    QStackedWidget *previewPane = nullptr;
    MessageBodyView *WebBrowser1 = nullptr;
    QPlainTextEdit *rt1 = nullptr;
    QLabel *lblReminder = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

    // The copies "View In Mail Program" made; removed when the window goes.
    const QStringList &viewedCopies() const { return m_copies; }

private:
    void buildPreview();
    void showRow(QTreeWidgetItem *row);
    void ClearPreview();
    void viewInMailProgram();

    std::unique_ptr<MailStore::Store> m_store;
    QHash<QString, MailStore::MailHeaders> m_items; // by EntryID
    QStringList m_copies;
};
