/*
 * Builds the update chooser. A combo lists the kinds of file, with the UpdateSourceType codes as
 * item data, and LoadData fills it. Continue opens the matching delimited wizard as a child of
 * this window, passing the dialog data and a setup that hands on CurrentNode and puts the wizard
 * in update mode.
 */
#include "app/import/frmqdUpdate.h"

#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The mode value passed to setMode on each wizard this chooser opens.
constexpr qint16 UpdateMode = 2;

} // namespace

frmqdUpdate::frmqdUpdate(QWidget *parent) : DialogFrame(QStringLiteral("frmqdUpdate"), parent)
{
    setWindowTitle(QStringLiteral("Update Contact Info"));
    setSizeGripEnabled(true);
    setHeaderTexts(QStringLiteral("Update Contact Info"),
                   QStringLiteral("This feature allows you to update your contacts with current addressing "
                                  "information as specified in an update file."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
    cmbUpdateType = new QComboBox(this);
    cmbUpdateType->setObjectName(QStringLiteral("cmbUpdateType"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Type:"), cmbUpdateType);
    body()->addLayout(form);
    body()->addStretch(1);

    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    connect(CommandSave, &QPushButton::clicked, this, &frmqdUpdate::continueCommand);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(480, 240);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}

bool frmqdUpdate::LoadData()
{
    // The item data is the enum code, so continueCommand switches on the code rather than the row
    // index; reordering the rows leaves it working.
    cmbUpdateType->addItem(QStringLiteral("Comma Delimited File"), int(CommaDelimitedFile));
    cmbUpdateType->addItem(QStringLiteral("Tab Delimited File"), int(TabDelimitedFile));
    cmbUpdateType->setCurrentIndex(0);
    return true;
}

void frmqdUpdate::continueCommand()
{
    const auto updateMode = [this](DelimitedWizard &w) {
        w.CurrentNode = CurrentNode;
        w.setMode(UpdateMode);
    };
    // If LoadData was not called, the combo is empty, currentData is invalid and toInt gives 0.
    // That falls to the default case and opens nothing.
    switch (cmbUpdateType->currentData().toInt()) {
    case CommaDelimitedFile:
        openDelimitedWizard<frmqdImportCustCommaDel>(this, dialogData(), updateMode);
        break;
    case TabDelimitedFile:
        openDelimitedWizard<frmqdImportCustTabDel>(this, dialogData(), updateMode);
        break;
    default:
        break;
    }
}
