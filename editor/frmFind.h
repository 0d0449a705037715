#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class frmMDI;

// "Find": the frame's modeless find-and-replace window. Each action works
// on the document active at that moment; the caption of cmdFind says where
// the next search starts ("&Find": at the beginning, "&Find Next": after
// the selection). There is no wrap-around. Cancel or the close box unloads
// the window; the frame's next Find loads it afresh.
class frmFind : public QDialog
{
    Q_OBJECT

public:
    // Loads the window (not shown) with the active document's selection as
    // the search text.
    explicit frmFind(frmMDI *frame);

    QLabel *lblFind = nullptr;
    QComboBox *cboFind = nullptr;
    QLabel *lblReplace = nullptr;
    QComboBox *cboReplace = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkNoHighlight = nullptr;
    QPushButton *cmdFind = nullptr;
    QPushButton *cmdReplace = nullptr;
    QPushButton *cmdReplaceAll = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The sum of the ticked options (TextSearch::Option).
    int options() const;
    // Shows the replace row, as the first press of "&Replace..." does.
    void showReplaceRow();
    // After a search found nothing: the next search starts at the beginning.
    void resetSearch();

private:
    void findClicked();
    void replaceClicked();
    void replaceAll();
    QPlainTextEdit *activeBox() const;
    void setFindNextAvailable(bool available);

    frmMDI *m_frame;
};
