// A copy of the program for the tests that kill a restore midway: it opens
// the database the settings name and restores it from the backup it is given
// through the restore window, as a user does from Setup. Every question is
// answered Yes and the file dialog with the backup; every box is printed as
// one line "BOX<tab>text" on standard output (line breaks shown as "\n")
// and answered OK.
//
//   hbqd_restore_child <backup>
#include "app/shell/frmqdDatabaseLocation.h"
#include "common/ApplicationContext.h"
#include "common/PrivateDB.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/LinkLabel.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: hbqd_restore_child backup\n");
        return 2;
    }
    const QString backup = args.at(1);
    DialogSeam::setHandler([backup](const DialogSeam::Request &request) {
        if (request.kind == DialogSeam::Kind::OpenFile)
            return DialogSeam::Reply{true, backup};
        QString text = request.text;
        text.replace(u'\n', QStringLiteral("\\n"));
        std::printf("BOX\t%s\n", text.toUtf8().constData());
        std::fflush(stdout);
        return DialogSeam::Reply{true, QString()};
    });
    ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
    if (!OpenDatabase(MissingDatabase::Refuse)) {
        std::printf("NO DATABASE\t%s\n", OpenDatabaseFailureReason().toUtf8().constData());
        return 1;
    }
    frmqdDatabaseLocation dialog;
    dialog.LoadData();
    dialog.ShowAdvanced();
    emit dialog.lblRestore->clicked();
    ApplicationContext::DbConnection()->Close();
    return 0;
}
