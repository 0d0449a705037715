// The message editor's costs the user feels.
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
// Opening a 5 MB message of 100,000 lines: the frame opening the file into
// a document window, shown, against a bare text box shown with the same
// text (QPlainTextEdit::setPlainText). The peak memory of each is taken in
// a process of its own (this program started again), the bare box's
// counting the plain read of the file that gives it its text. Then the
// files whose lines cost the box gigabytes: 4,000,000 one-letter lines
// (8 MB; refused) and 1,000,000 (the most the editor opens by default).
//
// Replace All on one line of 66,000 characters holding 33,000 occurrences,
// against QString::replace on the same text: the command alone, then until
// the window has shown the new line (laid out anew, as any box must).
//
// Each comparison runs in turns and prints the median ratio with its range.
//   editor_bench [rounds]   (default 7)
//   editor_bench --open window|bare FILE   (one opening: "ms peak-bytes outcome")
#include "bench/Alternation.h"
#include "bench/PeakMemory.h"
#include "common/ApplicationContext.h"
#include "common/core/HbqdError.h"
#include "common/ui/CommandTable.h"
#include "common/ui/DialogSeam.h"
#include "editor/EditorStartup.h"
#include "editor/TextLines.h"
#include "editor/frmDocument.h"
#include "editor/frmFind.h"
#include "editor/frmMDI.h"
#include "hbQDSupport/db/Connection.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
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

// A message file of that many lines of body, each `line` and a line break.
QByteArray messageLines(int count, const QByteArray &line, const QByteArray &lineBreak)
{
    QByteArray text = "[HEADER]\r\nContent-Type: text/plain;\r\nSubject: Lines\r\n[/HEADER]\r\n";
    text.reserve(text.size() + qsizetype(count) * (line.size() + lineBreak.size()));
    for (int i = 0; i < count; ++i)
        text += line + lineBreak;
    return text;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// A frame as the program's start makes it, on a fresh database in `folder`, shown.
std::unique_ptr<frmMDI> shownFrame(const QString &folder)
{
    auto connection = std::make_shared<db::Connection>();
    connection->OpenFile(folder + QStringLiteral("/qdcompanion.mdb"), db::OpenMode::CreateIfMissing);
    RecordSchema::ensure(*connection);
    auto frame = std::make_unique<frmMDI>();
    frame->setConnection(connection);
    connectEditorCommands(*frame);
    frame->resize(1000, 700);
    frame->show();
    QCoreApplication::processEvents();
    return frame;
}

// Milliseconds to open the file in a document window of the frame and show
// it; the window is closed afterwards. Refused files count as opened.
double windowOpen(frmMDI &frame, const QString &file, QString *refusal = nullptr)
{
    const double ms = bench::timedMs([&] {
        try {
            frame.OpenDocumentFile(file);
        } catch (const HbqdError &e) {
            if (refusal)
                *refusal = e.message();
        }
        QCoreApplication::processEvents();
    });
    for (QMdiSubWindow *window : frame.mdiArea->subWindowList())
        delete window;
    frame.RemoveOpenDocumentWindow();
    frame.UpdateMenu();
    QCoreApplication::processEvents();
    return ms;
}

// Milliseconds to give a bare box, shown at about the size of a new
// document window's body, the text and show it.
double bareOpen(const QString &text)
{
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(630, 330);
    return bench::timedMs([&] {
        box.setPlainText(text);
        box.show();
        QCoreApplication::processEvents();
    });
}

// The body of a message file as the box holds it.
QString bodyText(const QString &file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QByteArray end = "[/HEADER]\r\n";
    return QString::fromUtf8(bytes.mid(bytes.indexOf(end) + end.size())).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The child's side of `--open`: one opening in this process, its time and
// how far the process's peak memory grew.
int openOnce(const QString &side, const QString &file)
{
    QTemporaryDir home;
    std::unique_ptr<frmMDI> frame;
    if (side == u"window")
        frame = shownFrame(home.path());
    QPlainTextEdit box;
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
    box.resize(630, 330);
    const qint64 before = peakBytesOfThisProgram();
    QString refusal;
    const double ms = side == u"window" ? windowOpen(*frame, file, &refusal) : bench::timedMs([&] {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        box.setPlainText(QString::fromUtf8(in.readAll()));
        box.show();
        QCoreApplication::processEvents();
    });
    std::printf("%.1f %lld %s\n", ms, peakBytesOfThisProgram() - before, refusal.isEmpty() ? "opened" : qPrintable(refusal));
    return 0;
}

struct Opening {
    double ms = 0;
    double peakMB = 0;
    QString outcome;
};

// One opening in a process of its own.
Opening openInChild(const QString &side, const QString &file)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), side, file});
    child.waitForFinished(600000);
    const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    const QStringList parts = line.split(u' ');
    if (parts.size() < 3)
        return {0, 0, QStringLiteral("failed: ") + line};
    return {parts[0].toDouble(), parts[1].toDouble() / 1e6, parts.mid(2).join(u' ')};
}

void printOpenings(const char *label, const QString &file, int rounds)
{
    std::vector<double> windowMs, windowMB, bareMs, bareMB, ratios;
    QString outcome;
    for (int r = 0; r < rounds; ++r) {
        const Opening bare = openInChild(QStringLiteral("bare"), file);
        const Opening window = openInChild(QStringLiteral("window"), file);
        bareMs.push_back(bare.ms);
        bareMB.push_back(bare.peakMB);
        windowMs.push_back(window.ms);
        windowMB.push_back(window.peakMB);
        ratios.push_back(window.peakMB / bare.peakMB);
        outcome = window.outcome;
    }
    using bench::Comparison;
    std::printf("%s: window %.0f ms, peak +%.1f MB (%s); bare box %.0f ms, peak +%.1f MB (medians of %d processes "
                "each); peak ratio window / bare median %.2f (range %.2f-%.2f)\n",
                label, Comparison::median(windowMs), Comparison::median(windowMB), qPrintable(outcome),
                Comparison::median(bareMs), Comparison::median(bareMB), rounds, Comparison::median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::fflush(stdout);
}

// Milliseconds for Replace All through the find window on the active
// document; with `repaint`, until the window has shown the new text too.
double replaceAllInWindow(frmMDI &frame, const QString &text, bool repaint)
{
    frmDocument *document = frame.activeDocument();
    document->setWordWrap(false);
    document->rtfText->setPlainText(text);
    frame.commands().action(QStringLiteral("mnuSearch_Replace"))->trigger();
    auto *find = frame.findChild<frmFind *>();
    find->cboFind->setCurrentText(QStringLiteral("a"));
    find->cboReplace->setCurrentText(QStringLiteral("an"));
    find->cmdReplaceAll->setEnabled(true);
    QCoreApplication::processEvents();
    return bench::timedMs([&] {
        find->cmdReplaceAll->click();
        if (repaint)
            QCoreApplication::processEvents();
    });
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
    ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
    // Every box the editor shows is answered at once.
    DialogSeam::setHandler([](const DialogSeam::Request &) { return DialogSeam::Reply{true, QString()}; });
    if (argc > 3 && QByteArray(argv[1]) == "--open")
        return openOnce(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 7;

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

    // Opening a message of 100,000 lines, 5 MB.
    const QString hundredThousand = home.path() + QStringLiteral("/lines100k.txt");
    writeFile(hundredThousand,
              messageLines(100000, QByteArray("Dear customer, our spring offer brings new prices").leftJustified(50, '.'),
                           "\r\n"));
    {
        std::unique_ptr<frmMDI> opener = shownFrame(home.path());
        const QString body = bodyText(hundredThousand);
        bench::alternate(rounds, [&] { return bareOpen(body); }, [&] { return windowOpen(*opener, hundredThousand); })
            .print("open 5 MB, 100,000 lines", "bare box", "window");
    }
    printOpenings("open 5 MB, 100,000 lines", hundredThousand, 3);
    const QString fourMillion = home.path() + QStringLiteral("/lines4m.txt");
    writeFile(fourMillion, messageLines(4000000, "x", "\n"));
    printOpenings("open 8 MB, 4,000,000 lines", fourMillion, 1);
    const QString oneMillion = home.path() + QStringLiteral("/lines1m.txt");
    writeFile(oneMillion, messageLines(1000000 - 1, "x", "\n"));
    printOpenings("open 2 MB, 1,000,000 lines", oneMillion, 1);

    // Replace All on one long line.
    QString longLine;
    for (int i = 0; i < 33000; ++i)
        longLine += QStringLiteral("a ");
    bench::alternate(rounds, [&] {
        QString copy = longLine;
        return bench::timedMs([&] { copy.replace(QStringLiteral("a"), QStringLiteral("an"), Qt::CaseInsensitive); });
    }, [&] { return replaceAllInWindow(frame, longLine, false); })
        .print("Replace All, 33,000 occurrences on one 66,000-character line", "QString::replace", "window");
    // What the user waits for: the window shows the new line, laid out anew.
    bench::alternate(rounds, [&] {
        QString copy = longLine;
        return bench::timedMs([&] { copy.replace(QStringLiteral("a"), QStringLiteral("an"), Qt::CaseInsensitive); });
    }, [&] { return replaceAllInWindow(frame, longLine, true); })
        .print("Replace All, 33,000 occurrences on one line, shown", "QString::replace", "window");
    return 0;
}
