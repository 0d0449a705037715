#include "common/ui/MailProgramMessage.h"

#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace MailProgramMessage {

QStringList arguments(const QStringList &addresses)
{
    QStringList args{QStringLiteral("--utf8")};
    bool first = true;
    for (const QString &address : addresses) {
        if (address.trimmed().isEmpty())
            continue;
        args << (first ? QStringLiteral("--to") : QStringLiteral("--bcc")) << address;
        first = false;
    }
    return args;
}

void compose(const QStringList &addresses)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        ShowNormalPointer();
        ShowErrorMessage(FailureText);
        return;
    }
    // Not waited for: a mail program that was not running keeps xdg-email
    // running as long as it runs. Its failure is told when it ends.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments(arguments(addresses));
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            ShowErrorMessage(FailureText);
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        ShowErrorMessage(FailureText);
    });
    process->start();
}

} // namespace MailProgramMessage
