#pragma once

#include "common/ContactSearch.h"
#include "common/ui/DialogFrame.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class ReportList;

// "Find A Contact": the modeless window beside the main window that finds
// contacts by the beginning of their address, last name or company, or by a
// range of contact dates or dates added, and acts on the rows found (open
// one in the contact editor, send to them, print them, take rows off the
// list). The program keeps one for its whole run: closing it only hides it,
// and its search text, type and results wait for the next opening. The
// search itself is ContactSearch's; this window shows it and wires the
// commands.
class frmqdFindItem : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdFindItem(QWidget *parent = nullptr);
    ~frmqdFindItem() override;

    // The window while it is loaded; nullptr otherwise.
    static frmqdFindItem *loaded();

    qint16 LastSearchMode() const { return m_lastSearchMode; }
    bool Cancelled() const { return m_cancelled; }
    // Runs the search again with the text and type as they stand, leaving
    // the focus where it is (the window may be hidden). Before any search
    // has filled the list there is nothing to renew: a contact deleted then
    // brings no "no search value" box out of a window the user never used.
    void RedoLastSearch();

    QLabel *lblSearch = nullptr;
    QLineEdit *txt = nullptr;
    QComboBox *cmbSearchType = nullptr;
    QPushButton *CommandSearch = nullptr;
    ReportList *ListView1 = nullptr;
    QLabel *lblMsg = nullptr;
    QProgressBar *pbar1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuFile_SendSinglePreset = nullptr;
    QAction *mnuFile_SendBulk = nullptr;
    QAction *mnuFile_QuickText = nullptr;
    QAction *mnuFile_SendUsingOutlook = nullptr;
    QAction *mnuFile_SendUsingDefault = nullptr;
    QAction *mnuFile_SelectAll = nullptr;
    QAction *mnuFile_SelectNone = nullptr;
    QAction *mnuFile_Print = nullptr;
    QAction *mnuFile_Delete = nullptr;

    // The rows in list order, and those of them selected.
    QList<QTreeWidgetItem *> rows() const;
    QList<QTreeWidgetItem *> selectedRows() const;
    static QString textOf(const QTreeWidgetItem *row, ContactSearch::Column column);

    // The commands of the popup menu and the Select button.
    void OpenFoundContact();
    void sendSinglePreset();
    void sendToSelected(bool quickText);
    void sendUsingDefault();
    void sendUsingMailProgram();
    void printList();
    void selectAll();
    void selectNone();
    void removeSelectedRows();
    // Shows the popup at a point of the list (when it holds rows).
    void showPopup(const QPoint &globalPos);

    // Exit and Escape: hidden, contents kept.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildSearchRow();
    void buildList();
    void buildPopup();
    void placeOnScreen();
    void search(bool redo);
    void setColumnTwips(int column, int twips);
    // The send entries follow what the program has connected.
    void offerSends();

    qint16 m_lastSearchMode = 0;
    bool m_searched = false;
    bool m_cancelled = true;
};
