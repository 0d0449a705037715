/*
 * Opens the HTML aid dialogs for qdhtml and relays their results. Each Show method makes a new
 * dialog. hold connects the dialog's SelectionMade to a handler that re-emits it with the code for
 * its kind, and cuts the previous dialog of that kind off. dressHeader then copies the header
 * look, and showDialog runs the dialog modal or modeless. The QPointer members clear themselves
 * when their dialog is destroyed, so the accessors return null once it is gone.
 */
#include "hbqdHTMLSupport/qdhtml.h"

#include "common/ui/DialogSeam.h"
#include "hbqdHTMLSupport/frmHTMLColorPicker.h"
#include "hbqdHTMLSupport/frmHTMLEncode.h"
#include "hbqdHTMLSupport/frmHTMLSymbols.h"
#include "hbqdHTMLSupport/frmHTMLTable.h"

namespace {

// The library's error box: critical icon, OK, and an empty caption (the
// library has no title of its own to give it).
void ShowErrorMessage(const QString &message)
{
    DialogSeam::showError(nullptr, QString(), message);
}

} // namespace

qdhtml::qdhtml(QObject *parent) : QObject(parent) {}

frmHTMLTable *qdhtml::frmTable() const
{
    return m_frmTable;
}

frmHTMLColorPicker *qdhtml::frmColorPicker() const
{
    return m_frmColorPicker;
}

frmHTMLSymbols *qdhtml::frmSymbols() const
{
    return m_frmSymbols;
}

frmHTMLEncode *qdhtml::frmEncode() const
{
    return m_frmEncode;
}

// Both arguments are ignored; only the error box appears.
void qdhtml::ShowWizard(std::optional<int>, QWidget *)
{
    ShowErrorMessage(QStringLiteral("Feature Not Implemented"));
}

void qdhtml::frmTable_SelectionMade(const QString &s)
{
    emit SelectionMade(s, TableOrEncodeCode);
}

void qdhtml::ShowTable(std::optional<int> Mode, QWidget *Owner)
{
    auto *dialog = new frmHTMLTable;
    // The connection must exist before showDialog, because a modal run only returns after the
    // dialog has closed.
    hold(m_frmTable, dialog, &qdhtml::frmTable_SelectionMade);
    dressHeader(dialog);
    showDialog(dialog, Mode, Owner);
}

void qdhtml::frmColorPicker_SelectionMade(const QString &s)
{
    emit SelectionMade(s, ColorCode);
}

void qdhtml::ShowColor(std::optional<int> Mode, QWidget *Owner)
{
    auto *dialog = new frmHTMLColorPicker;
    hold(m_frmColorPicker, dialog, &qdhtml::frmColorPicker_SelectionMade);
    dressHeader(dialog);
    showDialog(dialog, Mode, Owner);
}

void qdhtml::frmSymbols_SelectionMade(const QString &s)
{
    emit SelectionMade(s, EntityCode);
}

void qdhtml::ShowSymbols(std::optional<int> Mode, QWidget *Owner)
{
    auto *dialog = new frmHTMLSymbols;
    hold(m_frmSymbols, dialog, &qdhtml::frmSymbols_SelectionMade);
    // The symbols dialog gets no dressHeader, so the header settings do not reach it.
    showDialog(dialog, Mode, Owner);
}

void qdhtml::frmEncode_SelectionMade(const QString &s)
{
    emit SelectionMade(s, TableOrEncodeCode);
}

void qdhtml::ShowURLEncode(std::optional<int> Mode, QWidget *Owner)
{
    auto *dialog = new frmHTMLEncode;
    hold(m_frmEncode, dialog, &qdhtml::frmEncode_SelectionMade);
    // Set to 1 whatever Mode is; Mode only decides modal or modeless.
    dialog->setMode(1);
    dressHeader(dialog);
    showDialog(dialog, Mode, Owner);
}

template <class Dialog>
void qdhtml::hold(QPointer<Dialog> &reference, Dialog *dialog, void (qdhtml::*handler)(const QString &))
{
    // Only this object's connections to the older dialog are cut; that dialog stays open and keeps
    // working, but its results reach nobody.
    if (reference)
        disconnect(reference, nullptr, this, nullptr);
    reference = dialog;
    connect(dialog, &Dialog::SelectionMade, this, handler);
}

void qdhtml::dressHeader(HtmlDialogFrame *dialog)
{
    // With UseHeaderImage false nothing is handed on, not even WriteHeaderTitle.
    if (!UseHeaderImage)
        return;
    dialog->HeaderImage = HeaderImage;
    // The flag is only ever raised here, so false leaves the dialog's own setting.
    if (WriteHeaderTitle)
        dialog->WriteHeaderTitle = true;
    // 0 and negative values leave the dialog's own colour in place.
    if (HeaderBackColor > 0)
        dialog->HeaderBackColor = HeaderBackColor;
    if (HeaderForeColor > 0)
        dialog->HeaderForeColor = HeaderForeColor;
    dialog->LoadImage();
}

void qdhtml::showDialog(QDialog *dialog, std::optional<int> Mode, QWidget *Owner)
{
    // setParent resets the window flags, so Qt::Dialog is added back to keep the dialog a separate
    // window rather than a child widget drawn inside Owner.
    if (Mode && Owner)
        dialog->setParent(Owner, dialog->windowFlags() | Qt::Dialog);
    if (Mode == 1) {
        // Deleted here rather than on closing, so the modal run never
        // outlives its dialog.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // If the dialog is destroyed during the run, guard turns null and the delete does nothing.
        QPointer<QDialog> guard(dialog);
        DialogSeam::execDialog(dialog);
        delete guard.data();
    } else {
        dialog->show();
    }
}
