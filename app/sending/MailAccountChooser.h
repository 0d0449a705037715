#pragma once

#include <QWidget>
#include <memory>

class QComboBox;
class QPushButton;
namespace db {
class Connection;
}

// The choice of the SMTP account that sends a whole queue, as every
// queue-writing dialog offers it: a drop-down of the accounts in e-mail
// order ("Friendly [address]", or the bare address), the default account
// preselected, and an inspect button that shows the chosen account's
// settings. Each entry keeps its account's key, so the list has no limit.
class MailAccountChooser : public QWidget
{
    Q_OBJECT

public:
    explicit MailAccountChooser(QWidget *parent = nullptr);

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    // Reads the accounts again. When several are marked default the last of
    // them in e-mail order is preselected; when none is, nothing is.
    void FillMailAccountList();
    // The chosen account's key; empty when nothing is chosen.
    QString chosenRecID() const;
    // The five lines the inspect button shows for an account.
    static QString inspectText(const std::shared_ptr<db::Connection> &connection, const QString &recID);

    QComboBox *cmbMailAccount = nullptr;
    QPushButton *CommandInspectMailAccount = nullptr;

private:
    void inspect();

    std::shared_ptr<db::Connection> m_connection;
};
