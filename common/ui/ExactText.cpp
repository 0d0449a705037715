#include "common/ui/ExactText.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace {

// The marks a document stores between paragraphs, lines and frames.
constexpr char16_t BeginningOfFrame = 0xfdd0;
constexpr char16_t EndOfFrame = 0xfdd1;

} // namespace

QString exactText(const QPlainTextEdit *box)
{
    QString text = box->document()->toRawText();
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
    return text;
}
