/*
 * Checks the MD5 digest, the record-ID generator and the Base64 codec. MD5 output is compared with
 * QCryptographicHash as upper-case hex, over lengths that straddle the 64-byte block and padding
 * boundaries, and over files written to a temporary directory. The ID tests draw 100000 IDs from
 * one generator, and then from four generators on their own threads in one process. They expect
 * every ID to be 32 upper-case hex digits and never repeated. The Base64 tests use the standard
 * padding vectors, line breaks, an incomplete group and a round trip of non-ASCII text through the
 * object's InputValue and OutputValue.
 */
#include "hbQDSupport/records/hbBase64.h"
#include "hbQDSupport/records/hbMD5.h"
#include "hbQDSupport/records/idgen.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(hbMD5, KnownDigestsAndBlockBoundaries)
{
    hbMD5 md5;
    md5.Hash(); // InputValue never set: the digest of ""
    EXPECT_EQ(md5.OutputValue(), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5.DigestStrToHexStr("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // 55 bytes is the longest message whose padding and 8-byte length fit in one block, so 56
    // needs a second block. 119 to 121 test the same edge for two blocks, and 100000 covers many
    // blocks.
    for (int len : {55, 56, 63, 64, 119, 120, 121, 100000}) {
        QByteArray bytes(len, 'a');
        for (int i = 0; i < len; ++i)
            bytes[i] = char('a' + i % 26);
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
        EXPECT_EQ(md5.DigestBytesToHexStr(bytes), expected) << len;
    }
}

TEST(hbMD5, FilesAndRotation)
{
    QTemporaryDir dir;
    // Lengths 0, 64 and 128 fill whole blocks exactly, while 70001 leaves a partial last block.
    for (int len : {0, 64, 128, 70001}) {
        const QString path = dir.path() + QStringLiteral("/f%1").arg(len);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray bytes(len, '\xAB');
        f.write(bytes);
        f.close();
        hbMD5 md5;
        EXPECT_EQ(md5.DigestFileToHexStr(path),
                  QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper()));
    }
    // A rotation by 32 leaves the value unchanged, and 33 equals 1, so the count is taken modulo
    // 32.
    EXPECT_EQ(hbMD5::LongLeftRotate(0x80000001u, 32), 0x80000001u);
    EXPECT_EQ(hbMD5::LongLeftRotate(0x80000001u, 33), hbMD5::LongLeftRotate(0x80000001u, 1));
}

TEST(idgen, IdsAreHexAndDistinctInBulk)
{
    idgen gen;
    const QRegularExpression form("^[0-9A-F]{32}$");
    QSet<QString> seen;
    seen.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        const QString id = gen.GetNextRecordID();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // Every one of the 100000 IDs must be distinct, so the set holds exactly as many entries as
    // were drawn.
    EXPECT_EQ(seen.size(), 100000);
}

TEST(idgen, GeneratorsOnSeveralThreadsNeverRepeatAnId)
{
    // Each thread has its own generator, as the programs' windows and the
    // sending engine do; all share one process.
    constexpr int Threads = 4, PerThread = 25000;
    std::vector<QStringList> made(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&made, t] {
            idgen gen;
            for (int i = 0; i < PerThread; ++i)
                made[t] << gen.GetNextRecordID();
        });
    for (std::thread &t : threads)
        t.join();
    const QRegularExpression form("^[0-9A-F]{32}$");
    QSet<QString> seen;
    for (const QStringList &ids : made)
        for (const QString &id : ids) {
            ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
            seen.insert(id);
        }
    // The IDs of all threads are pooled, so no generator may repeat an ID already made by another.
    EXPECT_EQ(seen.size(), Threads * PerThread);
}

TEST(hbBase64, EncodesAndDecodes)
{
    struct Case {
        QByteArray in;
        QByteArray out;
    };
    const std::vector<Case> cases = {{"", ""},     {"f", "Zg=="},         {"fo", "Zm8="},
                                     {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {QByteArray("\x00\xFF", 2), "AP8="}};
    for (const Case &c : cases) {
        EXPECT_EQ(hbBase64::EncodeBytes(c.in), c.out) << c.in.toStdString();
        // Only outputs of at least four characters are decoded back, which skips the empty case.
        if (c.out.size() >= 4) {
            EXPECT_EQ(hbBase64::DecodeBytes(c.out), c.in);
        }
    }
    // 100 bytes make 34 groups of four characters, 136 in all, so the encoder adds no line breaks.
    EXPECT_EQ(hbBase64::EncodeBytes(QByteArray(100, 'x')).size(), 136);
    // Line breaks inside the input are skipped, while an incomplete final group such as "Zm9"
    // decodes to nothing.
    EXPECT_EQ(hbBase64::DecodeBytes("Zm9v\r\nYg=="), "foob");
    EXPECT_EQ(hbBase64::DecodeBytes("Zm9"), "");

    hbBase64 b;
    // Text with non-ASCII letters must come back unchanged after Encode and then Decode, with each
    // output fed back as the next input.
    b.InputValue = QStringLiteral("Grüße, user:pass");
    b.Encode();
    b.InputValue = b.OutputValue();
    b.Decode();
    EXPECT_EQ(b.OutputValue(), QStringLiteral("Grüße, user:pass"));
}
