/*
 * Builds one list of every program window, by name and factory, and runs two checks over it. Each
 * window, newly made and shown, must keep its buttons reachable on a 1024 by 700 screen. Each must
 * also show the header picture its design names. The picture test turns the list into openers
 * keyed by name, then adds or replaces entries for windows that need a mode, the fixture's running
 * main window, or opening through a menu.
 */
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
#include "app/import/frmImportPreview.h"
#include "app/import/frmqdExport.h"
#include "app/import/frmqdExportHarborlyn.h"
#include "app/import/frmqdImport.h"
#include "app/import/frmqdImportCustCommaDel.h"
#include "app/import/frmqdImportCustTabDel.h"
#include "app/import/frmqdImportFiles.h"
#include "app/import/frmqdUpdate.h"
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
#include "app/sources/frmArchiveOutlookMaint.h"
#include "app/sources/frmArchiveOutlookMessages.h"
#include "app/sources/frmPreviewOutlookMessages.h"
#include "app/sources/frmqdImportDB.h"
#include "app/sources/frmqdImportExcel.h"
#include "app/sources/frmqdImportOutlook.h"
#include "app/sources/frmqdImportQuickbooks.h"
#include "app/sources/frmqdimportxml.h"
#include "common/ui/frmAbout.h"
#include "common/ui/frmqdCatalogSelect.h"
#include "common/ui/CommandTable.h"
#include "tests/app/shell/ProgramFixture.h"
#include "tests/support/DialogScript.h"
#include "tests/support/HeaderPictures.h"
#include "tests/support/WindowFit.h"

#include <QDialog>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The name labels the window in failure messages and is its key among the picture openers.
struct Window {
    const char *name;
    std::function<QWidget *()> make;
};

template <class W>
Window window(const char *name)
{
    // W must be default-constructible. The new widget has no parent, so whoever calls make owns
    // it.
    return {name, [] { return new W; }};
}

// Every window of the main program and the shared ones, as its opener
// makes it, before any data is loaded.
std::vector<Window> everyWindow()
{
    // Each name must be unique, because the picture test keys its openers by name and a repeated
    // name would replace the earlier entry.
    return {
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
        window<frmImportPreview>("frmImportPreview"),
        window<frmqdExport>("frmqdExport"),
        window<frmqdImport>("frmqdImport"),
        window<frmqdImportCustCommaDel>("frmqdImportCustCommaDel"),
        window<frmqdImportCustTabDel>("frmqdImportCustTabDel"),
        window<frmqdImportFiles>("frmqdImportFiles"),
        window<frmqdUpdate>("frmqdUpdate"),
        window<frmqdExportHarborlyn>("frmqdExportHarborlyn"),
        window<frmArchiveOutlookMaint>("frmArchiveOutlookMaint"),
        window<frmArchiveOutlookMessages>("frmArchiveOutlookMessages"),
        window<frmPreviewOutlookMessages>("frmPreviewOutlookMessages"),
        window<frmqdImportDB>("frmqdImportDB"),
        window<frmqdImportExcel>("frmqdImportExcel"),
        window<frmqdImportOutlook>("frmqdImportOutlook"),
        window<frmqdImportQuickbooks>("frmqdImportQuickbooks"),
        window<frmqdimportxml>("frmqdimportxml"),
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
}

TEST(WindowFit, EveryWindowsButtonsAreReachableOnA1024By700Screen)
{
    for (const Window &w : everyWindow()) {
        // A new widget is made for each window and destroyed at the end of the pass, so windows do
        // not pile up.
        std::unique_ptr<QWidget> widget(w.make());
        widget->show();
        expectFitsSmallScreen(*widget, w.name);
    }
}

class HeaderPicturesOfTheProgram : public ProgramFixture
{
};

TEST_F(HeaderPicturesOfTheProgram, EveryWindowShowsTheHeaderPictureItsDesignNames)
{
    std::map<std::string, WindowOpener> openers;
    for (const Window &w : everyWindow())
        openers[w.name] = [make = w.make](const CheckWindow &check) {
            std::unique_ptr<QWidget> widget(make());
            widget->show();
            // Lets pending show and layout events run so the window is drawn before it is checked.
            QCoreApplication::processEvents();
            check(*widget);
        };
    // Adds an entry for the preview in mode 2, which must also show its own header picture.
    openers["frmImportPreview update"] = [](const CheckWindow &check) {
        frmImportPreview preview;
        preview.setMode(2);
        preview.show();
        QCoreApplication::processEvents();
        check(preview);
    };
    // Replaces the new frmQDMain entry with the fixture's running main window.
    openers["frmQDMain"] = [this](const CheckWindow &check) { check(*window); };
    // The About box takes its picture from the Help menu's opener.
    openers["frmAbout"] = [this](const CheckWindow &check) {
        // The window handler receives the About box while it is up, checks it, and hides it so the
        // menu command can return.
        DialogScript script;
        script.window([&check](QDialog *about) {
            check(*about);
            about->hide();
        });
        window->commands().run(QStringLiteral("mnuHelp_About"));
    };
    // Each opener receives the check to run on its window.
    expectEveryHeaderPicture("hbqd", openers);
}

} // namespace
