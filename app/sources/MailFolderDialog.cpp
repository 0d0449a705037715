#include "app/sources/MailFolderDialog.h"

#include "app/shell/hbQDModule.h"
#include "app/sources/MailStoreOpener.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

MailFolderDialog::MailFolderDialog(const QString &windowName, QWidget *parent) : DialogFrame(windowName, parent)
{
    setHeaderPicture(QStringLiteral("frmqdimportgeneral"));
    setSizeGripEnabled(true);
}

MailFolderDialog::~MailFolderDialog() = default;

void MailFolderDialog::addRunControls()
{
    ProgressBar1 = makeProgressBar();
    body()->addWidget(ProgressBar1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 420);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

bool MailFolderDialog::openStore()
{
    m_store = MailStoreOpener::open(this);
    return m_store != nullptr;
}

void MailFolderDialog::showRunProgress(int done, int total)
{
    SetProgressPercent(ProgressBar1, done, total);
    if (done % 64 == 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
