#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
class qdmrktcmp;

// Writes the printable reports: one HTML document in one file, which the
// caller then hands to the desktop's browser. Code 1, 2 and 3 list the
// contacts handed in with AddAccount (the current list, its selected members,
// the search results); 16 summarises every campaign. It only writes the file:
// it shows and asks nothing. Contact fields and list names are HTML-escaped;
// the document is UTF-8 and says so in its head.
class qdreport
{
public:
    qdreport();

    std::shared_ptr<db::Connection> Connection;
    // The name of the list the listing comes from (codes 1 and 2).
    QString ListName;
    qint16 Code = 0;
    // The report file's full path.
    QString FileName;
    // The style sheet the head links; none when blank.
    QString StyleSheet = QStringLiteral("./qdstyle.css");
    // Why the last Run failed.
    QString ErrorMessage;

    void AddAccount(const QString &account) { m_accounts << account; }
    // Writes the report of Code to FileName. False, with ErrorMessage, when
    // the file could not be written or the database could not answer: what
    // stands at FileName then is no report of this run and must not be shown.
    // Any Code but 1, 2, 3 and 16 writes nothing (and fails).
    bool Run();

    QString GetFileHeader() const;
    QString GetFileFooter() const;

    // "~tmpreport.htm" in the program's data folder, with the style sheet
    // "qdstyle.css" placed beside it when it is not there yet.
    static QString defaultFileName();

private:
    void setKind(const QString &title, const QString &subtitle);
    bool openReportFile();
    void write(const QString &text);
    void writeLine(const QString &line) { write(line + QStringLiteral("\r\n")); }
    void writeTitleBlock();
    void writeCampaignSummary();
    void writeCampaignRow(const qdmrktcmp &campaign, int members);
    void writeMemberListing();

    QStringList m_accounts;
    QString m_title;
    QString m_subtitle;
    QString m_titleStyle;
    QString m_subtitleStyle;
    QString m_reportStyle;
    QFile m_file;
};
