#include "app/shell/hbQDModule.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/NumberRounding.h"
#include "common/ProgramVersion.h"
#include "hbQDSupport/core/Settings.h"

#include <QProgressBar>
#include <cmath>

bool IsTestModeEnabled()
{
    return Settings::TestModeEnabled.value();
}

QString GetTestModeEmail()
{
    return Settings::TestModeEmail.value();
}

bool ConfirmTestMode()
{
    if (!IsTestModeEnabled())
        return true;
    return AskYesNo(QStringLiteral("Warning!  ") + ProgramVersion::productName()
                    + QStringLiteral(" Is In Test Mode.  All Messages Will Be Sent To ")
                    + GetTestModeEmail()
                    + QStringLiteral(" Instead Of Their Intended Recipients.  Do You Wish To Continue?"));
}

void SetProgressPercent(QProgressBar *bar, qint64 done, qint64 total, ProgressRounding rounding)
{
    if (!bar)
        return;
    if (bar->isHidden())
        bar->show();
    if (total == 0) {
        done = 0;
        total = 1;
    }
    const float percent = static_cast<float>(done) * 100.0f / static_cast<float>(total);
    int value = static_cast<int>(rounding == ProgressRounding::Down ? std::floor(percent) : roundHalfEven(percent));
    if (bar->maximum() < value)
        value = bar->maximum();
    bar->setValue(value);
}
