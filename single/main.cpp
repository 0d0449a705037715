#include "common/ProgramVersion.h"
#include "single/SingleModule.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramVersion::productName());
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2").arg(ProgramVersion::majorVersion()).arg(ProgramVersion::minorVersion()));
    if (!SingleModule::Main())
        return 0;
    // The program ends when its window closes.
    return QApplication::exec();
}
