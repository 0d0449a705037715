#include "single/frmqdFindItem.h"
#include "tests/single/SingleFixture.h"
#include "tests/support/HeaderPictures.h"

#include <QDialog>
#include <QToolButton>

namespace {

class SingleHeaderPictures : public SingleFixture
{
protected:
    // A picker the window shows modally from one of its buttons.
    static WindowOpener byButton(QAbstractButton *button)
    {
        return [button](const CheckWindow &check) {
            DialogScript script;
            script.window([&check](QDialog *shown) {
                check(*shown);
                shown->hide();
            });
            button->click();
        };
    }
};

TEST_F(SingleHeaderPictures, EveryWindowShowsTheHeaderPictureItsDesignNames)
{
    ApplicationContext::setProgramValues();
    frmSingle1 &w = open();
    const std::map<std::string, WindowOpener> openers = {
        {"frmSingle1", [&w](const CheckWindow &check) { check(w); }},
        {"frmqdFindItem", byButton(w.CommandEmailDirectory)},
        {"frmqdCatalogSelect", byButton(w.CommandCatalog)},
        {"frmDialog", madeWindow<frmDialog>()},
    };
    expectEveryHeaderPicture("hbqdsingle", openers);
}

} // namespace
