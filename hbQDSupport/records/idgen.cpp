#include "hbQDSupport/records/idgen.h"

#include "hbQDSupport/records/hbMD5.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <charconv>

namespace {

// The local time to the second as "yyyyMMddHHmmss". Turning the clock into
// local time consults the time-zone data, which costs more than the digest;
// bulk work makes thousands of IDs a second, so the text is made once per
// second of the clock and reused within it.
const QByteArray &localSecondText()
{
    thread_local qint64 second = -1;
    thread_local QByteArray text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = QDateTime::fromSecsSinceEpoch(now).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    }
    return text;
}

// Sets this process apart from others sharing the database: its id and one
// strong random number, drawn once.
const QByteArray &processTag()
{
    static const QByteArray tag = QByteArray::number(QCoreApplication::applicationPid()) + '-'
                                + QByteArray::number(QRandomGenerator::system()->generate64());
    return tag;
}

} // namespace

QString idgen::GetNextRecordID()
{
    // The time alone repeats within a second and a small random number within
    // a few thousand calls; the process-wide counter makes every call of this
    // process unique and the process tag sets processes apart.
    static std::atomic<quint64> counter{0};
    const QByteArray &second = localSecondText();
    const QByteArray &tag = processTag();
    // The text is digested from the stack: bulk work makes an ID per row.
    char input[128];
    char *end = std::copy(second.cbegin(), second.cend(), input);
    end = std::copy(tag.cbegin(), tag.cend(), end);
    *end++ = '-';
    end = std::to_chars(end, input + sizeof input, ++counter).ptr;
    hbMD5 md5;
    md5.MD5Init();
    md5.MD5Update(end - input, reinterpret_cast<const unsigned char *>(input));
    md5.MD5Final();
    return md5.GetValues();
}
