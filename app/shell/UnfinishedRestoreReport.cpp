#include "app/shell/UnfinishedRestoreReport.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/db/DatabaseMaintenance.h"

namespace {

QString fileList(const QStringList &names)
{
    return names.join(QStringLiteral(", ")) + u'.';
}

} // namespace

void sayUnfinishedRestore(const QString &database, const db::UnfinishedRestore &found)
{
    if (!found.found())
        return;
    QString text = QStringLiteral("A Database Restore Did Not Finish.  ");
    if (found.damage.isEmpty())
        text += QStringLiteral("The Database Is Whole And Was Kept: ") + database + u'.';
    else
        text += QStringLiteral("It Left The Database Damaged (") + found.damage + QStringLiteral(").  ")
            + (found.putBack.isEmpty()
                   ? QStringLiteral("No Whole Copy Of It Was Found To Put Back.")
                   : QStringLiteral("The Copy Set Aside Before The Restore Was Put Back In Its Place: ")
                         + found.putBack + u'.');
    if (!found.removed.isEmpty())
        text += QStringLiteral("\n\nFiles The Restore Left Beside The Database Were Removed: ") + fileList(found.removed);
    if (!found.kept.isEmpty())
        text += QStringLiteral("\n\nFiles The Restore Left Beside The Database Were Kept: ") + fileList(found.kept);
    if (!found.damage.isEmpty() && found.putBack.isEmpty())
        ShowErrorMessage(text);
    else
        ShowInfoMessage(text);
}
