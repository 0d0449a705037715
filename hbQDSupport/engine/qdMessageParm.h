#pragma once

#include <QString>

// One header line of a message file: its name and its value.
class qdMessageParm
{
public:
    QString Name;
    QString Value;
    QString FullString;

    // Splits FullString at its first colon into Name and Value, blanks around
    // each removed. Without a colon both become empty and the result is false.
    bool Parse();

    // The same split for any line; false (and nothing set) without a colon.
    static bool splitLine(const QString &line, QString &name, QString &value);
    // The text without leading and trailing blanks; tabs and other white
    // space stay, as message-file writers may use them inside values.
    static QString trimBlanks(const QString &text);
};
