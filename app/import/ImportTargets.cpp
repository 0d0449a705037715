/*
 * Fills the import target combo box with the master list and each campaign, finds a target by its
 * key, and gives the chosen key.
 */
#include "app/import/ImportTargets.h"

#include "app/shell/TreeNodeKeys.h"
#include "hbQDSupport/records/CampaignList.h"

#include <QComboBox>

namespace ImportTargets {

void fill(QComboBox *targets, const std::shared_ptr<db::Connection> &connection)
{
    targets->clear();
    // The master list is always the first item, ahead of the campaigns read from the connection.
    targets->addItem(QStringLiteral("MasterList"), MasterListKey);
    for (const auto &campaign : CampaignList::read(connection))
        targets->addItem(campaign->CampaignName, campaign->RecID);
    // With no current item the user must pick a target, and chosenKey gives an empty key until
    // then.
    targets->setCurrentIndex(-1);
}

int find(const QComboBox *targets, const QString &key)
{
    // Keys are compared without regard to case; the result is -1 when no key matches.
    for (int i = 0; i < targets->count(); ++i)
        if (targets->itemData(i).toString().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString chosenKey(const QComboBox *targets)
{
    return targets->currentIndex() < 0 ? QString() : targets->currentData().toString();
}

} // namespace ImportTargets
