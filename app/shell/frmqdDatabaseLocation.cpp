#include "app/shell/frmqdDatabaseLocation.h"

#include "common/ApplicationContext.h"
#include "common/ui/DialogSeam.h"
#include "common/GeneralModule.h"
#include "common/Settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmqdDatabaseLocation::frmqdDatabaseLocation(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdDatabaseLocation"), parent)
{
    setWindowTitle(QStringLiteral("Database Location"));
    setHeaderTexts(QStringLiteral("Database And File Locations"),
                   QStringLiteral("Use this feature to set the ") + ApplicationContext::AppTitle
                       + QStringLiteral(" Database location.  ")
                       + QStringLiteral("If you are storing the database in a different location that the default ")
                       + QStringLiteral("program installation folder, you will need to set this accordingly."));

    lblDatabase = new QLabel(QStringLiteral("Data:"), this);
    lblDatabase->setObjectName(QStringLiteral("lblDatabase"));
    txtDatabase = new QLineEdit(this);
    txtDatabase->setObjectName(QStringLiteral("txtDatabase"));
    SelectTextOnFocus(txtDatabase);
    CommandBrowse = new QPushButton(QStringLiteral("Browse"), this);
    CommandBrowse->setObjectName(QStringLiteral("CommandBrowse"));
    CommandBrowse->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(lblDatabase);
    row->addWidget(txtDatabase, 1);
    row->addWidget(CommandBrowse);
    body()->addLayout(row);
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("&Cancel"));
    CommandHelp = addHelpButton();
    connect(CommandBrowse, &QPushButton::clicked, this, &frmqdDatabaseLocation::browse);
    connect(CommandSave, &QPushButton::clicked, this, &frmqdDatabaseLocation::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::hide);

    resize(640, 200);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmqdDatabaseLocation::LoadData()
{
    txtDatabase->setText(Settings::Data.text());
}

void frmqdDatabaseLocation::browse()
{
    const auto chosen = DialogSeam::openFileName(this, QString(), txtDatabase->text(),
                                                 QStringLiteral("Database Files (*.mdb);;All Files (*)"));
    if (chosen)
        txtDatabase->setText(*chosen);
}

void frmqdDatabaseLocation::save()
{
    // A path the store did not take is not reported as changed: the window
    // stays open with what was typed.
    if (!Settings::Data.setValue(txtDatabase->text())) {
        ShowErrorMessage(QStringLiteral("Error Saving The Database Location."));
        return;
    }
    ShowInfoMessage(QStringLiteral("Note.  If You Have Changed The Database Location.  You Must Exit Out And "
                                   "Restart The Application For The New Changes To Be In Effect."));
    m_cancelled = false;
    hide();
}
