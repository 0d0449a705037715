#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/core/Settings.h"
#include "single/frmDialog.h"
#include "single/frmSingle1.h"
#include "tests/support/DialogScript.h"
#include "tests/support/SendingData.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

// The single-send program's window on a real database file (the program's
// shared connection), its settings cleared, its log beside the database.
class SingleFixture : public SendingData
{
protected:
    void SetUp() override
    {
        SendingData::SetUp();
        ApplicationContext::DbConnection()->Open(db.connectionString());
        useConnection(ApplicationContext::DbConnection(), ApplicationContext::RecordIdGenerator());
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
        for (const auto *setting : {&Settings::LastFileSent, &Settings::LastAccountSent, &Settings::SingleSendLog,
                                    &Settings::SingleSendStart})
            setting->setValue(QString());
        Settings::Data.setValue(files.filePath(QStringLiteral("contacts.db")));
    }
    void TearDown() override
    {
        window.reset();
        Settings::Data.setValue(QString());
        Settings::SingleSendLog.setValue(QString());
        ApplicationContext::DbConnection()->Close();
        SendingData::TearDown();
    }

    // The window as the program's start loads it.
    frmSingle1 &open()
    {
        window = std::make_unique<frmSingle1>();
        window->setConnection(connection());
        window->setIDGenerator(ids());
        window->LoadData();
        window->LoadMailAccounts();
        window->show();
        return *window;
    }
    void next() { QTest::mouseClick(window->CommandForward, Qt::LeftButton); }
    void finish() { QTest::mouseClick(window->CommandFinish, Qt::LeftButton); }
    // The address and file typed on page 0, then on to the campaign page.
    void toCampaignPage(const QString &email, const QString &file)
    {
        window->txtEmail->setText(email);
        window->txtFileName->setText(file);
        next();
        next();
    }
    // Ticks the campaign of that name on the check list.
    void tick(const QString &name, bool on = true)
    {
        const auto found = window->ListView1->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.first()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    QStringList checkList() const
    {
        QStringList out;
        for (int i = 0; i < window->ListView1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window->ListView1->topLevelItem(i);
            out << item->text(0) + (item->checkState(0) == Qt::Checked ? " [x]" : " [ ]");
        }
        return out;
    }

    // Answers the program's own dialog: its message is recorded, then the
    // button pressed (Yes or OK; No when `yes` is false).
    static std::function<void(QDialog *)> answer(QStringList &said, bool yes = true)
    {
        return [&said, yes](QDialog *d) {
            auto *dialog = qobject_cast<frmDialog *>(d);
            ASSERT_TRUE(dialog);
            said << dialog->lblMsg->text();
            QTest::mouseClick(yes ? dialog->cmdYes : dialog->cmdNo, Qt::LeftButton);
        };
    }

    QString logText() const
    {
        QFile log(files.filePath(QStringLiteral("singlesend.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    static QString today() { return QDate::currentDate().toString(Qt::ISODate); }

    std::unique_ptr<frmSingle1> window;
};
