#pragma once

#include "hbQDSupport/engine/qdCampaignMsg.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <array>
#include <optional>

// One line of the message queue file: the nine fields in double quotes,
// separated by commas, ended by CR LF. A double quote inside a field is
// doubled, so a quote in a campaign name cannot shift the later fields;
// lines without quotes in their values are unchanged by this.
namespace QueueLineFormat {

// The fields in the order they stand on a line.
inline constexpr QString qdCampaignMsg::*Fields[9] = {
    &qdCampaignMsg::Email,         &qdCampaignMsg::MessageFileName, &qdCampaignMsg::Account,
    &qdCampaignMsg::CampaignItemRecID, &qdCampaignMsg::CampaignName, &qdCampaignMsg::CampaignRecID,
    &qdCampaignMsg::HistoryRecID,  &qdCampaignMsg::CampaignType,    &qdCampaignMsg::SendDate};

// The nine fields of one line as UTF-8, in line order.
using LineFields = std::array<QByteArrayView, 9>;

// Appends the line, line end included. Texts are written as UTF-8; writers
// that hold their texts as UTF-8 already give them so, without a round trip.
void appendLine(QByteArray &out, const LineFields &fields);
void appendLine(QByteArray &out, const qdCampaignMsg &msg);

// The line of many messages that differ only in the address and the account
// (one campaign message to many members): the other fields are quoted once,
// so each line costs its two own fields. Writes what appendLine writes.
class LineTemplate
{
public:
    LineTemplate() = default;
    // The fields of the line; the address and the account are given per line.
    explicit LineTemplate(const LineFields &fields);
    void append(QByteArray &out, QByteArrayView email, QByteArrayView account) const;

private:
    QByteArray m_afterEmail;   // closing quote to the account's opening quote
    QByteArray m_afterAccount; // the account's closing quote to the line end
};

} // namespace QueueLineFormat

// Reads queue files line by line: the file is cut at its line ends (LF,
// with a CR before it dropped) and each line is parsed on its own as nine
// quoted fields separated by commas, so a damaged line cannot shift the
// fields of the lines after it. A line that is not nine quoted fields, or is
// longer than MaxLineBytes, is skipped and counted.
class QueueLineReader
{
public:
    static constexpr qsizetype MaxLineBytes = 64 * 1024;

    // Only a regular file opens; the count of skipped lines starts again.
    bool open(const QString &path);
    void close();
    // The next good message, or nothing at the end of the file.
    std::optional<qdCampaignMsg> next();
    // Lines skipped since the last open (kept after close).
    qint32 skippedLines() const { return m_skipped; }
    // How far reading has come in the open file, and the file's size, in bytes.
    qint64 position() const { return m_file.isOpen() ? m_file.pos() : 0; }
    qint64 size() const { return m_file.isOpen() ? m_file.size() : 0; }

    // One line without its line end; nothing when it is not nine quoted
    // fields (blanks may stand around a field; a doubled quote inside one
    // stands for a quote).
    static std::optional<qdCampaignMsg> parseLine(QStringView line);

private:
    enum class Line { End, Whole, TooLong };
    Line readLine(QByteArray &line);

    QFile m_file;
    QByteArray m_buffer;
    qint32 m_skipped = 0;
};
