#pragma once

#include "common/ApplicationContext.h"
#include "common/core/AppPaths.h"
#include "common/ui/AppPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

// The header picture of every window of the three programs, as each
// window's design names it: the picture file in the header-images folder and
// the height of the strip it fills. A window without a picture has no strip
// or a plain one. A window shown in two ways names the second one after a
// blank ("frmImportPreview update").
struct HeaderPicture {
    const char *program;
    const char *window;
    const char *picture; // nullptr: no picture
    int height;
};

inline constexpr HeaderPicture HeaderPictures[] = {
    // The main program: a 60-pixel strip, the window's name as a rule.
    {"hbqd", "frmQDMain", nullptr, 0},
    {"hbqd", "frmAbout", "frmabout.gif", 60},
    {"hbqd", "frmqdDatabaseLocation", "frmqddatabaselocation.gif", 60},
    {"hbqd", "frmqdTestMode", "frmqdtestmode.gif", 60},
    {"hbqd", "frmCampaignDefinition", "frmcampaigndefinition.gif", 60},
    {"hbqd", "frmCampaignSpecific", "frmcampaignspecific.gif", 60},
    {"hbqd", "frmqdhistory", "frmqdhistory.gif", 60},
    {"hbqd", "frmqdCatalogList", "frmqdcataloglist.gif", 60},
    {"hbqd", "frmqdCatalogEntry", "frmqdcatalogentry.gif", 60},
    {"hbqd", "frmqdCatalogSelect", "frmqdcatalogselect.gif", 60},
    {"hbqd", "frmContactCampaignHistory", "frmcontactcampaignhistory.gif", 60},
    {"hbqd", "frmqdcampaignops", "frmqdcampaignops.gif", 60},
    {"hbqd", "frmCampaignCopy", "frmcampaigncopy.gif", 60},
    // The send-progress window shows only the main window's small picture.
    {"hbqd", "frmSendMail", nullptr, 0},
    {"hbqd", "frmProcessSingle", "frmprocesssingle.gif", 60},
    {"hbqd", "frmProcessMultiple", "frmprocessmultiple.gif", 60},
    {"hbqd", "frmCampaignSendPreview", "frmcampaignsendpreview.gif", 60},
    {"hbqd", "frmBulkSend", "frmbulksend.gif", 60},
    {"hbqd", "frmqdQuickSendText", "frmqdquicksendtext.gif", 60},
    {"hbqd", "frmSingleSend", "frmsinglesend.gif", 60},
    {"hbqd", "frmSingleSendConfig", "frmsinglesendconfig.gif", 60},
    {"hbqd", "frmAccountConfig", "frmaccountconfig.gif", 60},
    {"hbqd", "frmContact", "frmcontact.gif", 60},
    {"hbqd", "frmqdcustomfielddef", "frmqdcustomfielddef.gif", 60},
    // The order dialog's strip loads no picture; the one-value entry and
    // the imported contacts' values have none.
    {"hbqd", "frmqdcustomsortorder", nullptr, 0},
    {"hbqd", "frmContactCustom", "frmcontactcustom.gif", 60},
    {"hbqd", "frmqdImportCustom1", nullptr, 0},
    {"hbqd", "frmqdSetMultipleProperties", "frmqdsetmultipleproperties.gif", 60},
    {"hbqd", "frmqdImportCustom", nullptr, 0},
    {"hbqd", "frmqdFindItem", "frmqdfinditem.gif", 60},
    {"hbqd", "frmAdvancedListOps", "frmadvancedlistops.gif", 60},
    {"hbqd", "frmBldListAddressInfo", "frmbldlistaddressinfo.gif", 60},
    {"hbqd", "frmBldListCustom", "frmbldlistcustom.gif", 60},
    {"hbqd", "frmBldListEffectiveDates", "frmbldlisteffectivedates.gif", 60},
    {"hbqd", "frmqdRemove", "frmqdremove.gif", 60},
    {"hbqd", "frmImportPreview", "frmimportpreview.gif", 60},
    {"hbqd", "frmImportPreview update", "frmupdatepreview.gif", 60},
    {"hbqd", "frmqdImport", "frmqdimport.gif", 60},
    {"hbqd", "frmqdExportHarborlyn", "frmqdexportharborlyn.gif", 60},
    {"hbqd", "frmqdImportCustTabDel", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdImportCustCommaDel", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdImportFiles", "frmqdimportfiles.gif", 60},
    {"hbqd", "frmqdExport", "frmqdexport.gif", 60},
    {"hbqd", "frmqdUpdate", "frmqdupdate.gif", 60},
    // The data sources and the mail archive share the general import picture.
    {"hbqd", "frmqdImportDB", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdImportQuickbooks", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdImportExcel", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdimportxml", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmqdImportOutlook", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmArchiveOutlookMessages", "frmqdimportgeneral.gif", 60},
    {"hbqd", "frmPreviewOutlookMessages", "frmpreviewoutlookmessages.gif", 60},
    {"hbqd", "frmArchiveOutlookMaint", "frmqdimportgeneral.gif", 60},

    // The message editor: its dialogs and the HTML aids it dresses share one
    // 45-pixel strip; its About box has a picture of its own.
    {"hbqdedit", "frmMDI", nullptr, 0},
    {"hbqdedit", "frmDocument", nullptr, 0},
    {"hbqdedit", "frmAbout", "frmabouteditor.gif", 60},
    {"hbqdedit", "frmFind", nullptr, 0},
    {"hbqdedit", "frmGoTo", nullptr, 0},
    {"hbqdedit", "frmEditorSend", "frmeditor1.gif", 45},
    {"hbqdedit", "frmAttachments", "frmeditor1.gif", 45},
    {"hbqdedit", "frmMergeFieldsSelect", nullptr, 0},
    {"hbqdedit", "frmSaveCatalog", "frmeditor1.gif", 45},
    {"hbqdedit", "frmqdCatalogSelect", "frmeditor1.gif", 45},
    {"hbqdedit", "frmHTMLSymbols", nullptr, 0},
    {"hbqdedit", "frmHTMLColorPicker", "frmeditor1.gif", 45},
    {"hbqdedit", "frmHTMLEncode", "frmeditor1.gif", 45},
    {"hbqdedit", "frmHTMLTable", "frmeditor1.gif", 45},

    // The single-send program.
    {"hbqdsingle", "frmDialog", nullptr, 0},
    {"hbqdsingle", "frmSingle1", "frmsingle1a.gif", 60},
    {"hbqdsingle", "frmqdFindItem", "frmsingle1find.gif", 45},
    {"hbqdsingle", "frmqdCatalogSelect", "frmsingle1catalog.gif", 45},
};

// Shows a window as its program shows it and hands it, shown, to a check.
using CheckWindow = std::function<void(QWidget &)>;
using WindowOpener = std::function<void(const CheckWindow &)>;

// A window made by its constructor alone, shown.
template <class W>
WindowOpener madeWindow()
{
    return [](const CheckWindow &check) {
        W window;
        window.show();
        QCoreApplication::processEvents();
        check(window);
    };
}

// The strip of a window that shows a header picture: a visible child that
// keeps the path its window gave it.
inline QWidget *headerStripOf(QWidget &window)
{
    for (QWidget *child : window.findChildren<QWidget *>())
        if (child->isVisibleTo(&window)
            && !child->property(AppPictures::HeaderPictureProperty).toString().isEmpty())
            return child;
    return nullptr;
}

// The window shows its row's picture: its strip asked for that file of the
// header-images folder, the file loads, and the strip is as high as its
// picture (taller only where its texts need more). A row without picture:
// no strip shows one.
inline void expectHeaderPicture(QWidget &window, const HeaderPicture &row)
{
    const std::string name = std::string(row.program) + " " + row.window;
    QWidget *strip = headerStripOf(window);
    if (!row.picture) {
        EXPECT_FALSE(strip) << name << " shows "
                            << strip->property(AppPictures::HeaderPictureProperty).toString().toStdString();
        return;
    }
    ASSERT_TRUE(strip) << name << " shows no header picture";
    const QFileInfo asked(strip->property(AppPictures::HeaderPictureProperty).toString());
    EXPECT_EQ(asked.fileName().toStdString(), row.picture) << name;
    EXPECT_EQ(QDir(asked.absolutePath()), QDir(AppPaths::resourcesFolder() + QStringLiteral("/headerimages"))) << name;
    const QImage picture(asked.filePath());
    EXPECT_FALSE(picture.isNull()) << name << ": " << row.picture << " is missing";
    EXPECT_EQ(picture.height(), row.height) << name << ": " << row.picture;
    // As high as designed; taller only where its texts need more.
    QLayout *texts = strip->layout();
    const int textsNeed = !texts                       ? 0
                          : texts->hasHeightForWidth() ? texts->totalHeightForWidth(strip->width())
                                                       : texts->totalMinimumSize().height();
    EXPECT_EQ(strip->height(), std::max(row.height, textsNeed)) << name;
}

// Opens every window of the program through its opener and checks its
// picture; a row without opener, or an opener without row, fails.
inline void expectEveryHeaderPicture(const char *program, const std::map<std::string, WindowOpener> &openers)
{
    ApplicationContext::setProgramValues();
    std::set<std::string> rows;
    for (const HeaderPicture &row : HeaderPictures) {
        if (std::string(row.program) != program)
            continue;
        rows.insert(row.window);
        const auto opener = openers.find(row.window);
        if (opener == openers.end()) {
            ADD_FAILURE() << program << " " << row.window << " has no opener in the test";
            continue;
        }
        opener->second([&row](QWidget &window) { expectHeaderPicture(window, row); });
    }
    for (const auto &[window, opener] : openers)
        EXPECT_TRUE(rows.count(window)) << program << " " << window << " has no row in HeaderPictures";
}
