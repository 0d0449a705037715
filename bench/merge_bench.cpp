// The merge of a large message: 80,000 markers in a 5 MB body, filled for
// one contact through qdMessage (as every recipient's send does), against a
// plain pass over the same text that finds every "<!--" and copies the text
// without replacing anything. The two take turns; the median ratio of the
// rounds is printed with its range. The merge's time at 5,000, 20,000 and
// 80,000 markers in a body of the same size shows that it grows with the
// text, not with the number of markers times the text.
#include "bench/Alternation.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/qdclients.h"

#include <QCoreApplication>
#include <cstdio>
#include <iterator>
#include <memory>

namespace {

constexpr qsizetype BodyBytes = 5 * 1000 * 1000;
constexpr int Rounds = 15;

const char *const Fields[] = {"FIRST", "LAST", "COMPANY", "CITY", "FULLNAME", "CSZ", "EMAIL", "LONGDATE"};

// A message file's text: a "Replace" line per field, then an HTML body of
// about BodyBytes holding `markers` markers spread evenly.
QString messageText(int markers)
{
    QString header = QStringLiteral("[HEADER]\r\nContent-Type: text/html;\r\nSubject: Offer\r\n");
    for (const char *field : Fields)
        header += QStringLiteral("Replace: ") + QLatin1String(field) + QStringLiteral("\r\n");
    header += QStringLiteral("[/HEADER]\r\n");

    const QString filler = QStringLiteral("<p>Our spring offer holds for every order placed before the end of May.</p>\r\n");
    QString body;
    body.reserve(BodyBytes + 200);
    const qsizetype gap = BodyBytes / markers;
    for (int i = 0; i < markers; ++i) {
        const qsizetype target = qsizetype(i + 1) * gap;
        while (body.size() + filler.size() < target - 20)
            body += filler;
        body += QStringLiteral("Dear <!--") + QLatin1String(Fields[i % std::size(Fields)]) + QStringLiteral("-->, ");
    }
    while (body.size() < BodyBytes)
        body += filler;
    return header + body;
}

// The plain pass: every marker opening found, the text copied, nothing replaced.
QString plainPass(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QStringView source(text);
    qsizetype from = 0;
    for (qsizetype at; (at = source.indexOf(QLatin1String("<!--"), from)) >= 0; from = at + 4)
        out += source.mid(from, at + 4 - from);
    out += source.mid(from);
    return out;
}

std::shared_ptr<qdclients> contact()
{
    auto c = std::make_shared<qdclients>();
    c->First = QStringLiteral("Ann");
    c->Last = QStringLiteral("Lee");
    c->Company = QStringLiteral("Harbour Supplies Ltd");
    c->city = QStringLiteral("Kraków");
    c->state = QStringLiteral("MA");
    c->zip = QStringLiteral("30-001");
    c->Email = QStringLiteral("ann@harbour.example");
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const auto client = contact();

    std::printf("merge: a body of %.1f MB, %d rounds, plain pass first in each\n", BodyBytes / 1e6, Rounds);
    for (const int markers : {5000, 20000, 80000}) {
        qdMessage message;
        message.Client = client;
        message.setMessage(messageText(markers));
        // One untimed turn each, so the first timed round finds the memory in place.
        qsizetype checksum = plainPass(message.MessageBody).size() + message.GetReplacedMessageBody().size();
        const bench::Comparison c = bench::alternate(
            Rounds, [&] { return bench::timedMs([&] { checksum += plainPass(message.MessageBody).size(); }); },
            [&] { return bench::timedMs([&] { checksum += message.GetReplacedMessageBody().size(); }); });
        const QString merged = message.GetReplacedMessageBody();
        if (merged.contains(QStringLiteral("<!--")) || checksum == 0) {
            std::fprintf(stderr, "merge left a marker or made nothing\n");
            return 1;
        }
        const QByteArray label = QByteArray::number(markers) + " markers";
        c.print(label.constData(), "plain pass", "merge");
    }
    std::printf("aim: merge / plain pass at most 3 for 80000 markers\n");
    return 0;
}
