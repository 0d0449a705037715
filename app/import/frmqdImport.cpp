#include "app/import/frmqdImport.h"

#include "app/import/CommaImportReader.h"
#include "app/import/ImportRows.h"
#include "app/import/ImportTargets.h"
#include "app/import/frmImportPreview.h"
#include "common/ui/CommandTable.h"
#include "app/shell/TreeNodeKeys.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/hbQDModule.h"
#include "common/ApplicationContext.h"
#include "common/ExtensionLoader.h"
#include "common/GeneralModule.h"
#include "common/core/CommaQuoteFields.h"
#include "common/core/Settings.h"
#include "common/core/HbqdError.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int ListKeyRole = Qt::UserRole + 1;

const QString NoTarget = QStringLiteral("Cannot Import Contacts.  No Target List Is Selected.");

} // namespace

frmqdImport::frmqdImport(QWidget *parent) : ImportChooserFrame(QStringLiteral("frmqdImport"), parent)
{
    setWindowTitle(QStringLiteral("Import Contacts"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Import Contacts"),
                   QStringLiteral("This feature imports your email addresses and contact info from various sources.  ")
                       + QStringLiteral("Specify the type of import to perform and verify the target campaign is "
                                        "correct.  Then click Continue. "));

    cmbImportType = new QComboBox(this);
    cmbImportType->setObjectName(QStringLiteral("cmbImportType"));
    cmbImportTo = new QComboBox(this);
    cmbImportTo->setObjectName(QStringLiteral("cmbImportTo"));
    chkSkipBlankEmailAddresses = new QCheckBox(QStringLiteral("Skip Records With No Email Address"), this);
    chkSkipBlankEmailAddresses->setObjectName(QStringLiteral("chkSkipBlankEmailAddresses"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Type:"), cmbImportType);
    form->addRow(QStringLiteral("Target:"), cmbImportTo);
    form->addRow(QString(), chkSkipBlankEmailAddresses);
    body()->addLayout(form);
    body()->addStretch(1);

    finishChooser(520, 300);
    m_harborlynDataPath = Settings::HarborlynDataPath.text();
}

frmqdImport::~frmqdImport() = default;

void frmqdImport::LoadData()
{
    try {
        ImportTargets::fill(cmbImportTo, m_connection);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Cannot Read The Campaign Lists.  ") + e.message());
    }
    const bool master = CurrentNode.compare(RootNodeKey, Qt::CaseInsensitive) == 0
                        || CurrentNode.compare(MasterListKey, Qt::CaseInsensitive) == 0;
    cmbImportTo->setCurrentIndex(master ? 0 : ImportTargets::find(cmbImportTo, CurrentNode));

    cmbImportType->clear();
    for (const ImportSources::Entry &entry : ImportSources::entries(!m_harborlynDataPath.trimmed().isEmpty())) {
        cmbImportType->addItem(entry.text, entry.code);
        cmbImportType->setItemData(cmbImportType->count() - 1, entry.listKey, ListKeyRole);
    }
    cmbImportType->setCurrentIndex(0);
}

QString frmqdImport::BrowseImportFile(const QString &lastFile)
{
    const QString start = lastFile.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : lastFile;
    return DialogSeam::openFileName(this, QString(), start, CommaQuoteFields::browseFilter()).value_or(QString());
}

void frmqdImport::UpdateProgress(qint64 done, qint64 total)
{
    SetProgressPercent(ProgressBar1, done, total, ProgressRounding::Down);
}

void frmqdImport::continueCommand()
{
    SkipBlankEmailAddresses = chkSkipBlankEmailAddresses->isChecked();
    const int index = cmbImportType->currentIndex();
    if (index < 0)
        return;
    const int code = cmbImportType->itemData(index).toInt();
    if (code == ImportSources::CustomExtension) {
        extensionCommand();
        return;
    }
    const QString target = ImportTargets::chosenKey(cmbImportTo);
    if (target.isEmpty()) {
        ShowErrorMessage(NoTarget);
        return;
    }
    if (code == ImportSources::EmailAddressesOnly || code == ImportSources::TessalineType) {
        const QString file = BrowseImportFile(LastImportFileName);
        if (file.trimmed().isEmpty())
            return;
        LastImportFileName = file;
        withPreview(target, [this, code] { return LoadCommaDelimited(code == ImportSources::EmailAddressesOnly ? 1 : 2); });
        return;
    }
    const ImportSources::Source *source = ImportSources::find(code);
    if (!source) {
        ShowInfoMessage(CommandTable::NotAvailableYet);
        return;
    }
    ImportSources::Request request;
    request.data = dialogData();
    request.currentNode = CurrentNode;
    request.campaignRecID = target;
    request.skipBlankEmails = SkipBlankEmailAddresses;
    request.entry = {cmbImportType->itemText(index), code, cmbImportType->itemData(index, ListKeyRole).toString()};
    request.owner = this;
    if (source->openWindow) {
        source->openWindow(request);
        return;
    }
    ShowWaitPointer();
    std::unique_ptr<ImportReader> reader = source->makeReader ? source->makeReader(request) : nullptr;
    ShowNormalPointer();
    if (reader)
        withPreview(target, [this, &reader] { return readIntoPreview(*reader); });
}

void frmqdImport::withPreview(const QString &target, const std::function<bool()> &fill)
{
    ShowWaitPointer();
    runImportPreview(*this, CurrentNode, target, 0, [this, &fill](frmImportPreview &p) {
        m_preview = &p;
        const bool filled = fill();
        m_preview = nullptr;
        ShowNormalPointer();
        return filled;
    });
}

bool frmqdImport::readIntoPreview(ImportReader &reader)
{
    if (!m_preview)
        return false;
    if (!reader.open()) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Run Import.  ") + reader.errorText());
        return false;
    }
    const bool read =
        readInto(reader, *m_preview, [this](const ImportProgress &p) { UpdateProgress(p.done, p.total); });
    ProgressBar1->hide();
    if (!read) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Cannot Run Import.  ") + reader.errorText());
    }
    return read;
}

bool frmqdImport::LoadCommaDelimited(qint16 recordKind)
{
    const QString path = LastImportFileName.trimmed();
    if (path.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Run Import.  No Import File Specified."));
        return false;
    }
    CommaImportReader reader(path, recordKind == 1 ? CommaImportReader::Kind::EmailList
                                                   : CommaImportReader::Kind::Native);
    return readIntoPreview(reader);
}

void frmqdImport::AddEmailAddress(const QString &address)
{
    if (!m_preview)
        return;
    ImportRecord record;
    record[ImportRecord::Email] = address;
    m_preview->AddLine(record);
}

void frmqdImport::extensionCommand()
{
    QString error;
    const std::unique_ptr<hbqdcustom> extension = createExtension(&error);
    if (!extension) {
        ShowErrorMessage(error);
        return;
    }
    runExtension(*extension);
}

void frmqdImport::runExtension(hbqdcustom &extension)
{
    // The extension may import through this window's LoadCommaDelimited and
    // AddEmailAddress; the preview they fill is shown when it has rows.
    withPreview(ImportTargets::chosenKey(cmbImportTo), [this, &extension] {
        ShowNormalPointer();
        extension.setConnection(m_connection);
        extension.setIDGenerator(m_idGenerator);
        const frmQDMain *window = hbQDModule::MainWindow();
        extension.setSelectedKey(window ? window->selectedKey() : CurrentNode);
        extension.setMode(extension.MODE_IMPORT());
        extension.setApplicationName(ApplicationContext::AppTitle);
        extension.setMainForm(this);
        extension.InitClass();
        extension.LoadClass();
        extension.ShowClass();
        return m_preview->rows().size() > 0;
    });
}
