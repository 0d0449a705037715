#include "app/sources/ArchiveList.h"

#include "common/ui/AppPictures.h"
#include "common/ui/ReportList.h"

#include <QLocale>

namespace ArchiveList {

namespace {

constexpr int EntryRole = Qt::UserRole + 2;
constexpr int DateColumn = 2;
constexpr int TypeColumn = 4;

} // namespace

ReportList *create(QWidget *parent, bool withRecIdColumn)
{
    auto *list = withRecIdColumn
                     ? new ReportList(QStringLiteral("ListView1"),
                                      {{"Received From / Sent To", 3240},
                                       {"Subject", 3600},
                                       {"Effective Date", 2880},
                                       {"Action", 1080},
                                       {"mType", 0},
                                       {"RecID", 0}},
                                      parent)
                     : new ReportList(QStringLiteral("ListView1"),
                                      {{"Received From / Sent To", 3240},
                                       {"Subject", 3600},
                                       {"Effective Date", 2880},
                                       {"Action", 1080},
                                       {"mType", 0}},
                                      parent);
    return list;
}

QString dateText(const QDateTime &date)
{
    return date.isValid() ? QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd hh:mm:ss AP")) : QString();
}

QTreeWidgetItem *addRow(ReportList *list, const QString &recId, const QString &entryId, bool sent,
                        const MailStore::MailHeaders *item)
{
    QStringList texts{item ? (sent ? item->firstRecipientText() : item->SenderName) : QString(),
                      item ? item->Subject : QString(), item ? dateText(item->ReceivedTime) : QString(),
                      sent ? QStringLiteral("Sent") : QStringLiteral("Rcvd"),
                      sent ? QStringLiteral("1") : QStringLiteral("0")};
    if (list->columnCount() > TypeColumn + 1)
        texts << recId;
    QTreeWidgetItem *row = list->addRow(texts, recId, AppPictures::listPicture(QStringLiteral("qdmessage")));
    row->setData(0, EntryRole, entryId);
    if (item)
        row->setData(DateColumn, ReportList::SortRole, item->ReceivedTime);
    return row;
}

QString entryIdOf(const QTreeWidgetItem *row)
{
    return row ? row->data(0, EntryRole).toString() : QString();
}

bool isSent(const QTreeWidgetItem *row)
{
    return row && row->text(TypeColumn) != u"0";
}

} // namespace ArchiveList
