#include "app/lists/frmAdvancedListOps.h"

#include "app/lists/ListAlgebra.h"
#include "app/shell/TreeNodeKeys.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/records/CampaignList.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct Operation {
    const char *entry;
    const char *description;
};

// By code - 1.
const Operation Operations[] = {
    {"AND (Logical Product)",
     "This operation will merge a client if and only if the client exists in both List 1 and List 2."},
    {"OR (Logical Sum - Add)", "This operation will merge a client if the client exists in either List 1 or List 2"},
    {"XOR (Exclusive Or)",
     "This operation will merge a client if the client exists in either List 1 or List 2 but not both."},
    {"NAND (Not AND)", "This operation will merge a client if the client exists in List 1 but not in List 2."},
    {"APPEND", "This operation ADD the clients in List 1 with the clients in the Target List. List 2 Is Not Used."},
    {"SUBTRACT", "This operation will REMOVE from the Target List the clients that exist in List 1.  List 2 Is Not Used."},
    {"COPY (REPLACE)", "This operation copies those clients in List 1 to the Target List.  List 2 Is Not Used. \r\n\r\n"
                       "NOTE THAT THIS OPERATION DELETES THE CURRENT CONTENTS OF THE TARGET LIST BEFORE COPYING."},
};
constexpr int OperationCount = int(std::size(Operations));

QComboBox *choice(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

} // namespace

frmAdvancedListOps::frmAdvancedListOps(QWidget *parent)
    : ListToolDialog(QStringLiteral("frmAdvancedListOps"), QStringLiteral("&Process"), QStringLiteral("lblListName"),
                     parent)
{
    setWindowTitle(QStringLiteral("Advanced List Operations"));
    setHeaderTexts(QStringLiteral("Advanced List Processing Utility."),
                   QStringLiteral("This Utility allows you to perform advanced list operations on the specified lists."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblDescription"));
    cmbListName1 = choice(QStringLiteral("cmbListName1"), this);
    cmbListName2 = choice(QStringLiteral("cmbListName2"), this);
    cmbOperation = choice(QStringLiteral("cmbOperation"), this);
    addChoiceRow(QStringLiteral("lblListName1"), QStringLiteral("List 1:"), cmbListName1);
    addChoiceRow(QStringLiteral("lblListName2"), QStringLiteral("List 2:"), cmbListName2);
    addChoiceRow(QStringLiteral("lblOperation"), QStringLiteral("Operation:"), cmbOperation);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumHeight(lblMsg->fontMetrics().lineSpacing() * 5);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body()->addWidget(lblMsg);
    connect(cmbOperation, &QComboBox::activated, this, &frmAdvancedListOps::showOperation);
    connect(CommandSave, &QPushButton::clicked, this, &frmAdvancedListOps::process);
    resize(520, 0);
    finishToolLoad();
}

QString frmAdvancedListOps::operationDescription(int code)
{
    return code >= 1 && code <= OperationCount ? QLatin1String(Operations[code - 1].description) : QString();
}

void frmAdvancedListOps::LoadData()
{
    showTarget();
    m_listKeys = {QString(), MasterListKey};
    QStringList names{QString(), QStringLiteral("Master List")};
    try {
        for (const std::shared_ptr<qdmrktcmp> &campaign : CampaignList::read(m_connection)) {
            if (campaign->RecID.compare(CurrentNode.Key, Qt::CaseInsensitive) == 0)
                continue;
            m_listKeys << campaign->RecID;
            names << campaign->CampaignName;
        }
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Loading Campaigns.  ") + e.message());
    }
    for (QComboBox *list : {cmbListName1, cmbListName2}) {
        list->clear();
        list->addItems(names);
        list->setCurrentIndex(-1); // neither list is preselected
    }
    cmbOperation->clear();
    for (int code = 1; code <= OperationCount; ++code)
        cmbOperation->addItem(QLatin1String(Operations[code - 1].entry), code);
    cmbOperation->setCurrentIndex(0);
    lblMsg->setText(operationDescription(1));
}

void frmAdvancedListOps::showOperation(int index)
{
    const int code = cmbOperation->itemData(index).toInt();
    lblMsg->setText(cmbOperation->itemText(index).toUpper() + QStringLiteral(": ") + operationDescription(code));
}

QString frmAdvancedListOps::listKey(const QComboBox *list) const
{
    const int position = list->currentIndex();
    return position >= 1 && position < m_listKeys.size() ? m_listKeys[position] : QString();
}

void frmAdvancedListOps::process()
{
    const QString target = CurrentNode.Key;
    const int code = cmbOperation->currentData().toInt();
    if (target.compare(MasterListKey, Qt::CaseInsensitive) == 0) {
        ShowErrorMessage(QStringLiteral("Cannot Perform Operations On Master List."));
        return;
    }
    const bool twoLists = operationUsesTwoLists(code);
    if (twoLists && (cmbListName1->currentIndex() < 1 || cmbListName2->currentIndex() < 1)) {
        ShowErrorMessage(QStringLiteral("Cannot Continue.  This Operation Requires Both List 1 and List 2 Be Specified."));
        return;
    }
    if (!twoLists && cmbListName1->currentIndex() < 1) {
        ShowErrorMessage(QStringLiteral("Cannot Continue.  This Operation Requires That List 1 Be Specified."));
        return;
    }
    const QString question = code == OperationCopy
                                 ? QStringLiteral("Warning!  The Target List Will Be Deleted And Replaced With The "
                                                  "Contents Of List 1.  Do You Wish To Continue?")
                                 : QStringLiteral("Confirm Performing Operation?");
    if (!AskYesNo(question))
        return;
    const QString list1 = listKey(cmbListName1);
    const QString list2 = twoLists ? listKey(cmbListName2) : QString();
    runTool(
        [&](const ListProgress &progress) {
            return runListOperation(m_connection, m_idGenerator, target, code, list1, list2, progress);
        },
        QStringLiteral("Advanced List Processing Complete.  "), true);
}
