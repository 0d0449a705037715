#include "editor/frmDocument.h"

#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/core/Settings.h"
#include "common/ui/ExactText.h"
#include "editor/EditorModule.h"
#include "editor/TextFileWriter.h"
#include "editor/TextLines.h"
#include "editor/frmMDI.h"
#include "hbQDSupport/engine/MailAccounts.h"
#include "hbQDSupport/engine/qdMessage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

namespace {

// Item data of the account drop-down's entries.
constexpr int DefaultAccountEntry = 1;
constexpr int AccountEntry = 0;

QFont courierNew()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

frmDocument::frmDocument(frmMDI *frame) : m_frame(frame)
{
    setObjectName(QStringLiteral("frmDocument"));
    setProperty("Tag", QStringLiteral("document"));
    setWindowTitle(QStringLiteral("Document"));
    buildControls();
    setWordWrap(false);
    m_frame->AddOpenDocumentWindow();
}

void frmDocument::buildControls()
{
    const auto label = [this](const char *name, const char *caption) {
        auto *l = new QLabel(QLatin1String(caption), this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    const auto box = [this](const char *name) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setFont(courierNew());
        SelectTextOnFocus(b);
        connect(b, &QLineEdit::textChanged, this, &frmDocument::markChanged);
        return b;
    };
    lblMailAccounts = label("lblMailAccounts", "Account:");
    cmbMailAccounts = new QComboBox(this);
    cmbMailAccounts->setObjectName(QStringLiteral("cmbMailAccounts"));
    cmbMailAccounts->setFont(courierNew());
    connect(cmbMailAccounts, &QComboBox::activated, this, &frmDocument::accountChosen);
    lblFrom = label("lblFrom", "Friendly:");
    txtFrom = box("txtFrom");
    lblReplyTo = label("lblReplyTo", "Reply To:");
    txtReplyTo = box("txtReplyTo");
    lblSubject = label("lblSubject", "Subject:");
    txtSubject = box("txtSubject");

    rtfText = new QPlainTextEdit(this);
    rtfText->setObjectName(QStringLiteral("rtfText"));
    rtfText->setFont(courierNew());
    rtfText->setContextMenuPolicy(Qt::CustomContextMenu);
    rtfText->installEventFilter(this);
    m_lines = new TextLines(rtfText);
    connect(rtfText, &QPlainTextEdit::textChanged, this, &frmDocument::markChanged);
    connect(rtfText, &QPlainTextEdit::cursorPositionChanged, this, &frmDocument::linesChanged);
    connect(rtfText, &QPlainTextEdit::selectionChanged, this, &frmDocument::linesChanged);
    connect(m_lines, &TextLines::changed, this, &frmDocument::linesChanged);
    connect(rtfText, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        CurrentMouseX = float(at.x());
        CurrentMouseY = float(at.y());
        m_frame->mnuPop->popup(rtfText->viewport()->mapToGlobal(at));
    });

    // The labels all take one width (the widest caption's: "Reply To:" is
    // wider than "Friendly:" in most fonts here), 3 pixels from the left; the
    // boxes reach to 3 pixels from the right, 2 pixels apart, the first 10
    // pixels below the top; the body fills the rest.
    int labelWidth = 0;
    for (const QLabel *l : {lblMailAccounts, lblFrom, lblReplyTo, lblSubject})
        labelWidth = std::max(labelWidth, l->sizeHint().width());
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(3, 10, 3, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    const std::pair<QLabel *, QWidget *> rows[] = {
        {lblMailAccounts, cmbMailAccounts}, {lblFrom, txtFrom}, {lblReplyTo, txtReplyTo}, {lblSubject, txtSubject}};
    int row = 0;
    for (const auto &[l, input] : rows) {
        l->setFixedWidth(labelWidth);
        grid->addWidget(l, row, 0, Qt::AlignVCenter);
        grid->addWidget(input, row, 1);
        ++row;
    }
    grid->addWidget(rtfText, row, 0, 1, 2);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

void frmDocument::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void frmDocument::markChanged()
{
    if (!m_loading)
        m_changed = true;
}

void frmDocument::LoadData()
{
    cmbMailAccounts->clear();
    cmbMailAccounts->addItem(QStringLiteral("Default (Recommended)"), DefaultAccountEntry);
    try {
        for (const QString &address : MailAccounts::list(m_connection).emails())
            cmbMailAccounts->addItem(address, AccountEntry);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Reading The Mail Accounts.  ") + e.message());
    }
    selectAccount();
}

// The entry of the account the document names; an address the database
// does not hold is listed, so saving keeps it.
void frmDocument::selectAccount()
{
    if (MailAccount.trimmed().isEmpty()) {
        cmbMailAccounts->setCurrentIndex(0);
        return;
    }
    int index = cmbMailAccounts->findText(MailAccount, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 1) {
        cmbMailAccounts->addItem(MailAccount, AccountEntry);
        index = cmbMailAccounts->count() - 1;
    }
    cmbMailAccounts->setCurrentIndex(index);
}

void frmDocument::accountChosen(int index)
{
    MailAccount = cmbMailAccounts->itemData(index).toInt() == DefaultAccountEntry ? QString()
                                                                                   : cmbMailAccounts->itemText(index);
}

QString frmDocument::Subject() const { return txtSubject->text(); }
void frmDocument::setSubject(const QString &text) { txtSubject->setText(text); }
QString frmDocument::ReplyTo() const { return txtReplyTo->text(); }
void frmDocument::setReplyTo(const QString &text) { txtReplyTo->setText(text); }
QString frmDocument::Friendly() const { return txtFrom->text(); }
void frmDocument::setFriendly(const QString &text) { txtFrom->setText(text); }

MessageTexts frmDocument::texts() const
{
    return {txtSubject->text(), txtFrom->text(), txtReplyTo->text(), exactText(rtfText)};
}

void frmDocument::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    rtfText->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

QString frmDocument::CreateMessage()
{
    return MessageDocument::CreateMessage(texts());
}

void frmDocument::GetCurrentReservedHeaders()
{
    MessageDocument::GetCurrentReservedHeaders(texts());
}

bool frmDocument::SaveCheck()
{
    if (qdMessageParm::trimBlanks(txtSubject->text()).isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Save Document.  A Subject Must Be Specified."));
        return false;
    }
    return true;
}

void frmDocument::writeBody(TextFileWriter &file) const
{
    exactTextPieces(rtfText, [&file](QStringView piece) { file.writeWithCrLf(piece); });
}

bool frmDocument::SaveMessage()
{
    // The boxes' texts, the body written straight from its box.
    const MessageTexts head{txtSubject->text(), txtFrom->text(), txtReplyTo->text(), QString()};
    const std::optional<QString> failure =
        writeMessageFile(FileName, head, [this](TextFileWriter &file) { writeBody(file); });
    if (failure) {
        ShowErrorMessage(QStringLiteral("Error Saving Document ") + FileName + QStringLiteral(".  ") + *failure);
        return false;
    }
    m_changed = false;
    setCaption(FileName);
    return true;
}

void frmDocument::OpenMessageFile()
{
    qdMessage message;
    message.setMessageFileName(FileName, qdMessage::WholeText::NotKept);
    // A file that is not there opens as a new message bearing its name; one
    // that is there and cannot be read is never shown empty, or a save
    // would replace it.
    if (message.Error() && QFileInfo::exists(FileName))
        throw HbqdError(HbqdError::FileNotFound, message.ErrorMessage());
    // The box's cost follows the lines, not the bytes: a few megabytes of
    // short lines would take gigabytes and the window for a minute.
    const qint64 limit = EditorModule::lineLimit();
    if (lineCount(message.MessageBody) > limit)
        throw HbqdError(HbqdError::Overflow,
                        QStringLiteral("Message file too long: %1 (the limit is %2 lines, setting \"%3\")")
                            .arg(FileName)
                            .arg(limit)
                            .arg(Settings::EditorLineLimit.name()));
    const MessageTexts read = readMessage(message);
    {
        const QScopedValueRollback<bool> loading(m_loading, true);
        txtSubject->setText(read.Subject);
        txtFrom->setText(read.Friendly);
        txtReplyTo->setText(read.ReplyTo);
        rtfText->setPlainText(read.Body);
    }
    selectAccount();
    m_changed = false;
    setCaption(FileName);
}

void frmDocument::SetInsertText(const QString &text)
{
    rtfText->insertPlainText(text);
}

bool frmDocument::isInUse() const
{
    // Blank is nothing but blanks: a line break is text.
    const QTextDocument *body = rtfText->document();
    return MessageDocument::isInUse(body->blockCount() == 1
                                    && qdMessageParm::trimBlanks(body->firstBlock().text()).isEmpty());
}

bool frmDocument::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == rtfText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            rtfText->setOverwriteMode(!rtfText->overwriteMode());
            emit overwriteModeChanged(rtfText->overwriteMode());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmDocument::closeEvent(QCloseEvent *event)
{
    // A save that does not happen (cancelled, refused, failed) keeps the
    // window open: closing must never lose what the user typed.
    if (m_changed && AskYesNo(QStringLiteral("Data Has Changed.  Do You Wish To Save?"))
        && !m_frame->SaveDocument(*this)) {
        event->ignore();
        return;
    }
    event->accept();
    m_connection.reset();
    m_frame->RemoveOpenDocumentWindow();
    m_frame->UpdateMenu();
}
