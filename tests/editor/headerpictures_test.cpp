#include "editor/frmAttachments.h"
#include "editor/frmEditorSend.h"
#include "editor/frmFind.h"
#include "editor/frmGoTo.h"
#include "editor/frmMergeFieldsSelect.h"
#include "editor/frmSaveCatalog.h"
#include "hbqdHTMLSupport/frmHTMLColorPicker.h"
#include "hbqdHTMLSupport/frmHTMLEncode.h"
#include "hbqdHTMLSupport/frmHTMLSymbols.h"
#include "hbqdHTMLSupport/frmHTMLTable.h"
#include "hbqdHTMLSupport/qdhtml.h"
#include "tests/editor/EditorFixture.h"
#include "tests/support/HeaderPictures.h"

#include <QDialog>

namespace {

class EditorHeaderPictures : public EditorFixture
{
protected:
    // A window the frame shows modally through one of its commands.
    WindowOpener byCommand(const char *command)
    {
        return [this, command](const CheckWindow &check) {
            DialogScript script;
            script.window([&check](QDialog *shown) {
                check(*shown);
                shown->hide();
            });
            run(QLatin1String(command));
        };
    }
    // An HTML aid, shown by its Insert entry and dressed by the frame.
    template <class Dialog>
    WindowOpener htmlAid(const char *command, Dialog *(qdhtml::*shown)() const)
    {
        return [this, command, shown](const CheckWindow &check) {
            run(QLatin1String(command));
            Dialog *dialog = (frame->htmlAssist->*shown)();
            ASSERT_TRUE(dialog) << command;
            check(*dialog);
            dialog->close();
        };
    }
};

TEST_F(EditorHeaderPictures, EveryWindowShowsTheHeaderPictureItsDesignNames)
{
    ApplicationContext::setProgramValues();
    newFrame();
    run(QStringLiteral("mnuFile_New"));
    const std::map<std::string, WindowOpener> openers = {
        {"frmMDI", [this](const CheckWindow &check) { check(*frame); }},
        {"frmDocument", [this](const CheckWindow &check) { check(*frame->documents().first()); }},
        {"frmAbout", byCommand("mnuHelpAbout")},
        {"frmFind", [this](const CheckWindow &check) {
             frmFind find(frame.get());
             find.show();
             check(find);
         }},
        {"frmGoTo", [this](const CheckWindow &check) {
             frmGoTo goTo(frame.get());
             goTo.show();
             check(goTo);
         }},
        {"frmEditorSend", madeWindow<frmEditorSend>()},
        {"frmAttachments", madeWindow<frmAttachments>()},
        {"frmMergeFieldsSelect", madeWindow<frmMergeFieldsSelect>()},
        {"frmSaveCatalog", madeWindow<frmSaveCatalog>()},
        {"frmqdCatalogSelect", byCommand("mnuFile_OpenFromCatalog")},
        {"frmHTMLSymbols", htmlAid("mnuInsert_HTMLSymbols", &qdhtml::frmSymbols)},
        {"frmHTMLColorPicker", htmlAid("mnuInsert_HTMLColorCode", &qdhtml::frmColorPicker)},
        {"frmHTMLEncode", htmlAid("mnuInsert_HTMLUrlEncode", &qdhtml::frmEncode)},
        {"frmHTMLTable", htmlAid("mnuInsert_HTMLTable", &qdhtml::frmTable)},
    };
    expectEveryHeaderPicture("hbqdedit", openers);
}

} // namespace
