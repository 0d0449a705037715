#include "app/lists/frmBldListAddressInfo.h"

#include "app/lists/ListBuildSources.h"
#include "common/GeneralModule.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

frmBldListAddressInfo::frmBldListAddressInfo(QWidget *parent)
    : ListBuilderFrame(QStringLiteral("frmBldListAddressInfo"), parent)
{
    setWindowTitle(QStringLiteral("Add Members Using Address Info"));
    setHeaderTexts(QStringLiteral("Build List By Address Information"),
                   QStringLiteral("Use this feature to build a list using contact address information as criteria.  "
                                  "Select the Source List and Operation before continuing."),
                   QStringLiteral("lblScreenTitle"), QStringLiteral("lblScreenInstructions"));
    const char *captions[] = {"Last:", "Company:", "City:", "State:", "Country:", "Postal:", "Dot Com:", "Email:"};
    QWidget *previous = cmbAction;
    setTabOrder(cmbSource, cmbAction);
    for (int i = 0; i < ListBuildSources::AddressBoxCount; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("txt_%1").arg(i));
        SelectTextOnFocus(box);
        txt << box;
        lbl << addChoiceRow(QStringLiteral("lbl_%1").arg(i), QLatin1String(captions[i]), box);
        setTabOrder(previous, box);
        previous = box;
    }
    finishToolLoad();
}

QStringList frmBldListAddressInfo::boxValues() const
{
    QStringList values;
    for (const QLineEdit *box : txt)
        values << box->text().trimmed();
    return values;
}

bool frmBldListAddressInfo::criteriaAccepted()
{
    if (ListBuildSources::hasAddressCriterion(boxValues()))
        return true;
    ShowErrorMessage(QStringLiteral("Cannot Continue Process.  No Parameters Specified."));
    return false;
}

ListBuildSource frmBldListAddressInfo::buildSource() const
{
    return ListBuildSources::addressSource(sourceKey(), boxValues());
}
