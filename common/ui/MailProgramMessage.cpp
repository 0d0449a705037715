#include "common/ui/MailProgramMessage.h"

#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/MailtoLink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace MailProgramMessage {

QUrl mailtoUrl(const QStringList &addresses)
{
    QByteArray to;
    QByteArrayList copies;
    for (const QString &address : addresses) {
        if (address.trimmed().isEmpty())
            continue;
        if (to.isEmpty())
            to = mailtoAddress(address);
        else
            copies << mailtoAddress(address);
    }
    QByteArray encoded = QByteArrayLiteral("mailto:") + to;
    if (!copies.isEmpty())
        encoded += QByteArrayLiteral("?bcc=") + copies.join(',');
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void compose(const QStringList &addresses)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        ShowNormalPointer();
        ShowErrorMessage(FailureText);
        return;
    }
    // Not waited for: a mail program that was not running may keep xdg-open
    // running as long as it runs. Its failure is told when it ends.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(program);
    process->setArguments({QString::fromLatin1(mailtoUrl(addresses).toEncoded())});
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
