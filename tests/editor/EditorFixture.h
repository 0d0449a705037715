#pragma once

#include "common/ApplicationContext.h"
#include "hbQDSupport/core/Settings.h"
#include "common/ui/CommandTable.h"
#include "editor/EditorStartup.h"
#include "editor/TextLines.h"
#include "editor/frmDocument.h"
#include "editor/frmMDI.h"
#include "hbQDSupport/records/RecordSchema.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"
#include "tests/support/DialogScript.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// The editor as its start leaves it, on the application's connection to a
// fresh database, with no recent files and no saved window state, and a
// folder for the test's message files.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationContext::DbConnection()->Open(db.connectionString());
        RecordSchema::ensure(*connection());
        ApplicationContext::AppTitle = QStringLiteral("Harborlyn Tessaline v1.0");
        ApplicationContext::HeaderImagesPath.clear();
        WriteRegistryString(Settings::EditorWindowState.name(), HarborlynSettingsKey, QString());
        for (const auto &setting : Settings::EditorMRU)
            setting.setValue(QString());
    }
    void TearDown() override
    {
        frame.reset();
        ApplicationContext::DbConnection()->Close();
    }

    static std::shared_ptr<db::Connection> connection() { return ApplicationContext::DbConnection(); }

    // A frame with its commands, as the program's start makes it.
    frmMDI &newFrame()
    {
        frame = std::make_unique<frmMDI>();
        frame->setConnection(connection());
        frame->setIDGenerator(ApplicationContext::RecordIdGenerator());
        connectEditorCommands(*frame);
        return *frame;
    }
    // Runs a menu command or toolbar button by its name.
    void run(const QString &name) { frame->commands().action(name)->trigger(); }

    QString filePath(const QString &name) const { return QDir(files.path()).filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        return writeTestFile(QDir(files.path()), name, bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }
    static void addAccount(const QString &email)
    {
        qdsmtpaccounts account;
        account.setConnection(connection());
        account.IDGenerator = ApplicationContext::RecordIdGenerator();
        account.Email = email;
        ASSERT_TRUE(account.SaveData()) << account.ErrorMessage.toStdString();
    }
    static QStringList mruSettings()
    {
        QStringList rows;
        for (const auto &setting : Settings::EditorMRU)
            rows << setting.text();
        return rows;
    }

    TempDatabase db;
    QTemporaryDir files;
    std::unique_ptr<frmMDI> frame;
};
