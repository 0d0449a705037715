#include "app/Startup.h"

#include "common/ProgramVersion.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramVersion::productName());
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(ProgramVersion::majorVersion()).arg(ProgramVersion::minorVersion()));
    QApplication::setQuitOnLastWindowClosed(false); // the main window alone ends the program
    if (!startProgram())
        return 0;
    return QApplication::exec();
}
