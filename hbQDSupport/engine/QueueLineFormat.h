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

// Reads queue files field by field. A line end separates fields like a
// comma, so the next nine fields make a message wherever they stand; a
// quoted field may hold commas, line breaks and doubled quotes.
class QueueLineReader
{
public:
    bool open(const QString &path);
    void close();
    // The next message, or nothing when the file ends before its ninth field.
    std::optional<qdCampaignMsg> next();

private:
    bool readField(QString &field);
    bool loadLine();
    bool atLineEnd() const { return m_pos >= m_line.size(); }

    QFile m_file;
    QString m_line;       // the current line without its line end
    QString m_lineEnd;    // "\r\n", "\n" or empty at the end of the file
    qsizetype m_pos = 0;
    bool m_haveLine = false;
};
