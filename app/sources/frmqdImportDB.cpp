#include "app/sources/frmqdImportDB.h"

#include "app/import/FieldMappingStep.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "app/sources/AccessTableImport.h"
#include "app/sources/access/MdbDatabase.h"
#include "common/GeneralModule.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString DatabaseFilter = QStringLiteral("Access Database Files (*.mdb);;All Files (*)");
const QString WorkgroupFilter = QStringLiteral("Workgroup Files (*.mdw);;All Files (*)");
const QString NotChecked = QStringLiteral("Access workgroup security is not applied here: the database is read "
                                          "without a login, so this value is not checked.");

// Each of the four boxes selects its whole text when it takes the focus.
class SelectOnFocus : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

frmqdImportDB::frmqdImportDB(QWidget *parent) : ImportChooserFrame(QStringLiteral("frmqdImportDB"), parent)
{
    setWindowTitle(QStringLiteral("Import Database"));
    setSizeGripEnabled(true);
    setHeaderPicture(QStringLiteral("frmqdimportgeneral"));
    setHeaderTexts(QStringLiteral("Import Contacts From An Access Database"),
                   QStringLiteral("This feature imports your email addresses and contact info from an Access "
                                  "database. ")
                       + QStringLiteral("Specify the connection info, open the database, and associate the fields. ")
                       + QStringLiteral("Then click Continue to begin the process. "),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    auto *selectOnFocus = new SelectOnFocus(this);
    auto box = [this, selectOnFocus](QLabel *&label, QLineEdit *&edit, const char *name, const QString &caption) {
        const QString objectName = QLatin1String(name);
        label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lbl") + objectName.mid(3));
        edit = new QLineEdit(this);
        edit->setObjectName(objectName);
        edit->installEventFilter(selectOnFocus);
        label->setBuddy(edit);
    };
    auto browseButton = [this](const char *name, const QString &tip) {
        auto *button = new QPushButton(QStringLiteral("..."), this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setAutoDefault(false);
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + 16);
        return button;
    };
    box(lblDBFileName, txtDBFileName, "txtDBFileName", QStringLiteral("Data:"));
    box(lblSecurityFileName, txtSecurityFileName, "txtSecurityFileName", QStringLiteral("Security:"));
    box(lblUID, txtUID, "txtUID", QStringLiteral("UID:"));
    box(lblPWD, txtPWD, "txtPWD", QStringLiteral("PWD:"));
    txtPWD->setEchoMode(QLineEdit::Password);
    for (QLineEdit *unchecked : {txtSecurityFileName, txtUID, txtPWD})
        unchecked->setToolTip(NotChecked);
    CommandBrowseDBFileName = browseButton("CommandBrowseDBFileName", QStringLiteral("Choose the database file"));
    CommandBrowseSecurityFileName =
        browseButton("CommandBrowseSecurityFileName", QStringLiteral("Choose the workgroup file"));
    CommandOpenDatabase = new QPushButton(QStringLiteral("Open Database"), this);
    CommandOpenDatabase->setObjectName(QStringLiteral("CommandOpenDatabase"));
    CommandOpenDatabase->setAutoDefault(false);

    lblTableNames = new QLabel(QStringLiteral("Table:"), this);
    lblTableNames->setObjectName(QStringLiteral("lblTableNames"));
    cmbTableNames = new QComboBox(this);
    cmbTableNames->setObjectName(QStringLiteral("cmbTableNames"));
    cmbTableNames->setEditable(false);
    lblTableNames->setBuddy(cmbTableNames);
    lblFields = new QLabel(QStringLiteral("Fields:"), this);
    lblFields->setObjectName(QStringLiteral("lblFields"));
    mappingStep = new FieldMappingStep({QStringLiteral("Field Name"), QStringLiteral("Your Field Names"), {QString()}},
                                       false, this);
    lblFields->setBuddy(mappingStep->TDBGrid1);

    auto *grid = new QGridLayout;
    grid->addWidget(lblDBFileName, 0, 0);
    grid->addWidget(txtDBFileName, 0, 1);
    grid->addWidget(CommandBrowseDBFileName, 0, 2);
    grid->addWidget(lblSecurityFileName, 1, 0);
    grid->addWidget(txtSecurityFileName, 1, 1);
    grid->addWidget(CommandBrowseSecurityFileName, 1, 2);
    grid->addWidget(lblUID, 2, 0);
    grid->addWidget(txtUID, 2, 1, 1, 2);
    grid->addWidget(lblPWD, 3, 0);
    grid->addWidget(txtPWD, 3, 1, 1, 2);
    grid->addWidget(CommandOpenDatabase, 4, 1, 1, 2, Qt::AlignRight);
    grid->addWidget(lblTableNames, 5, 0);
    grid->addWidget(cmbTableNames, 5, 1, 1, 2);
    grid->addWidget(lblFields, 6, 0, Qt::AlignTop);
    grid->addWidget(mappingStep, 6, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    body()->addLayout(grid, 1);

    txtUID->setText(QStringLiteral("Admin"));

    connect(CommandBrowseDBFileName, &QPushButton::clicked, this, &frmqdImportDB::browseDatabase);
    connect(CommandBrowseSecurityFileName, &QPushButton::clicked, this, &frmqdImportDB::browseWorkgroup);
    connect(CommandOpenDatabase, &QPushButton::clicked, this, &frmqdImportDB::openDatabase);
    connect(cmbTableNames, &QComboBox::activated, this, &frmqdImportDB::tableChosen);

    finishChooser(520, 600);
    setMinimumSize(size());
    PrintHeaderText(QStringLiteral("Import "), QStringLiteral("Database"), QStringLiteral("- Import An Access Table"));
}

frmqdImportDB::~frmqdImportDB() = default;

void frmqdImportDB::UpdateProgress(qint64 done, qint64 total)
{
    SetProgressPercent(ProgressBar1, done, total, ProgressRounding::Down);
}

void frmqdImportDB::done(int result)
{
    // However the window closes, the database goes with it.
    m_source.reset();
    ImportChooserFrame::done(result);
}

void frmqdImportDB::browseDatabase()
{
    const QString typed = txtDBFileName->text();
    const QString start = typed.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : typed;
    if (const std::optional<QString> chosen = DialogSeam::openFileName(this, QString(), start, DatabaseFilter))
        txtDBFileName->setText(*chosen);
}

void frmqdImportDB::browseWorkgroup()
{
    const QString typed = txtSecurityFileName->text();
    QString start = typed;
    if (typed.trimmed().isEmpty()) {
        const QString database = txtDBFileName->text();
        start = database.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : GetFolderPart(database);
    }
    if (const std::optional<QString> chosen = DialogSeam::openFileName(this, QString(), start, WorkgroupFilter))
        txtSecurityFileName->setText(*chosen);
}

void frmqdImportDB::openDatabase()
{
    m_source.reset();
    AccessDatabase::OpenFailure failure = AccessDatabase::OpenFailure::None;
    // The file as typed; a blank box names no file and opens nothing.
    const QString path = txtDBFileName->text();
    if (!path.trimmed().isEmpty())
        m_source = MdbDatabase::open(path, failure);
    if (!m_source) {
        // A list left over from an earlier database would offer tables of
        // a file no longer open.
        cmbTableNames->clear();
        ShowErrorMessage(QStringLiteral("Error Opening Database."));
        return;
    }
    ShowInfoMessage(QStringLiteral("Database Opened Successfully"));
    cmbTableNames->clear();
    cmbTableNames->addItem(QString());
    cmbTableNames->addItems(m_source->tableNames());
    cmbTableNames->setCurrentIndex(-1);
}

void frmqdImportDB::tableChosen(int index)
{
    const QString table = cmbTableNames->itemText(index);
    if (table.trimmed().isEmpty())
        return;
    LoadTableColumns(table);
}

void frmqdImportDB::LoadTableColumns(const QString &table)
{
    mappingStep->TDBGrid1->commitPendingEdit();
    QList<SourceField> fields;
    if (m_source) {
        const std::vector<AccessColumn> columns = m_source->columns(table);
        for (const AccessColumn &column : columns)
            fields.append({column.name, QString()});
        // A listed table always has columns; none means its definition
        // could not be read.
        if (columns.empty())
            ShowErrorMessage(QStringLiteral("Error Reading The Fields Of Table \"") + table + QStringLiteral("\"."));
    }
    mappingStep->setSourceFields(fields);
    QCoreApplication::processEvents();
}

void frmqdImportDB::continueCommand()
{
    const FieldMapping mapping = mappingStep->mapping();
    if (!m_source) {
        ShowErrorMessage(QStringLiteral("Cannot Perform Import.  Database Not Opened."));
        return;
    }
    const QString table = cmbTableNames->currentText();
    if (table.trimmed().isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Perform Import.  No Table Selected."));
        return;
    }
    // A name typed into a cell that is no column of the table would lose
    // that field without a word.
    const QStringList unknown = AccessTableImport::unknownNames(mapping, m_source->columns(table));
    if (!unknown.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Perform Import.  \"") + unknown.first()
                         + QStringLiteral("\" Is Not A Field Of Table \"") + table + QStringLiteral("\"."));
        return;
    }
    if (!AskYesNo(QStringLiteral("Confirm Running Import?")))
        return;
    ShowWaitPointer();
    runImportPreview(*this, CurrentNode, CampaignRecID, 0,
                     [this, &table, &mapping](frmImportPreview &p) { return readTable(p, table, mapping); });
    QCoreApplication::processEvents();
    ShowNormalPointer();
}

bool frmqdImportDB::readTable(frmImportPreview &preview, const QString &table, const FieldMapping &mapping)
{
    QString why;
    const bool read = AccessTableImport::readInto(
        *m_source, table, mapping, SkipBlankEmails, preview,
        [this](qint64 done, qint64 total) { UpdateProgress(done, total); }, why);
    ProgressBar1->hide();
    ShowNormalPointer();
    if (!read)
        ShowErrorMessage(QStringLiteral("Error Reading Table \"") + table + QStringLiteral("\".  ") + why);
    return read;
}
