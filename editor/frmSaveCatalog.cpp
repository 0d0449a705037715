#include "editor/frmSaveCatalog.h"

#include "common/CatalogEntries.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/HbqdError.h"
#include "common/ui/GridColumn.h"
#include "editor/EditorModule.h"
#include "hbQDSupport/records/qdcatalogitem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The client area's size when the window opens.
constexpr int WidthTwips = 7965;
constexpr int HeightTwips = 3960;

} // namespace

frmSaveCatalog::frmSaveCatalog(QWidget *parent)
    : DialogFrame(QStringLiteral("frmSaveCatalog"), parent, HeaderLook::editorDialogs())
{
    setWindowTitle(QStringLiteral("Save To Catalog"));
    setHeaderTexts(QStringLiteral("Save To Catalog"),
                   QStringLiteral("Use this feature to save the file to the catalog for quick retrieval using main application."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));

    lblDescription = new QLabel(QStringLiteral("Description:"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    txtDescription = new QLineEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    SelectTextOnFocus(txtDescription);
    lblCategory = new QLabel(QStringLiteral("Category:"), this);
    lblCategory->setObjectName(QStringLiteral("lblCategory"));
    cmbCategory = new QComboBox(this);
    cmbCategory->setObjectName(QStringLiteral("cmbCategory"));
    cmbCategory->setEditable(true);
    cmbCategory->setInsertPolicy(QComboBox::NoInsert);

    auto *fields = new QGridLayout;
    fields->addWidget(lblDescription, 0, 0);
    fields->addWidget(txtDescription, 0, 1);
    fields->addWidget(lblCategory, 1, 0);
    fields->addWidget(cmbCategory, 1, 1);
    fields->setColumnStretch(1, 1);
    body()->addLayout(fields);
    body()->addStretch(1);

    // Save stands at the right edge, Exit and Help to its left.
    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    connect(CommandSave, &QPushButton::clicked, this, &frmSaveCatalog::save);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(txtDescription, cmbCategory);
    setTabOrder(cmbCategory, CommandSave);
    setTabOrder(CommandSave, CommandCancel);
    setTabOrder(CommandCancel, CommandHelp);

    resize(twipsToPixels(WidthTwips), twipsToPixels(HeightTwips));
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    // "Category:" as wide as "Description:".
    lblCategory->setFixedWidth(lblDescription->sizeHint().width());
    lblDescription->setFixedWidth(lblDescription->sizeHint().width());
    setMinimumSize(size());
    txtDescription->setFocus();
}

void frmSaveCatalog::showHelp()
{
    ShowHelp(QStringLiteral("frmsavecatalog"));
}

void frmSaveCatalog::LoadData()
{
    QString category;
    try {
        if (const std::optional<qdcatalogitem> entry = CatalogEntries::findByFileName(m_connection, FileName)) {
            txtDescription->setText(entry->Description);
            category = entry->Category;
        }
        cmbCategory->addItems(CatalogEntries::readCategories(m_connection));
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Reading The Message Catalog.  ") + e.message());
    }
    // The list leaves the box's text as the entry has it.
    cmbCategory->setCurrentIndex(-1);
    cmbCategory->setEditText(category);
}

void frmSaveCatalog::save()
{
    qdcatalogitem entry;
    entry.setConnection(m_connection);
    entry.IDGenerator = m_idGenerator;
    try {
        // The file's entry, looked up again: a second save of one opening
        // updates the row the first one made.
        if (const std::optional<qdcatalogitem> stored = CatalogEntries::findByFileName(m_connection, FileName)) {
            entry.RecID = stored->RecID;
            entry.LoadData();
        }
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Reading The Message Catalog.  ") + e.message());
        return;
    }
    entry.BaseFileName = GetFileNamePart(FileName);
    entry.FileName = FileName;
    entry.Description = txtDescription->text();
    entry.Category = cmbCategory->currentText();
    if (!entry.SaveData()) {
        ShowErrorMessage(QStringLiteral("Error Saving Catalog Entry.  ") + entry.ErrorMessage);
        return;
    }
    if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
}
