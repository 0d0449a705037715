#pragma once

#include "common/ui/ContactFinderFrame.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;

// "Find A Contact", the single-send program's contact picker: it finds
// contacts by the beginning of their address, last name or company, or by
// a day or range of contact dates or dates added, and hands back the
// address of the one the user selects. It only selects; the main program's
// search window of the same name acts on contacts. The search itself is
// ContactSearch's. Select, Exit, Escape and the frame hide it; its opener
// reads Cancelled and Selection.
class frmqdFindItem : public ContactFinderFrame
{
    Q_OBJECT

public:
    explicit frmqdFindItem(QWidget *parent = nullptr);

    // Puts the text in the search box, chooses "Email" and, unless the text
    // is blank, searches at once.
    void DoEmailSearch(const QString &text);
    QString Selection() const { return m_selection; }
    qint16 LastSearchMode() const { return m_lastSearchMode; }
    bool Cancelled() const { return m_cancelled; }
    // Searches again with the search box and type as they stand.
    void RedoLastSearch();

    ReportList *ListView1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

public slots:
    void reject() override;

private:
    void search();
    void select();
    void setColumnTwips(int column, int twips);

    QString m_selection;
    qint16 m_lastSearchMode = 0;
    bool m_cancelled = true;
};
