#pragma once

#include "common/ContactSearch.h"
#include "hbQDSupport/core/CompactRows.h"

#include <functional>
#include "common/ui/ContactFinderFrame.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class CompactList;
class CompactRowsModel;

// "Find A Contact": the modeless window beside the main window that finds
// contacts by the beginning of their address, last name or company, or by a
// range of contact dates or dates added, and acts on the rows found (open
// one in the contact editor, send to them, print them, take rows off the
// list). The program keeps one for its whole run: closing it only hides it,
// and its search text, type and results wait for the next opening. The
// results are compact rows (CompactRowsModel), read with the event loop
// running and a progress bar; a hidden window keeps only the found
// contacts' keys in list order and reads their rows again when shown, so a
// search of every contact holds no memory while the window is closed. The
// search itself is ContactSearch's; this window shows it and wires the
// commands.
class frmqdFindItem : public ContactFinderFrame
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

    CompactList *ListView1 = nullptr;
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

    // The rows of the list and their number; the selected rows' numbers in list order.
    CompactRowsModel *rows() const { return m_rows; }
    int rowCount() const;
    QList<int> selectedRows() const;
    QStringList selectedAddresses() const;
    QString textOf(int row, ContactSearch::Column column) const;
    // True while a search reads its rows.
    bool isSearching() const { return m_searching; }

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
    void showEvent(QShowEvent *event) override;

private:
    void buildList();
    void buildPopup();
    void placeOnScreen();
    void search(bool redo);
    // Reads rows into a new set while the event loop runs, the progress bar
    // showing; false when the database refused (the user is told) or the
    // window was closed meanwhile.
    bool readRows(CompactRows &rows, const std::function<void(CompactRows &, const ContactSearch::Progress &)> &read);
    void setSearching(bool searching);
    void showSearchColumns(ContactSearch::SearchMode mode);
    // Hiding: the rows go, their keys stay; showing: the rows of those keys.
    void putAside();
    void restoreRows();
    void hideWindow();
    // The send entries follow what the program has connected.
    void offerSends();

    CompactRowsModel *m_rows = nullptr;
    qint16 m_lastSearchMode = 0;
    bool m_searched = false;
    bool m_cancelled = true;
    bool m_searching = false;
    bool m_stopReading = false;
    // While hidden: the found contacts' keys in list order, and whether the
    // search is to run again instead (a contact was deleted meanwhile).
    CompactRows m_keptAccounts{1};
    bool m_rowsPutAside = false;
    bool m_searchOnShow = false;
};
