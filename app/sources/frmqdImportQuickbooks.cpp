#include "app/sources/frmqdImportQuickbooks.h"

#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "app/sources/ImportDocumentLimit.h"
#include "app/sources/QuickBooksImport.h"
#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

struct ListEntry
{
    const char *text;
    QuickBooksListType type;
    const char *question;
};
constexpr ListEntry Lists[] = {
    {"Quickbooks Customer List", QuickBooksListType::Customers,
     "Confirm Importing Customer Contact Info From Quickbooks?"},
    {"Quickbooks Vendor List", QuickBooksListType::Vendors, "Confirm Importing Vendor Contact Info From Quickbooks?"},
    {"Quickbooks Employee List", QuickBooksListType::Employees,
     "Confirm Importing Agent Contact Info From Quickbooks?"},
};

const QString FileFilter = QStringLiteral("Quickbooks List Files (*.iif *.IIF *.xml *.XML);;IIF Files (*.iif *.IIF);;"
                                          "qbXML Files (*.xml *.XML);;All Files (*)");

} // namespace

frmqdImportQuickbooks::frmqdImportQuickbooks(QWidget *parent)
    : ImportChooserFrame(QStringLiteral("frmqdImportQuickbooks"), parent)
{
    setWindowTitle(QStringLiteral("Quickbooks Import"));
    setSizeGripEnabled(true);
    setHeaderPicture(QStringLiteral("frmqdimportgeneral"));
    setHeaderTexts(QStringLiteral("Import Quickbooks Data"),
                   QStringLiteral("This feature imports your email addresses and contact info from Quickbooks.  ")
                       + QStringLiteral("Select the type of list (Customers, Vendors, Employees) then click Continue. ")
                       + QStringLiteral("Then choose the list file exported from Quickbooks (an IIF list file, or a "
                                        "qbXML list response)."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    lblDataType = new QLabel(QStringLiteral("Data Type:"), this);
    lblDataType->setObjectName(QStringLiteral("lblDataType"));
    cmbDataType = new QComboBox(this);
    cmbDataType->setObjectName(QStringLiteral("cmbDataType"));
    cmbDataType->setEditable(false);
    lblDataType->setBuddy(cmbDataType);
    auto *form = new QFormLayout;
    form->addRow(lblDataType, cmbDataType);
    body()->addLayout(form);
    lblNotes = new QLabel(QStringLiteral("EXPORT INFO: In Quickbooks choose File > Utilities > Export > Lists to IIF "
                                         "Files and tick the Customer, Vendor or Employee list; ")
                              + QStringLiteral("this import reads the file that Quickbooks writes."),
                          this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setWordWrap(true);
    body()->addWidget(lblNotes);
    body()->addStretch(1);

    finishChooser(500, 300);
    setMinimumSize(size());
    PrintHeaderText(QStringLiteral("Import "), QStringLiteral("Quickbooks"), QStringLiteral("- Import Quickbooks Lists"));
}

frmqdImportQuickbooks::~frmqdImportQuickbooks() = default;

bool frmqdImportQuickbooks::LoadData()
{
    cmbDataType->clear();
    for (const ListEntry &entry : Lists)
        cmbDataType->addItem(QLatin1String(entry.text), int(entry.type));
    cmbDataType->setCurrentIndex(0);
    return true;
}

void frmqdImportQuickbooks::continueCommand()
{
    const int index = cmbDataType->currentIndex();
    if (index < 0)
        return;
    const ListEntry &entry = Lists[index];
    if (!AskYesNo(QLatin1String(entry.question)))
        return;
    const QString start = m_lastFile.isEmpty() ? GetMyDocumentsFolder(this) : m_lastFile;
    const std::optional<QString> file = DialogSeam::openFileName(this, QString(), start, FileFilter);
    if (!file || file->trimmed().isEmpty())
        return;
    m_lastFile = *file;

    ShowWaitPointer();
    if (!m_session)
        m_session = std::make_unique<qbsession>();
    m_session->AppName = ApplicationContext::AppTitle;
    m_session->DataFile = *file;
    if (!m_session->OpenSession(ImportDocumentLimit::bytes())) {
        ShowNormalPointer();
        raise();
        QCoreApplication::processEvents();
        const QString reason = m_session->ErrorCode() == qbsession::FileTooLarge
                                   ? ImportDocumentLimit::tooLargeText(*file)
                                   : m_session->ErrorMessage();
        ShowErrorMessage(QStringLiteral("Error Reading The Quickbooks List File.  Ensure The File Was Exported From "
                                        "Quickbooks As An IIF List File Or A qbXML List Response.\n\n")
                         + reason);
        return;
    }
    raise();
    runImportPreview(*this, CurrentNode, CampaignRecID, 0, [this, &entry](frmImportPreview &p) {
        const bool read = query(entry.type, p);
        m_session->CloseSession();
        ProgressBar1->hide();
        ShowNormalPointer();
        return read;
    });
    QCoreApplication::processEvents();
}

bool frmqdImportQuickbooks::query(QuickBooksListType type, ImportSink &preview)
{
    m_session->GetNewRequest();
    m_session->requestSet()->list = type;
    if (!m_session->SendRequest()) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Error Reading The Quickbooks List.  ") + m_session->ErrorMessage());
        return false;
    }
    const QList<QuickBooksRecord> &records = m_session->responseSet()->records;
    ProgressBar1->show();
    for (qsizetype i = 0; i < records.size(); ++i) {
        SetProgressPercent(ProgressBar1, i + 1, records.size());
        const ImportRecord record = QuickBooksImport::recordOf(records[i], type);
        if (SkipBlankEmails && record[ImportRecord::Email].trimmed().isEmpty())
            continue;
        preview.AddLine(record);
    }
    return true;
}
