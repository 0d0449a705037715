#include "app/lists/ListTargetCheck.h"

#include "app/shell/TreeNodeKeys.h"
#include "common/GeneralModule.h"

bool isListToolTarget(const QString &nodeKey)
{
    return !nodeKey.isEmpty() && nodeKey.compare(RootNodeKey, Qt::CaseInsensitive) != 0
           && nodeKey.compare(MasterListKey, Qt::CaseInsensitive) != 0;
}

bool checkListToolTarget(const QString &nodeKey)
{
    if (isListToolTarget(nodeKey))
        return true;
    ShowErrorMessage(QStringLiteral(
        "Cannot Perform Action.  This Action Is Not Available To The Currently Selected Campaign (List)."));
    return false;
}
