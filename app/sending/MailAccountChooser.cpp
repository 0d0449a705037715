#include "app/sending/MailAccountChooser.h"

#include "common/GeneralModule.h"
#include "common/sql/SQLStatement.h"
#include "hbQDSupport/db/Recordset.h"
#include "hbQDSupport/records/qdsmtpaccounts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

MailAccountChooser::MailAccountChooser(QWidget *parent) : QWidget(parent)
{
    cmbMailAccount = new QComboBox(this);
    cmbMailAccount->setObjectName(QStringLiteral("cmbMailAccount"));
    cmbMailAccount->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbMailAccount->setMinimumContentsLength(30);
    CommandInspectMailAccount = new QPushButton(QStringLiteral("?"), this);
    CommandInspectMailAccount->setObjectName(QStringLiteral("CommandInspectMailAccount"));
    CommandInspectMailAccount->setAutoDefault(false);
    CommandInspectMailAccount->setFixedWidth(CommandInspectMailAccount->sizeHint().height());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(cmbMailAccount, 1);
    row->addWidget(CommandInspectMailAccount);
    connect(CommandInspectMailAccount, &QPushButton::clicked, this, &MailAccountChooser::inspect);
}

void MailAccountChooser::FillMailAccountList()
{
    cmbMailAccount->clear();
    SQLStatement statement(m_connection);
    statement.setSql(QStringLiteral("SELECT * FROM qdsmtpaccounts ORDER BY Email;"));
    db::Recordset rs;
    if (!statement.GetRecordsetFO(rs))
        return;
    int preselect = -1;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString recID = NullToEmptyString(rs.Fields(QStringLiteral("RecID")));
        const QString email = NullToEmptyString(rs.Fields(QStringLiteral("Email")));
        const QString friendly = NullToEmptyString(rs.Fields(QStringLiteral("EmailFriendly")));
        const QString text = friendly.trimmed().isEmpty() ? email : friendly + QStringLiteral(" [") + email + u']';
        if (NullToZero(rs.Fields(QStringLiteral("Default"))).toInt() == 1)
            preselect = cmbMailAccount->count();
        cmbMailAccount->addItem(text, recID);
    }
    cmbMailAccount->setCurrentIndex(preselect);
}

QString MailAccountChooser::chosenRecID() const
{
    return cmbMailAccount->currentIndex() < 0 ? QString() : cmbMailAccount->currentData().toString();
}

QString MailAccountChooser::inspectText(const std::shared_ptr<db::Connection> &connection, const QString &recID)
{
    qdsmtpaccounts account;
    account.setConnection(connection);
    account.RecID = recID;
    account.LoadData();
    return QStringLiteral("Email: ") + account.Email + QStringLiteral("\r\nFriend: ") + account.EmailFriendly
           + QStringLiteral("\r\nServer: ") + account.MailServer + QStringLiteral("\r\nPort:   ")
           + QString::number(account.Port) + QStringLiteral("\r\nAuth:   ")
           + (account.UseAuthentication == 1 ? QStringLiteral("Using Authentication") : QStringLiteral("None"));
}

void MailAccountChooser::inspect()
{
    if (cmbMailAccount->currentIndex() < 0)
        return;
    ShowInfoMessage(inspectText(m_connection, chosenRecID()));
}
