#include "app/sending/frmProcessSingle.h"

#include "app/sending/CampaignQueueRun.h"
#include "app/sending/MailAccountChooser.h"
#include "app/sending/SendingGuard.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/ui/DialogHelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmProcessSingle::frmProcessSingle(QWidget *parent) : QueueWritingDialog(QStringLiteral("frmProcessSingle"), parent)
{
    setWindowTitle(QStringLiteral("Process Single Campaign"));
    setHeaderTexts(QStringLiteral("Process Campaign "),
                   QStringLiteral("This Feature Will Process The Currently Selected Campaign.  It Will Retrieve And "
                                  "Send All Applicable Messages To The Members In The Campaign."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
    buildSharedControls();

    dtEffectiveDate = new QDateEdit(QDate::currentDate(), this);
    dtEffectiveDate->setObjectName(QStringLiteral("dtEffectiveDate"));
    dtEffectiveDate->setCalendarPopup(true);
    dtEffectiveDate->setDisplayFormat(DateValues::shortDateFormat());
    auto *options = new QHBoxLayout;
    options->addWidget(chkPreview);
    options->addWidget(chkSaveHistory);
    options->addStretch(1);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Run Date:"), dtEffectiveDate);
    form->addRow(QStringLiteral("Mail Account:"), accountChooser);
    form->addRow(QStringLiteral("Options:"), options);
    body()->addLayout(form);
    body()->addStretch(1);
    body()->addWidget(ProgressBar1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Process"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmProcessSingle::processCampaign);
    connect(CommandCancel, &QPushButton::clicked, this, &frmProcessSingle::reject);

    resize(520, 300);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

void frmProcessSingle::setCurrentNode(const QString &key, const QString &text)
{
    m_nodeKey = key;
    m_nodeText = text;
}

void frmProcessSingle::LoadData()
{
    titleLabel->setText(QStringLiteral("Process Campaign ") + m_nodeText);
    fillAccounts();
}

void frmProcessSingle::processCampaign()
{
    if (refuseWhileSending())
        return;
    const QDate runDate = dtEffectiveDate->date();
    if (!takeAccountChoice(QStringLiteral("Cannot Process Campaign.  ")))
        return;
    const bool preview = chkPreview->isChecked();
    if (!AskYesNo(QStringLiteral("Confirm Processing Campaign?")) || !mayWriteQueue())
        return;

    ShowWaitPointer();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    CampaignQueueRun run;
    run.RunDate = QDateTime(runDate, QTime(0, 0));
    const bool processed = process(run, {m_nodeKey});
    if (processed && previewAccepted(run, preview)) {
        ProgressBar1->hide();
        handBack();
        return;
    }
    ProgressBar1->hide();
}
