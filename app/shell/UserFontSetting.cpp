#include "app/shell/UserFontSetting.h"

#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "hbQDSupport/core/Settings.h"

namespace UserFontSetting {

void takeUserFont(const QString &name, double size)
{
    if (size > MaximumSize) {
        size = MaximumSize;
        const QString limit = QString::number(MaximumSize);
        ShowInfoMessage(QStringLiteral("Font Size Cannot Exceed ") + limit
                        + QStringLiteral(" points.  The size specified is greater ") + QStringLiteral("than ") + limit
                        + QStringLiteral(" points.  It has been reset to ") + limit + QStringLiteral(" points."));
    }
    ApplicationContext::UserFontName = name;
    ApplicationContext::UserFontSize = static_cast<float>(size);
    Settings::FontName.setValue(name);
    Settings::FontSize.setValue(size);
}

} // namespace UserFontSetting
