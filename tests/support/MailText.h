#pragma once

#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

// The Date and Message-ID lines that stand after the Subject line of every
// message, checked for their form and taken out, so the rest of the layout
// can be compared byte for byte.
inline QString withoutDateAndId(const QString &message)
{
    static const QRegularExpression lines(QStringLiteral(
        "\r\nDate: (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [1-3]?[0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
        "[0-9]{4} [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [+-][0-9]{4}\r\nMessage-ID: <[0-9a-f]{32}@[A-Za-z0-9.-]+>(?=\r\n)"));
    QString rest = message;
    const QRegularExpressionMatch match = lines.match(rest, rest.indexOf(QStringLiteral("\r\nSubject: ")) + 2);
    EXPECT_TRUE(match.hasMatch()) << message.left(400).toStdString();
    if (match.hasMatch())
        rest.remove(match.capturedStart(), match.capturedLength());
    return rest;
}

