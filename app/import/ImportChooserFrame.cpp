/*
 * Adds the foot the import choosers share once their body exists: the progress bar stretched on
 * the left, then Help, Exit and Continue. It then sizes the window before finishLoad.
 */
#include "app/import/ImportChooserFrame.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

void ImportChooserFrame::finishChooser(int width, int height)
{
    ProgressBar1 = makeProgressBar();
    buttonRow()->insertWidget(0, ProgressBar1, 1);

    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    connect(CommandSave, &QPushButton::clicked, this, [this] { continueCommand(); });
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(width, height);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
}
