#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QTreeWidget;
class frmAttachments;

// "Select Merge Fields To Include In Message": the 21 merge fields. Mode 1
// (insert; modeless over the frame): a pick puts the field's marker at the
// caret of the active document. Mode 0 (definitions; modal over the
// attachments dialog): a pick adds the field's name to that dialog's list.
// Either way the picker stays open for the next pick.
class frmMergeFieldsSelect : public QDialog
{
    Q_OBJECT

public:
    explicit frmMergeFieldsSelect(QWidget *parent = nullptr);

    int Mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    // The attachments dialog that takes the picks in mode 0.
    QPointer<frmAttachments> ParentForm;
    // Lists the fields, the columns as the mode wants them.
    void LoadData();
    // Hands the selected field over, as a double click does.
    void pick();

    QTreeWidget *ListView1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *CommandHelp = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandSave = nullptr;

private:
    int m_mode = 0;
};
