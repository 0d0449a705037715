#pragma once

#include "editor/MessageDocument.h"

#include <QWidget>
#include <memory>

namespace db {
class Connection;
}
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TextFileWriter;
class TextLines;
class frmMDI;

// One open message in the editor's frame: the sending account, friendly
// name, reply address and subject boxes over the body, and the rest of the
// message (MessageDocument). It tracks whether the user has typed into it,
// asks before a changed document closes, keeps the frame's line panels
// current and opens the frame's popup on a right click in the body.
class frmDocument : public QWidget, public MessageDocument
{
    Q_OBJECT

public:
    explicit frmDocument(frmMDI *frame);

    QLabel *lblMailAccounts = nullptr;
    QComboBox *cmbMailAccounts = nullptr;
    QLabel *lblFrom = nullptr;
    QLineEdit *txtFrom = nullptr;
    QLabel *lblReplyTo = nullptr;
    QLineEdit *txtReplyTo = nullptr;
    QLabel *lblSubject = nullptr;
    QLineEdit *txtSubject = nullptr;
    QPlainTextEdit *rtfText = nullptr;

    // The caption ("New Message 1", the file's full path).
    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // Fills the account drop-down: "Default (Recommended)", then every
    // account by address; the account the document names is selected.
    void LoadData();

    QString Subject() const;
    void setSubject(const QString &text);
    QString ReplyTo() const;
    void setReplyTo(const QString &text);
    QString Friendly() const;
    void setFriendly(const QString &text);
    // The boxes' texts.
    MessageTexts texts() const;

    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);
    // The user has typed into a box since the document was made, loaded or saved.
    bool Changed() const { return m_changed; }
    float CurrentMouseX = 0;
    float CurrentMouseY = 0;

    // Loads the file FileName names. A missing file loads as an empty
    // message bearing that name; a file that exists but cannot be read
    // throws HbqdError and leaves the document as it was.
    void OpenMessageFile();
    QString CreateMessage();
    void GetCurrentReservedHeaders();
    // Hands the body's text to the file, its line breaks as CR LF, without
    // copying it whole.
    void writeBody(TextFileWriter &file) const;
    // Writes the text CreateMessage would build to FileName. A failure is said in the
    // error box; the document and the old file stay as they were.
    bool SaveMessage();
    // The subject rule: false (and the message said) for a blank subject.
    bool SaveCheck();
    // Puts the text into the body at the caret, in place of the selection.
    void SetInsertText(const QString &text);
    // A body not blank, an attachment, an inline item or a header line.
    bool isInUse() const;

    // The lines the body shows.
    const TextLines &lines() const { return *m_lines; }

signals:
    // The caret line or the line count may have changed.
    void linesChanged();
    // The body's insert/overwrite mode changed (the Insert key).
    void overwriteModeChanged(bool overwrite);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void markChanged();
    void selectAccount();
    void accountChosen(int index);

    frmMDI *m_frame;
    std::shared_ptr<db::Connection> m_connection;
    TextLines *m_lines = nullptr;
    bool m_wordWrap = false;
    bool m_changed = false;
    bool m_loading = false;
};
