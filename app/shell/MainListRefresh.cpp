#include "app/shell/MainListRefresh.h"

#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"

void reloadList(frmQDMain &window, const QString &key)
{
    if (key.compare(RootNodeKey, Qt::CaseInsensitive) == 0)
        return;
    if (key.compare(MasterListKey, Qt::CaseInsensitive) == 0)
        window.LoadMasterList();
    else
        window.LoadList(key);
}

void reloadSelectedList(frmQDMain &window)
{
    // No node at all (a tree being rebuilt) is treated as the root.
    const QString key = window.selectedKey();
    reloadList(window, key.isEmpty() ? RootNodeKey : key);
}

void reloadSelectedList()
{
    if (frmQDMain *window = hbQDModule::MainWindow())
        reloadSelectedList(*window);
}
