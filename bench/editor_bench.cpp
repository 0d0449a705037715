// The message editor's two costs the user feels.
//
// Opening and saving a 5 MB message file: the document's own way (the
// message reader, the document's lists and fields, the file's text written
// through the format beside the old file, then put in its place once
// complete on disk) against reading and writing the same bytes plainly with
// QFile, and against reading them plainly and writing them the way a save
// must (beside the old file, flushed to disk, then renamed), which separates
// the editor's own work from the cost of the flush. The plain write leaves
// its bytes to be flushed later, often by the next side's flush, which is
// then charged for both. Printed also for the window itself (the text in the
// body box, read back for the save) against both plain sides.
//
// Typing into a 1,500-line wrapped document: a key press in the middle of the
// body of an editor window, with its frame's line panels kept current,
// against the same key press in a bare text box holding the same text. The
// time per key press is printed for both.
//
// Each comparison runs in turns and prints the median ratio with its range.
//   editor_bench [rounds]   (default 7)
#include "bench/Alternation.h"
#include "common/ApplicationContext.h"
#include "common/ui/CommandTable.h"
#include "editor/EditorStartup.h"
#include "editor/TextLines.h"
#include "editor/frmDocument.h"
#include "editor/frmMDI.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

QByteArray messageFile(qsizetype bytes)
{
    QByteArray text = "[HEADER]\r\nMailAccount: shop@x.com\r\nContent-Type: text/html;\r\nSubject: Spring offer\r\n"
                      "Friendly: The Shop\r\nX-Priority: 1\r\nX-Campaign: Spring\r\nReplace: FIRST\r\n[/HEADER]\r\n";
    int line = 0;
    while (text.size() < bytes)
        text += "<p>Dear <!--FIRST-->, line " + QByteArray::number(++line)
                + " of the offer: prices, dates and the terms of the sale, spelt out.</p>\r\n";
    return text;
}

double plainReadWrite(const QString &from, const QString &to)
{
    return bench::timedMs([&] {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QFile out(to);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    });
}

// The same bytes written as a save must write them: beside the old file,
// flushed to disk, then put in its place.
double plainReadSafeWrite(const QString &from, const QString &to)
{
    return bench::timedMs([&] {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QSaveFile out(to);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        out.commit();
    });
}

double documentOpenSave(const QString &from, const QString &to)
{
    return bench::timedMs([&] {
        qdMessage message;
        message.setMessageFileName(from, qdMessage::WholeText::NotKept);
        MessageDocument document;
        const MessageTexts texts = document.readMessage(message);
        document.writeMessageFile(to, texts);
    });
}

double windowOpenSave(frmMDI &frame, const QString &from, const QString &to)
{
    frmDocument *document = frame.CreateNewDocument();
    const double ms = bench::timedMs([&] {
        document->FileName = from;
        document->OpenMessageFile();
        document->FileName = to;
        document->SaveMessage();
    });
    frame.RemoveOpenDocumentWindow();
    delete document;
    return ms;
}

QString lines(int count)
{
    QStringList text;
    for (int i = 1; i <= count; ++i)
        text << QStringLiteral("Line %1 of a message body that is long enough to wrap in a window of ordinary "
                               "width, so that each line shows as two or three.")
                    .arg(i);
    return text.join(u'\n');
}

// Milliseconds for `keys` key presses in the middle of the box.
double typeInto(QPlainTextEdit *box, int keys)
{
    QTextCursor caret = box->textCursor();
    caret.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(caret);
    return bench::timedMs([&] {
        for (int i = 0; i < keys; ++i)
            QTest::keyClick(box, Qt::Key_A);
    });
}

} // namespace

int main(int argc, char **argv)
{
    // Private settings and data, as the tests have them, and no display needed.
    useTemporaryHome();
    QTemporaryDir home;
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 7;
    ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");

    const QString source = home.path() + QStringLiteral("/offer.htm");
    {
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        file.write(messageFile(5 * 1024 * 1024));
    }
    const QString plainCopy = home.path() + QStringLiteral("/plain.htm");
    const QString savedCopy = home.path() + QStringLiteral("/saved.htm");

    bench::alternate(rounds, [&] { return plainReadWrite(source, plainCopy); },
                     [&] { return documentOpenSave(source, savedCopy); })
        .print("open and save 5 MB (document)", "plain read+write", "document");
    bench::alternate(rounds, [&] { return plainReadSafeWrite(source, plainCopy); },
                     [&] { return documentOpenSave(source, savedCopy); })
        .print("open and save 5 MB (document, both writes flushed)", "plain read+safe write", "document");

    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(home.path() + QStringLiteral("/qdcompanion.mdb"), db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(*connection);
    frmMDI frame;
    frame.setConnection(connection);
    connectEditorCommands(frame);
    frame.show();
    bench::alternate(rounds, [&] { return plainReadWrite(source, plainCopy); },
                     [&] { return windowOpenSave(frame, source, savedCopy); })
        .print("open and save 5 MB (window)", "plain read+write", "window");
    bench::alternate(rounds, [&] { return plainReadSafeWrite(source, plainCopy); },
                     [&] { return windowOpenSave(frame, source, savedCopy); })
        .print("open and save 5 MB (window, both writes flushed)", "plain read+safe write", "window");

    // Typing: the editor's window in its frame, wrapped, against a bare box.
    constexpr int Keys = 200;
    const QString text = lines(1500);
    frame.commands().action(QStringLiteral("mnuFile_New"))->trigger();
    frmDocument *document = frame.activeDocument();
    document->setWordWrap(true);
    document->rtfText->setPlainText(text);
    QPlainTextEdit bare;
    bare.resize(document->rtfText->size());
    bare.setFont(document->rtfText->font());
    bare.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    bare.setPlainText(text);
    bare.show();
    QCoreApplication::processEvents();
    std::printf("typing: %d lines shown for 1500 lines of text\n", document->lines().lineCount());
    const bench::Comparison typing = bench::alternate(rounds, [&] { return typeInto(&bare, Keys); },
                                                      [&] { return typeInto(document->rtfText, Keys); });
    typing.print("typing 200 keys, 1500 wrapped lines", "bare box", "editor window");
    std::printf("typing: %.3f ms per key press in the editor window (bare box %.3f ms); panel 5 reads %s\n",
                bench::Comparison::median(typing.b) / Keys, bench::Comparison::median(typing.a) / Keys,
                qPrintable(frame.panel(5)->text()));
    return 0;
}
