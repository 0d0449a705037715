#include "app/sources/frmqdImportOutlook.h"

#include "app/import/frmImportPreview.h"
#include "app/sources/MailFolderListing.h"
#include "app/sources/MailFolderRecords.h"
#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"

#include <QHash>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int FolderRole = Qt::UserRole;

ImportRecord recordOf(const QStringList &values)
{
    ImportRecord record;
    for (int i = 0; i < ImportRecord::FieldCount && i < values.size(); ++i)
        record.values[size_t(i)] = values.at(i);
    return record;
}

} // namespace

frmqdImportOutlook::frmqdImportOutlook(QWidget *parent)
    : MailFolderDialog(QStringLiteral("frmqdImportOutlook"), parent)
{
    setWindowTitle(QStringLiteral("Import Mail Folders"));
    setHeaderTexts(QStringLiteral("Import Mail Folder Items"),
                   QStringLiteral("This feature imports your email addresses and contact info from your mail "
                                  "program's folders.  ")
                       + QStringLiteral("Select the folders from which you wish to import and then click Continue. ")
                       + QStringLiteral("Note that duplicate email addresses will be removed."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    body()->addWidget(TreeView1, 1);
    addRunControls(&frmqdImportOutlook::importSelectedFolder);
}

frmqdImportOutlook::~frmqdImportOutlook() = default;

bool frmqdImportOutlook::LoadData()
{
    TreeView1->clear();
    if (!openStore())
        return false;
    const QStringList excluded = MailFolderListing::defaultFolderIds(
        *m_store, {MailStore::DefaultFolder::SentItems, MailStore::DefaultFolder::Outbox, MailStore::DefaultFolder::Drafts});
    const QIcon picture = AppPictures::listPicture(QStringLiteral("folder"));
    QHash<MailStore::MailFolder *, QTreeWidgetItem *> nodes;
    MailFolderListing::walk(*m_store, {MailStore::FolderKind::Mail, MailStore::FolderKind::Contact}, excluded,
                            [&](MailStore::MailFolder *folder, MailStore::MailFolder *parent) {
                                auto *node = parent ? new QTreeWidgetItem(nodes.value(parent))
                                                    : new QTreeWidgetItem(TreeView1);
                                node->setText(0, folder->Name());
                                node->setIcon(0, picture);
                                node->setData(0, FolderRole, folder->EntryID());
                                node->setExpanded(!parent);
                                nodes.insert(folder, node);
                            });
    return true;
}

void frmqdImportOutlook::importSelectedFolder()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    MailStore::MailFolder *folder =
        node && m_store ? m_store->GetFolderFromID(node->data(0, FolderRole).toString()) : nullptr;
    if (!folder) {
        ShowErrorMessage(QStringLiteral("Cannot Import.  No Folder Has Been Selected."));
        return;
    }
    if (!AskYesNo(QStringLiteral("Confirm Importing Items?")))
        return;
    ShowWaitPointer();
    folder->refresh(); // what came in since the window opened
    const auto progress = [this](int done, int total) { showRunProgress(done, total); };
    runImportPreview(*this, CurrentNode, CampaignRecID, 0, [&](frmImportPreview &p) {
        if (folder->DefaultItemType() == MailStore::FolderKind::Contact) {
            const int count = folder->count();
            for (int i = 0; i < count; ++i) {
                progress(i + 1, count);
                if (const std::optional<MailStore::ContactItem> contact = folder->contact(i))
                    p.AddLine(recordOf(MailFolderRecords::contactValues(*contact)));
            }
        } else {
            for (const QString &address : MailFolderRecords::senderAddresses(*folder, progress))
                p.AddLine(recordOf({address}));
        }
        ProgressBar1->hide();
        ShowNormalPointer();
        return true;
    });
    ShowNormalPointer();
}
