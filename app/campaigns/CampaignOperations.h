#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class idgen;
namespace db {
class Connection;
}

// The work behind the campaign operations window: one campaign, its
// messages by file name, its members with whether the chosen message
// counts as sent to each, and marking that message as sent or not sent for
// chosen members. A sent-item row for a contact, the campaign and the
// message is what makes the message count as sent; marking adds such rows
// (never a second one) or removes them from every run. Each marking runs in
// one transaction: all members change, or, when anything fails, none.
class CampaignOperations
{
public:
    struct Message {
        QString recID;
        QString fileName;
    };
    // One member row as the window shows it.
    struct Member {
        QString key; // the membership's RecID
        QString email;
        QString website;
        QString effective;
        QString name;
        bool sent = false;
        QString account;
    };
    enum class Refusal { None, NotIncrementalOrSequential, NoFile };
    // Reports done out of total while a marking runs.
    using Progress = std::function<void(int done, int total)>;

    CampaignOperations(std::shared_ptr<db::Connection> connection, std::shared_ptr<idgen> ids);

    // Loads the campaign and its messages ordered by file name. A key no
    // campaign has loads as an empty campaign of type 0 without messages.
    // Throws HbqdError when the database cannot answer.
    void load(const QString &campaignRecID);
    QString campaignRecID() const { return m_campaignRecID; }
    QString campaignName() const { return m_campaignName; }
    qint32 campaignType() const { return m_campaignType; }
    const std::vector<Message> &messages() const { return m_messages; }

    // The campaign's members in e-mail order, with the status of this
    // message (sent in any run). Throws HbqdError.
    std::vector<Member> members(const QString &itemRecID) const;

    // Why an operation may not run on this campaign: only sequential-offset
    // and incremental campaigns record sent messages, and a campaign needs a
    // message to mark.
    Refusal refusal() const;

    // Marks the message as sent for each account that has no sent row for
    // it yet, under the campaign's latest run by run date; a campaign never
    // run gets a run dated today first, even when no account is given.
    // Throws HbqdError; nothing is written then.
    void setAsSent(const QString &itemRecID, const QStringList &accounts, const QDate &today,
                   const Progress &progress = {});
    // Removes the accounts' sent rows of the message from every run, and
    // nothing else. Throws HbqdError; nothing is deleted then.
    void setAsNotSent(const QString &itemRecID, const QStringList &accounts, const Progress &progress = {});

    // The row texts, on their own for the edge cases.
    static QString websiteOf(const QString &email);
    static QString nameOf(const QString &company, const QString &last, const QString &first);

private:
    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_ids;
    QString m_campaignRecID;
    QString m_campaignName;
    qint32 m_campaignType = 0;
    std::vector<Message> m_messages;
};
