#include "app/campaigns/frmqdCatalogEntry.h"

#include "common/CatalogEntries.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/LinkLabel.h"
#include "hbQDSupport/engine/MessageFileFormat.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmqdCatalogEntry::frmqdCatalogEntry(QWidget *parent)
    : DialogFrame(QStringLiteral("frmqdCatalogEntry"), parent)
{
    setWindowTitle(QStringLiteral("Catalog Entry"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setHeaderTexts(QStringLiteral("Catalog Entry Definition"),
                   QStringLiteral("Specify the file name, a brief description, and optionally categorize the "
                                  "entry.  Click ")
                       + QStringLiteral("Save when finished.  To Find a file, click the Browse button to view "
                                        "the File System."),
                   QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"));

    auto named = [this](auto *widget, const QString &name) {
        widget->setObjectName(name);
        return widget;
    };
    lblFileName = named(new QLabel(QStringLiteral("File Name:"), this), QStringLiteral("lblFileName"));
    lblDescription = named(new QLabel(QStringLiteral("Description:"), this), QStringLiteral("lblDescription"));
    lblCategory = named(new QLabel(QStringLiteral("Category:"), this), QStringLiteral("lblCategory"));
    txtFileName = named(new QLineEdit(this), QStringLiteral("txtFileName"));
    txtDescription = named(new QLineEdit(this), QStringLiteral("txtDescription"));
    cmbCategory = named(new QComboBox(this), QStringLiteral("cmbCategory"));
    cmbCategory->setEditable(true);
    cmbCategory->setInsertPolicy(QComboBox::NoInsert);
    CommandBrowse = named(new QPushButton(QStringLiteral("Browse"), this), QStringLiteral("CommandBrowse"));
    CommandBrowse->setAutoDefault(false);
    lblDelete = new LinkLabel(QStringLiteral("lblDelete"), QStringLiteral("Delete"), this);
    for (QWidget *box : {static_cast<QWidget *>(txtFileName), static_cast<QWidget *>(txtDescription),
                         static_cast<QWidget *>(cmbCategory->lineEdit())})
        SelectTextOnFocus(box);

    // One label column, so the three labels share the width of the widest.
    auto *grid = new QGridLayout;
    grid->addWidget(lblFileName, 0, 0);
    grid->addWidget(txtFileName, 0, 1);
    grid->addWidget(CommandBrowse, 0, 2);
    grid->addWidget(lblDescription, 1, 0);
    grid->addWidget(txtDescription, 1, 1, 1, 2);
    grid->addWidget(lblCategory, 2, 0);
    grid->addWidget(cmbCategory, 2, 1);
    grid->addWidget(lblDelete, 3, 0);
    grid->setColumnStretch(1, 1);
    txtFileName->setMinimumWidth(380);
    body()->addLayout(grid);
    body()->addStretch(1);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandBrowse, &QPushButton::clicked, this, &frmqdCatalogEntry::browse);
    connect(CommandSave, &QPushButton::clicked, this, &frmqdCatalogEntry::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(lblDelete, &LinkLabel::clicked, this, &frmqdCatalogEntry::deleteEntry);

    finishLoad(CommandSave, CommandCancel, CommandHelp);
    setFixedSize(size());
}

void frmqdCatalogEntry::Init()
{
    cmbCategory->addItem(QString());
    cmbCategory->addItems(CatalogEntries::categories(m_connection));
}

void frmqdCatalogEntry::LoadData()
{
    m_record = qdcatalogitem();
    m_record.setConnection(m_connection);
    m_record.IDGenerator = m_idGenerator;
    m_record.RecID = RecID;
    if (!RecID.isEmpty())
        m_record.LoadData();
    cmbCategory->setEditText(m_record.Category);
    txtFileName->setText(m_record.FileName);
    txtDescription->setText(m_record.Description);
    lblDelete->setVisible(!RecID.trimmed().isEmpty());
}

void frmqdCatalogEntry::browse()
{
    const QString typed = txtFileName->text();
    const QString start = typed.trimmed().isEmpty() ? GetMyDocumentsFolder(this) : typed;
    const QString filter = MessageFileFormat::browseFilter();
    const std::optional<QString> chosen =
        DialogSeam::openFileName(this, QString(), start, filter, filter.section(QStringLiteral(";;"), 0, 0));
    if (!chosen || chosen->isEmpty())
        return;
    txtFileName->setText(*chosen);
    txtFileName->setToolTip(QStringLiteral("File: ") + *chosen);
}

void frmqdCatalogEntry::save()
{
    const QString file = txtFileName->text().trimmed();
    if (file.isEmpty()) {
        ShowErrorMessage(QStringLiteral("Cannot Save Data.  No Message File Name Specified."));
        return;
    }
    m_record.BaseFileName = GetFileNamePart(file);
    m_record.FileName = file;
    m_record.Description = txtDescription->text().trimmed();
    m_record.Category = cmbCategory->currentText().trimmed();
    if (!m_record.SaveData()) {
        // Nothing was stored: the user keeps the window and the typed texts.
        ShowErrorMessage(QStringLiteral("Error Saving Catalog Entry.  ") + m_record.ErrorMessage);
        return;
    }
    RecID = m_record.RecID;
    m_cancelled = false;
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        hide();
    else
        LoadData();
}

void frmqdCatalogEntry::deleteEntry()
{
    if (!AskYesNo(QStringLiteral("Confirm Deleting Item?")))
        return;
    try {
        CatalogEntries::remove(m_connection, {RecID});
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Deleting Catalog Entry.  ") + e.message());
        return;
    }
    m_cancelled = false;
    hide();
}
