/*
 * Builds the shared frame of the grid-editing property windows. The constructor puts the grid into
 * the body; a subclass calls finishGridLoad once its grid is set up, which adds the buttons, sizes
 * the window and applies the user's font. A subclass's saveCommand hands its save result to
 * afterSave.
 */
#include "app/contacts/PropertyGridDialog.h"

#include "common/GeneralModule.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DialogHelpers.h"

#include <QPushButton>
#include <QVBoxLayout>

PropertyGridDialog::PropertyGridDialog(const QString &windowName, QWidget *parent, const HeaderLook &look)
    : DialogFrame(windowName, parent, look)
{
    setSizeGripEnabled(true);
    TDBGrid1 = new DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    body()->addWidget(TDBGrid1, 1);
}

void PropertyGridDialog::finishGridLoad(int width, int height)
{
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Save"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    // Save dispatches to the subclass's saveCommand.
    connect(CommandSave, &QPushButton::clicked, this, [this] { saveCommand(); });
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(width, height);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    ApplyUserFontToGrid(TDBGrid1);
    // The size just set becomes the smallest, so the window can grow but not shrink below it.
    setMinimumSize(size());
}

void PropertyGridDialog::afterSave(const QString &failure, const std::function<void()> &reload)
{
    // After a failure the window stays open with the grid as edited, and reload is not called.
    if (!failure.isEmpty())
        ShowErrorMessage(failure);
    else if (AskYesNo(QStringLiteral("Data Has Been Saved.  Do You Wish To Exit?")))
        accept();
    else
        reload();
}
