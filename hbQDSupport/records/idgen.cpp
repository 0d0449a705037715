#include "hbQDSupport/records/idgen.h"

#include "hbQDSupport/records/hbMD5.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <atomic>

QString idgen::GetNextRecordID()
{
    // The time alone repeats within a second and a small random number within
    // a few thousand calls; the process-wide counter makes every call of this
    // process unique and the process id and strong random number set
    // processes sharing one database apart.
    static std::atomic<quint64> counter{0};
    const QDateTime now = QDateTime::currentDateTime();
    const QString input = now.toString(QStringLiteral("yyyyMMddHHmmsszzz"))
                        + QString::number(QCoreApplication::applicationPid()) + u'-'
                        + QString::number(++counter) + u'-'
                        + QString::number(QRandomGenerator::system()->generate64());
    hbMD5 md5;
    md5.InputValue = input;
    md5.Hash();
    return md5.OutputValue();
}
