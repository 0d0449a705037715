#include "app/shell/frmqdTestMode.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/Settings.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmqdTestMode::frmqdTestMode(QWidget *parent) : DialogFrame(QStringLiteral("frmqdTestMode"), parent)
{
    setWindowTitle(QStringLiteral("Test Mode Setup"));
    setHeaderTexts(QStringLiteral("Test Mode Setup"),
                   QStringLiteral("This feature allows you to set a test address such that you can send messages "
                                  "in a list to an alternate address rather than the actual addresses.  Great for "
                                  "testing bulk sending performance"),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    SelectTextOnFocus(txtEmail);
    chkEmailAddressOnly = new QCheckBox(QStringLiteral("Enable Test Mode"), this);
    chkEmailAddressOnly->setObjectName(QStringLiteral("chkEmailAddressOnly"));
    auto *form = new QFormLayout;
    auto *lblExportType = new QLabel(QStringLiteral("Email:"), this);
    lblExportType->setObjectName(QStringLiteral("lblExportType"));
    form->addRow(lblExportType, txtEmail);
    form->addRow(QString(), chkEmailAddressOnly);
    body()->addLayout(form);
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdTestMode::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(480, 240);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setMinimumSize(size());
}

void frmqdTestMode::LoadData()
{
    txtEmail->setText(Settings::TestModeEmail.text());
    chkEmailAddressOnly->setChecked(Settings::TestModeEnabled.value());
}

void frmqdTestMode::save()
{
    const bool enabled = chkEmailAddressOnly->isChecked();
    // Trimmed of every kind of white space, not only blanks: the address
    // becomes the recipient of every message, where a tab or a line break
    // has no place.
    const QString address = txtEmail->text().trimmed();
    if (enabled && address.isEmpty()) {
        ShowErrorMessage(
            QStringLiteral("Error Saving Data.  Test Mode Is Enabled And No Email Address Has Been Specified."));
        return;
    }
    // A write the store refused must not be confirmed as saved.
    if (!Settings::TestModeEmail.setValue(address) || !Settings::TestModeEnabled.setValue(enabled)) {
        ShowErrorMessage(QStringLiteral("Error Saving Data.  The Settings Could Not Be Written."));
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
}

void openTestModeSetup(QWidget *owner)
{
    frmqdTestMode dialog(owner);
    openDialog(dialog);
}
