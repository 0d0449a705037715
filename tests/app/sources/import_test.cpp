#include "app/import/ImportRows.h"
#include "app/import/ImportSources.h"
#include "app/import/frmImportPreview.h"
#include "app/sources/SourcesCommands.h"
#include "app/sources/frmqdImportOutlook.h"
#include "tests/app/sources/MailFixture.h"
#include "tests/support/DialogScript.h"

#include <QPushButton>
#include <QTreeWidget>

using TestMailStore::Layout;
using TestMailStore::Message;

namespace {

class FolderImport : public MailFixture
{
protected:
    std::unique_ptr<frmqdImportOutlook> loaded()
    {
        auto window = std::make_unique<frmqdImportOutlook>();
        window->setConnection(connection());
        window->setIDGenerator(ids);
        window->CampaignRecID = QStringLiteral("A12345");
        EXPECT_TRUE(window->LoadData());
        return window;
    }
    // The tree as "name{children}" texts, with "+" after an expanded node.
    static QString tree(const QTreeWidgetItem *node)
    {
        QStringList children;
        for (int i = 0; i < node->childCount(); ++i)
            children << tree(node->child(i));
        QString text = node->text(0) + (node->isExpanded() ? QStringLiteral("+") : QString());
        if (!children.isEmpty())
            text += u'{' + children.join(u',') + u'}';
        return text;
    }
    static QStringList topLevel(const QTreeWidget *view)
    {
        QStringList out;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            out << tree(view->topLevelItem(i));
        out.sort();
        return out;
    }
    static void choose(QTreeWidget *view, const QString &name)
    {
        const QList<QTreeWidgetItem *> found = view->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        view->setCurrentItem(found.first());
    }
    // Runs Continue and gives the preview's rows, address and values
    // joined by "|", as the preview holds them.
    QStringList importRows(frmqdImportOutlook &window)
    {
        QStringList rows;
        DialogScript script;
        script.yes().window([&rows](QDialog *dialog) {
            auto *preview = qobject_cast<frmImportPreview *>(dialog);
            ASSERT_TRUE(preview);
            for (int r = 0; r < preview->rows().size(); ++r) {
                QStringList cells;
                for (int c = 0; c <= ImportRecord::FieldCount; ++c)
                    if (c != 1) // the effective date
                        cells << preview->rows().text(r, c);
                rows << cells.join(u'|');
            }
            dialog->close();
        });
        window.CommandSave->click();
        return rows;
    }
};

class FolderImportLayouts : public FolderImport, public ::testing::WithParamInterface<Layout>
{
};

} // namespace

TEST_P(FolderImportLayouts, OffersMailAndContactFoldersButSentOutboxAndDrafts)
{
    TestMailStore::Writer writer(storeRoot(), GetParam());
    TestMailStore::writeStandardFolders(writer);
    const auto window = loaded();
    EXPECT_EQ(topLevel(window->TreeView1), (QStringList{"Contacts+", "Inbox+{Clients}", "Trash+{X}"}))
        << TestMailStore::layoutName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FolderImportLayouts,
                         ::testing::Values(Layout::MaildirPlusPlus, Layout::NestedMaildir, Layout::Mbox));

TEST_F(FolderImport, AMailFolderGivesEachSenderOnce)
{
    TestMailStore::Writer writer(storeRoot(), Layout::Mbox);
    TestMailStore::writeStandardFolders(writer);
    for (const char *from : {"b@x.com", "Ann <A@x.com>", "a@x.com", "Undisclosed recipients:;"}) {
        Message m;
        m.from = QLatin1String(from);
        writer.add("Inbox/Clients", m);
    }
    const auto window = loaded();
    choose(window->TreeView1, QStringLiteral("Clients"));
    const QString blank = QString(u'|').repeated(ImportRecord::FieldCount - 1);
    // The preview keeps addresses in lower case.
    EXPECT_EQ(importRows(*window), (QStringList{"a@x.com" + blank, "b@x.com" + blank}));

    choose(window->TreeView1, QStringLiteral("X"));
    EXPECT_TRUE(importRows(*window).isEmpty()) << "an empty folder gives an empty preview";
}

TEST_F(FolderImport, AContactFolderGivesEveryContactWithItsValues)
{
    TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
    TestMailStore::writeStandardFolders(
        writer, "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;Q;;\nORG:Widget\nTITLE:Buyer\nEMAIL:Ann@X.com\n"
                "ADR;TYPE=work:Box 1;;5 Main St;Dover;DE;19901;USA\nTEL;TYPE=work:111\nTEL;TYPE=work:112\n"
                "TEL;TYPE=cell:113\nTEL;TYPE=work,fax:114\nEND:VCARD\n"
                "BEGIN:VCARD\nVERSION:3.0\nN:Ray;Bob;;;\nEMAIL:ann@x.com\nEND:VCARD\n");
    const auto window = loaded();
    choose(window->TreeView1, QStringLiteral("Contacts"));
    const QStringList rows = importRows(*window);
    ASSERT_EQ(rows.size(), 2) << "the same address on two contacts gives two rows";
    EXPECT_EQ(rows[0], "ann@x.com|Lee|Ann|Q|Widget|5 Main St|Box 1|Dover|DE|USA|19901|111|112|113|114|Buyer");
    EXPECT_EQ(rows[1], "ann@x.com|Ray|Bob|||||||||||||");
}

TEST_F(FolderImport, ContinueNeedsAFolderAndAYes)
{
    TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
    TestMailStore::writeStandardFolders(writer);
    const auto window = loaded();
    window->TreeView1->setCurrentItem(nullptr);
    DialogScript script;
    script.ok();
    window->CommandSave->click();
    choose(window->TreeView1, QStringLiteral("Inbox"));
    script.no();
    window->CommandSave->click();
    EXPECT_EQ(script.prompts(), (QStringList{"Cannot Import.  No Folder Has Been Selected.", "Confirm Importing Items?"}));
}

TEST_F(FolderImport, TheChoosersSourceOpensTheWindowOrSaysTheStoreDidNotOpen)
{
    registerMailFolderImport();
    const ImportSources::Source *source = ImportSources::find(ImportSources::MailStore);
    ASSERT_TRUE(source && source->openWindow);
    ImportSources::Request request;
    request.data = {connection(), ids};
    request.campaignRecID = QStringLiteral("A12345");

    TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
    writer.folder("Inbox");
    {
        DialogScript script;
        script.window([](QDialog *dialog) {
            auto *window = qobject_cast<frmqdImportOutlook *>(dialog);
            ASSERT_TRUE(window);
            EXPECT_EQ(window->CampaignRecID, "A12345");
            EXPECT_EQ(window->TreeView1->topLevelItemCount(), 1);
            dialog->close();
        });
        source->openWindow(request);
    }
    Settings::MailStorePath.setValue(folder.filePath("nowhere"));
    DialogScript script;
    script.cancel().ok();
    source->openWindow(request);
    EXPECT_EQ(script.prompts(), QStringList{"Error Opening Mail Store.  Choose The Folder Of Your Mail Program's Messages."});
    ImportSources::registerSource(ImportSources::MailStore, {});
}
