#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// Writes bytes to a file in a test's folder and gives its full path.
inline QString writeTestFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Overwrites pages of a database file with zeros, as a failing disk would;
// with the first page (the header) left alone the file still opens.
inline void zeroFilePages(const QString &path, int firstPage, int count, int pageSize = 4096)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_GT(file.size(), qint64(firstPage + count) * pageSize) << path.toStdString();
    file.seek(qint64(firstPage) * pageSize);
    file.write(QByteArray(count * pageSize, '\0'));
}

inline QByteArray testFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
