// A second copy of the program for the tests that need two: it opens the
// database file it is given and sends one queue through the program's own
// launcher, on the data folder and settings of the test that starts it.
// Every box it shows is answered OK (No to a question) and printed as one
// line "BOX<tab>text" on standard output, line breaks shown as "\n".
//
//   hbqd_send_child <database> <queue> <account RecID> <save history 0|1>
#include "app/sending/SendingCommands.h"
#include "app/sending/SendQueueRequest.h"
#include "common/ApplicationContext.h"
#include "common/ui/DialogSeam.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: hbqd_send_child database queue account save-history\n");
        return 2;
    }
    DialogSeam::setHandler([](const DialogSeam::Request &request) {
        QString text = request.text;
        text.replace(u'\n', QStringLiteral("\\n"));
        std::printf("BOX\t%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return DialogSeam::Reply{request.kind != DialogSeam::Kind::Question, QString()};
    });
    ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
    ApplicationContext::DbConnection()->OpenFile(args.at(1));
    SendMessageQueue(nullptr, SendQueueRequest{args.at(2), args.at(3), qint16(args.at(4).toInt())});
    ApplicationContext::DbConnection()->Close();
    return 0;
}
