#pragma once

#include "common/ui/DialogFrame.h"

#include <QList>
#include <QString>
#include <optional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The modal list dialog through which the editor edits one list of the
// active document by copy: Mode 0 the attachments, 1 the inline items (a
// content ID and a file), 2 the merge-field definitions, 3 the header lines
// (custom lines added and removed; the document's own lines shown, fixed).
// The opener adds the document's entries, shows the dialog and, when it was
// not Cancelled, reads the rows back in list order.
class frmAttachments : public DialogFrame
{
    Q_OBJECT

public:
    explicit frmAttachments(QWidget *parent = nullptr);

    int Mode() const { return m_mode; }
    // Set once, before any row is added: the caption, header and columns.
    // Mode 2 first closes a merge-field picker open over the frame.
    void setMode(int mode);
    // True until Save; Exit and the close box leave it true.
    bool Cancelled() const { return m_cancelled; }

    void AddAttachment(const QString &sFile);
    // "path,content ID": the content ID first, the path second. A value that
    // does not split into exactly those two parts is shown whole and kept as
    // it stands, so a save does not drop it.
    void AddInline(const QString &s);
    void AddMergeField(const QString &s);
    void AddProperty(const QString &sName, const QString &sValue, int nStatus);

    struct Row {
        QString key;    // "k" and a running number
        QString text;   // first column
        QString second; // second column
        QString third;  // third column
    };
    QList<Row> rows() const;
    // The values the document takes back in list order (modes 0 to 2): the
    // path; the path, a comma and the content ID (or an inline value kept
    // as it stood); the field name.
    QStringList values() const;

    QTreeWidget *ListView1 = nullptr;
    QPushButton *CommandAdd = nullptr;
    QPushButton *CommandRemove = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

    // Adds a row of the given columns and gives it the next key.
    QTreeWidgetItem *addRow(const QStringList &columns);

protected:
    void showHelp() override;

private:
    void addNew();
    void addHeader();
    void remove();
    std::optional<QString> chooseFile();

    int m_mode = -1;
    bool m_cancelled = true;
    int m_rowCounter = 0;
};
