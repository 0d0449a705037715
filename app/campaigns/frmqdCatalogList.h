#pragma once

#include "common/ui/DialogFrame.h"

class LinkLabel;
class QPushButton;
class ReportList;

// "File Catalog": the list where the user keeps the message catalog. New and
// Modify open the catalog entry window, Delete removes the selected entries
// (never their files), View opens the selected file in the message editor and
// View Text in the desktop's program for its type. It saves by itself; its
// opener reads nothing back.
class frmqdCatalogList : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmqdCatalogList(QWidget *parent = nullptr);

    // Fills the list anew from the catalog, in the sort last chosen.
    void LoadData();

    ReportList *ListView1 = nullptr;
    QPushButton *CommandNew = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;
    LinkLabel *lblDelete = nullptr;
    LinkLabel *lblView = nullptr;
    LinkLabel *lblViewText = nullptr;

    // The column of the full path.
    static constexpr int FullPathColumn = 3;

private:
    // Opens the entry window on a key (empty: a new entry); reloads when it
    // changed the catalog.
    void openEntry(const QString &recID);
    void modifySelected();
    void deleteSelected();
    void viewInEditor();
    void viewText();
    QString selectedFullPath() const;
};
