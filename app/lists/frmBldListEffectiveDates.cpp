#include "app/lists/frmBldListEffectiveDates.h"

#include "app/lists/ListBuildSources.h"
#include "hbQDSupport/core/DateValues.h"
#include "common/GeneralModule.h"

#include <QDateEdit>

namespace {

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto *picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(DateValues::shortDateFormat());
    SelectTextOnFocus(picker);
    return picker;
}

} // namespace

frmBldListEffectiveDates::frmBldListEffectiveDates(QWidget *parent)
    : ListBuilderFrame(QStringLiteral("frmBldListEffectiveDates"), parent)
{
    setWindowTitle(QStringLiteral("Add Members Using Effective Dates"));
    setHeaderTexts(QStringLiteral("Build List By Effective Dates"),
                   QStringLiteral("Use this feature to build a list using effective dates as criteria.  "
                                  "Select the Source List and Operation before continuing."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
    // The pickers open on today; the dates stay as the user left them between builds.
    DTPicker1 = datePicker(QStringLiteral("DTPicker1"), this);
    DTPicker2 = datePicker(QStringLiteral("DTPicker2"), this);
    addChoiceRow(QStringLiteral("lblBegin"), QStringLiteral("Begin:"), DTPicker1);
    addChoiceRow(QStringLiteral("lblEnd"), QStringLiteral("End:"), DTPicker2);
    finishToolLoad();
}

ListBuildSource frmBldListEffectiveDates::buildSource() const
{
    return ListBuildSources::dateRangeSource(sourceKey(), DTPicker1->date(), DTPicker2->date());
}
