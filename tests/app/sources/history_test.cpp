#include "app/sources/MessageBodyView.h"
#include "app/sources/frmPreviewOutlookMessages.h"
#include "app/sources/mailstore/MailStore.h"
#include "common/ui/ReportList.h"
#include "tests/app/sources/MailFixture.h"
#include "tests/support/DialogScript.h"

#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

using TestMailStore::Layout;
using TestMailStore::Message;

namespace {

class History : public MailFixture
{
protected:
    std::unique_ptr<frmPreviewOutlookMessages> opened(const QString &account)
    {
        auto window = std::make_unique<frmPreviewOutlookMessages>();
        EXPECT_TRUE(window->StartOutlook());
        window->setConnection(connection());
        window->Account = account;
        window->LoadData();
        return window;
    }
    // The ids of the store's messages, in the order they were written.
    QStringList ids(const QString &folderName)
    {
        const std::unique_ptr<MailStore::Store> store = MailStore::Store::open(storeRoot());
        for (const auto &f : store->Folders())
            if (f->Name() == folderName) {
                QStringList out;
                for (int i = 0; i < f->count(); ++i)
                    out << f->headers(i)->EntryID;
                return out;
            }
        return {};
    }
    static QStringList column(const ReportList *list, int c)
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(c);
        return texts;
    }
};

QDateTime at(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
}

} // namespace

TEST_F(History, TitlesTheContactByCompanyNamesOrAddress)
{
    TestMailStore::Writer(storeRoot(), Layout::NestedMaildir).folder("Inbox");
    const struct {
        const char *company, *first, *middle, *last, *email, *title;
    } cases[] = {
        {"Widget", "Ann", "", "Lee", "ann@x.com", "Contact: Widget"},
        {" ", "Ann", "", "Lee", "ann@x.com", "Contact: Ann Lee"},
        {"", "Ann", "Q", "Lee", "ann@x.com", "Contact: Ann Q Lee"},
        {"", "", "", "", "ann@x.com", "Contact: ann@x.com"},
    };
    for (const auto &c : cases) {
        const QString account = addContact(QLatin1String(c.email) + QString::number(qHash(QLatin1String(c.title))),
                                           c.company, c.first, c.middle, c.last);
        if (QLatin1String(c.first).isEmpty())
            connection()->Execute(QStringLiteral("UPDATE qdclients SET Email = ? WHERE Account = ?"),
                                  {QLatin1String(c.email), account});
        EXPECT_EQ(opened(account)->picTitle->text(), QLatin1String(c.title)) << c.title;
    }
    EXPECT_EQ(opened(QString())->picTitle->text(), "Contact: ") << "no contact row";
}

TEST_F(History, ListsTheContactsArchivedMailInDateOrderAndPreviewsIt)
{
    TestMailStore::Writer writer(storeRoot(), Layout::Mbox);
    Message received;
    received.from = "Ann Lee <ann@x.com>";
    received.to = "me@x.com";
    received.subject = "Order";
    received.date = "Sun, 10 Mar 2024 09:00:00 +0000";
    received.messageId = "r@x.com";
    received.body = "Line one\nLine two\n";
    writer.add("Inbox", received);
    Message html = received;
    html.subject = "News";
    html.messageId = "h@x.com";
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    const QString local = folder.filePath("secret.png");
    TestMailStore::Writer::write(local, "not a picture");
    html.extraHeaders = "Content-Type: text/html; charset=utf-8\n";
    html.body = QStringLiteral("<p>Hi</p><img src=\"http://127.0.0.1:%1/pixel.png\" onerror=\"document.title='ran'\">"
                               "<script>document.write('ran')</script><img src=\"%2\">")
                    .arg(peer.serverPort())
                    .arg(QUrl::fromLocalFile(local).toString())
                    .toUtf8();
    writer.add("Inbox", html);
    Message sent = received;
    sent.from = "me@x.com";
    sent.to = "Bob Ray <bob@x.com>, Ann Lee <ann@x.com>";
    sent.subject = "Quote";
    sent.date = "Tue, 5 Mar 2024 09:00:00 +0000";
    sent.messageId = "s@x.com";
    writer.add("Sent", sent);

    const QString ann = addContact(QStringLiteral("ann@x.com"), QStringLiteral("Widget"));
    const QStringList inbox = ids("Inbox");
    addRow(ann, inbox[1], 0, at("2024-03-12T09:00:00"));
    addRow(ann, inbox[0], 0, at("2024-03-10T09:00:00"));
    addRow(ann, ids("Sent")[0], 1, at("2024-03-05T09:00:00"));
    addRow(ann, QStringLiteral("mbox:Inbox:gone@x.com"), 0, at("2024-03-11T09:00:00"));
    addRow(addContact(QStringLiteral("bob@x.com")), ids("Sent")[0], 1, at("2024-03-05T09:00:00"));

    const auto window = opened(ann);
    EXPECT_EQ(column(window->ListView1, 1), (QStringList{"Quote", "Order", "News"})) << "the gone item is left out";
    EXPECT_EQ(column(window->ListView1, 0), (QStringList{"Bob Ray", "Ann Lee", "Ann Lee"}));
    EXPECT_EQ(column(window->ListView1, 3), (QStringList{"Sent", "Rcvd", "Rcvd"}));
    EXPECT_EQ(column(window->ListView1, 2)[1],
              QLocale::c().toString(QDateTime::fromString("2024-03-10T09:00:00Z", Qt::ISODate).toLocalTime(),
                                    "yyyy-MM-dd hh:mm:ss AP"));

    // The first row is previewed: a sent item names its first recipient.
    EXPECT_EQ(window->lblFromCaption->text(), "To:");
    EXPECT_EQ(window->lblFrom->text(), "Bob Ray");
    EXPECT_EQ(window->lblSubject->text(), "Quote");
    EXPECT_EQ(window->previewPane->currentWidget(), window->rt1);

    window->ListView1->setCurrentItem(window->ListView1->topLevelItem(1));
    EXPECT_EQ(window->lblFromCaption->text(), "From:");
    EXPECT_EQ(window->lblFrom->text(), "Ann Lee");
    EXPECT_EQ(window->rt1->toPlainText(), "Line one\nLine two\n");

    window->ListView1->setCurrentItem(window->ListView1->topLevelItem(2));
    EXPECT_EQ(window->previewPane->currentWidget(), window->WebBrowser1);
    window->show();
    QTest::qWait(300);
    EXPECT_FALSE(peer.hasPendingConnections()) << "the remote picture was asked for";
    EXPECT_TRUE(window->WebBrowser1->toPlainText().contains("Hi"));
    EXPECT_FALSE(window->WebBrowser1->toPlainText().contains("ran"));
    EXPECT_FALSE(window->WebBrowser1->loadResource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isValid());

    // Sorting by the date column goes by the date, not its AM/PM text.
    window->ListView1->header()->sectionClicked(2);
    EXPECT_EQ(column(window->ListView1, 1), (QStringList{"Quote", "Order", "News"}));
}

TEST_F(History, ViewInMailProgramOpensAPrivateCopyOfTheMessage)
{
    TestMailStore::Writer writer(storeRoot(), Layout::NestedMaildir);
    Message m;
    m.from = "ann@x.com";
    m.subject = "Copy me";
    m.date = "Sun, 10 Mar 2024 09:00:00 +0000";
    const QString file = writer.add("Inbox", m);
    const QString ann = addContact(QStringLiteral("ann@x.com"));
    addRow(ann, ids("Inbox")[0], 0, at("2024-03-10T09:00:00"));

    DialogScript script;
    QString copy;
    {
        const auto window = opened(ann);
        window->CommandSave->click();
        ASSERT_EQ(script.openedUrls().size(), 1);
        copy = QUrl(script.openedUrls()[0]).toLocalFile();
        EXPECT_TRUE(copy.endsWith(".eml"));
        QFile opened(copy);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        QFile original(file);
        original.open(QIODevice::ReadOnly);
        EXPECT_EQ(opened.readAll(), original.readAll());
        EXPECT_EQ(opened.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        window->ListView1->clearSelection();
        window->ListView1->setCurrentItem(nullptr);
        script.ok();
        window->CommandSave->click();
        EXPECT_EQ(script.prompts().last(), "Invalid Selection");
    }
    EXPECT_FALSE(QFile::exists(copy)) << "the copy goes with the window";
}
