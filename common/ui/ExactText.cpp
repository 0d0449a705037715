#include "common/ui/ExactText.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

// The marks a document stores between paragraphs, lines and frames.
constexpr char16_t BeginningOfFrame = 0xfdd0;
constexpr char16_t EndOfFrame = 0xfdd1;

// A piece: small beside a long text, large enough that the pieces cost
// nothing beside the copying.
constexpr int PieceChars = 16 * 1024;

void breaksAsNewLines(QString &text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case BeginningOfFrame:
        case EndOfFrame:
            c = u'\n';
            break;
        default:
            break;
        }
    }
}

} // namespace

QString exactText(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
    breaksAsNewLines(text);
    return text;
}

void exactTextPieces(const QPlainTextEdit *box, const std::function<void(QStringView)> &take)
{
    // The document's own text, a piece at a time; its last mark ends the
    // text and is not part of it.
    QTextDocument *document = box->document();
    const int end = document->characterCount() - 1;
    QTextCursor piece(document);
    for (int from = 0; from < end; from += PieceChars) {
        piece.setPosition(from);
        piece.setPosition(std::min(end, from + PieceChars), QTextCursor::KeepAnchor);
        QString text = piece.selectedText();
        breaksAsNewLines(text);
        take(text);
    }
}
