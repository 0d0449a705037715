#include "app/sending/frmSendMail.h"

#include "app/sending/SendSummary.h"
#include "app/sending/SendingGuard.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"
#include "hbQDSupport/engine/QueueSender.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmSendMail::frmSendMail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(QStringLiteral("Send Mail"));
    setWindowIcon(AppPictures::programIcon());
    setAttribute(Qt::WA_DeleteOnClose);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AppPictures::headerPicture());
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblElapsed = new QLabel(QStringLiteral("Elapsed Time"), this);
    lblElapsed->setObjectName(QStringLiteral("lblElapsed"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    CommandCancel = new QPushButton(QStringLiteral("Abort"), this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    CommandCancel->setAutoDefault(false);
    connect(CommandCancel, &QPushButton::clicked, this, [this] { m_abort = true; });

    auto *texts = new QVBoxLayout;
    texts->addWidget(lblStatus);
    texts->addWidget(lblElapsed);
    auto *top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandCancel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->addLayout(top);
    outer->addWidget(ProgressBar1);
    outer->addLayout(buttons);

    resize(460, 170);
    CenterForm(this);
}

void frmSendMail::SendQueue()
{
    // A second run would read the queue under the first one's feet.
    if (!refuseWhileSending() && !refuseWithoutTestAddress()) {
        SendingGuard::Hold sending;
        // Another program may have taken the queue between the question and the hold.
        if (!refuseUnlessHeld(sending.lock())) {
            m_running = true;
            run();
            m_running = false;
        }
    }
    finish();
}

void frmSendMail::run()
{
    QElapsedTimer clock;
    clock.start();
    const auto elapsed = [&clock] { return SendSummary::elapsedText(clock.elapsed() / 1000); };
    m_abort = false;
    ShowWaitPointer();

    QueueSender sender;
    sender.Connection = m_connection;
    sender.IDGenerator = m_idGenerator;
    sender.MessageQueueFileName = m_messageQueueFileName;
    sender.MailAccountRecID = m_mailAccountRecID;
    sender.SaveHistory = m_saveHistory;
    if (IsTestModeEnabled())
        sender.RedirectRecipient = GetTestModeEmail();
    switch (sender.open()) {
    case QueueSender::OpenResult::Opened:
        break;
    case QueueSender::OpenResult::UnknownAccount:
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Send Messages.  The Selected Mail Account No Longer Exists."));
        return;
    case QueueSender::OpenResult::QueueUnopenable:
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Opening Message Queue."));
        return;
    }

    const qint32 total = sender.Total();
    qint32 counter = 0;
    // Painting the window for every message would cost more than sending
    // it to a near server: the texts and the bar show the latest line at
    // most every PaintIntervalMs (and for the first line at once), while
    // events run every EventIntervalMs so Abort and closing are seen.
    QElapsedTimer sincePaint;
    QElapsedTimer sinceEvents;
    std::optional<qdCampaignMsg> line = sender.readNext();
    while (line) {
        ++counter;
        if (counter == 1 || sincePaint.hasExpired(PaintIntervalMs)) {
            showProgress(*line, counter, total, elapsed());
            sincePaint.start();
        }
        if (counter == 1 || sinceEvents.hasExpired(EventIntervalMs)) {
            QCoreApplication::processEvents();
            sinceEvents.start();
        }
        sender.send(*line);
        // A message sent but not recorded would go out again with the next
        // run: nothing more is sent until the user has seen why.
        if (sender.RecordFailed())
            break;
        line = sender.readNext();
        if (m_abort) {
            ShowWaitPointer();
            if (AskYesNo(QStringLiteral("Confirm Aborting Message Send Process?")))
                break;
            m_abort = false;
            ShowWaitPointer();
        }
    }
    sender.close();

    SetProgressPercent(ProgressBar1, 1, 1);
    ShowNormalPointer();
    SendSummary::Outcome outcome;
    outcome.aborted = m_abort;
    outcome.handled = counter;
    outcome.failed = sender.Failed();
    outcome.lastFailureCode = sender.LastFailureCode();
    outcome.lastFailureReason = sender.LastFailureReason();
    outcome.skippedLines = sender.SkippedLines();
    outcome.failedAddresses = sender.FailedAddresses();
    outcome.failureList = sender.FailureList();
    outcome.failureListError = sender.FailureListError();
    outcome.notRecorded = sender.RecordFailed();
    outcome.notRecordedReason = sender.RecordFailure();
    const QString summary = SendSummary::text(outcome, elapsed());
    if (m_abort || sender.Failed() > 0 || sender.SkippedLines() > 0 || sender.RecordFailed())
        ShowErrorMessage(summary);
    else
        ShowInfoMessage(summary);
}

void frmSendMail::showProgress(const qdCampaignMsg &line, qint32 counter, qint32 total, const QString &elapsed)
{
    // The bar would repaint at once; it is painted with the texts instead.
    ProgressBar1->setUpdatesEnabled(false);
    SetProgressPercent(ProgressBar1, counter, total);
    ProgressBar1->setUpdatesEnabled(true);
    lblStatus->setText(QStringLiteral("Processing ") + line.Email + QStringLiteral(" (") + QString::number(counter)
                       + QStringLiteral(" Of ") + QString::number(total) + u')');
    lblElapsed->setText(QStringLiteral("Elapsed: ") + elapsed);
}

void frmSendMail::finish()
{
    ShowNormalPointer();
    close();
}

void frmSendMail::reject()
{
    if (m_running)
        m_abort = true;
    else
        QDialog::reject();
}

void frmSendMail::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        // Closing by the frame mid-run stops the run as Abort does.
        m_abort = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
