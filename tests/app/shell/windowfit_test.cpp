#include "app/campaigns/frmCampaignCopy.h"
#include "app/campaigns/frmCampaignDefinition.h"
#include "app/campaigns/frmCampaignSpecific.h"
#include "app/campaigns/frmContactCampaignHistory.h"
#include "app/campaigns/frmqdCatalogEntry.h"
#include "app/campaigns/frmqdCatalogList.h"
#include "app/campaigns/frmqdcampaignops.h"
#include "app/campaigns/frmqdhistory.h"
#include "app/contacts/frmContact.h"
#include "app/contacts/frmContactCustom.h"
#include "app/contacts/frmqdFindItem.h"
#include "app/contacts/frmqdImportCustom.h"
#include "app/contacts/frmqdImportCustom1.h"
#include "app/contacts/frmqdSetMultipleProperties.h"
#include "app/contacts/frmqdcustomfielddef.h"
#include "app/contacts/frmqdcustomsortorder.h"
#include "app/lists/frmAdvancedListOps.h"
#include "app/lists/frmBldListAddressInfo.h"
#include "app/lists/frmBldListCustom.h"
#include "app/lists/frmBldListEffectiveDates.h"
#include "app/lists/frmqdRemove.h"
#include "app/sending/frmAccountConfig.h"
#include "app/sending/frmBulkSend.h"
#include "app/sending/frmCampaignSendPreview.h"
#include "app/sending/frmProcessMultiple.h"
#include "app/sending/frmProcessSingle.h"
#include "app/sending/frmSendMail.h"
#include "app/sending/frmSingleSend.h"
#include "app/sending/frmSingleSendConfig.h"
#include "app/sending/frmqdQuickSendText.h"
#include "app/shell/frmQDMain.h"
#include "app/shell/frmqdDatabaseLocation.h"
#include "app/shell/frmqdTestMode.h"
#include "common/ui/frmAbout.h"
#include "common/ui/frmqdCatalogSelect.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The screen every window must fit, 1024 x 700, less a title bar.
constexpr QSize Screen(1024, 700 - 40);

struct Window {
    const char *name;
    std::function<QWidget *()> make;
};

template <class W>
Window window(const char *name)
{
    return {name, [] { return new W; }};
}

// Every window of the main program and the shared ones, opened as its
// opener opens it, before any data is loaded: the window's smallest size
// fits the screen, it opens no larger, and at the screen's size every
// button outside a scrolling area lies inside the window.
TEST(WindowFit, EveryWindowsButtonsAreReachableOnA1024By700Screen)
{
    const Window windows[] = {
        window<frmCampaignCopy>("frmCampaignCopy"),
        window<frmCampaignDefinition>("frmCampaignDefinition"),
        window<frmCampaignSpecific>("frmCampaignSpecific"),
        window<frmContactCampaignHistory>("frmContactCampaignHistory"),
        window<frmqdCatalogEntry>("frmqdCatalogEntry"),
        window<frmqdCatalogList>("frmqdCatalogList"),
        window<frmqdcampaignops>("frmqdcampaignops"),
        window<frmqdhistory>("frmqdhistory"),
        window<frmContact>("frmContact"),
        window<frmContactCustom>("frmContactCustom"),
        window<frmqdFindItem>("frmqdFindItem"),
        window<frmqdImportCustom>("frmqdImportCustom"),
        window<frmqdImportCustom1>("frmqdImportCustom1"),
        window<frmqdSetMultipleProperties>("frmqdSetMultipleProperties"),
        window<frmqdcustomfielddef>("frmqdcustomfielddef"),
        window<frmqdcustomsortorder>("frmqdcustomsortorder"),
        window<frmAdvancedListOps>("frmAdvancedListOps"),
        window<frmBldListAddressInfo>("frmBldListAddressInfo"),
        window<frmBldListCustom>("frmBldListCustom"),
        window<frmBldListEffectiveDates>("frmBldListEffectiveDates"),
        window<frmqdRemove>("frmqdRemove"),
        window<frmAccountConfig>("frmAccountConfig"),
        window<frmBulkSend>("frmBulkSend"),
        window<frmCampaignSendPreview>("frmCampaignSendPreview"),
        window<frmProcessMultiple>("frmProcessMultiple"),
        window<frmProcessSingle>("frmProcessSingle"),
        window<frmSendMail>("frmSendMail"),
        window<frmSingleSend>("frmSingleSend"),
        window<frmSingleSendConfig>("frmSingleSendConfig"),
        window<frmqdQuickSendText>("frmqdQuickSendText"),
        window<frmQDMain>("frmQDMain"),
        window<frmqdDatabaseLocation>("frmqdDatabaseLocation"),
        window<frmqdTestMode>("frmqdTestMode"),
        window<frmAbout>("frmAbout"),
        window<frmqdCatalogSelect>("frmqdCatalogSelect"),
    };
    for (const Window &w : windows) {
        std::unique_ptr<QWidget> widget(w.make());
        widget->show();
        QCoreApplication::processEvents();
        const QSize least = widget->minimumSize().expandedTo(widget->minimumSizeHint());
        EXPECT_LE(least.width(), Screen.width()) << w.name;
        EXPECT_LE(least.height(), Screen.height()) << w.name;
        if (!widget->isMaximized()) {
            EXPECT_LE(widget->width(), Screen.width()) << w.name;
            EXPECT_LE(widget->height(), Screen.height()) << w.name;
        }
        widget->resize(widget->size().boundedTo(Screen));
        QCoreApplication::processEvents();
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>()) {
            if (!button->isVisibleTo(widget.get()) || button->size().isEmpty())
                continue;
            bool scrolled = false;
            for (QWidget *p = button->parentWidget(); p && p != widget.get(); p = p->parentWidget())
                scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
            if (scrolled)
                continue;
            const QRect at(button->mapTo(widget.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(widget->rect().contains(at))
                << w.name << ": " << button->objectName().toStdString() << " at " << at.y() << "+" << at.height()
                << " in a window " << widget->height() << " high";
        }
    }
}

} // namespace
