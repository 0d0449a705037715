/*
 * Builds the contact finder dialog's search row and turns the typed text into a search.
 * requestedSearch reads the mode from the chosen item's data and reads the text; when the input is
 * refused, it shows the refusal message. showSearchRefused reports a search that failed with an
 * error. Both restore the normal pointer before showing their message.
 */
#include "common/ui/ContactFinderFrame.h"

#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/ContactSearchColumns.h"
#include "common/ui/DialogHelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ContactFinderFrame::ContactFinderFrame(QWidget *parent, const HeaderLook &look)
    : DialogFrame(QStringLiteral("frmqdFindItem"), parent, look)
{
    setWindowTitle(QStringLiteral("Find A Contact"));
}

void ContactFinderFrame::buildSearchRow()
{
    lblSearch = new QLabel(QStringLiteral("Search:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txt"));
    SelectTextOnFocus(txt);
    cmbSearchType = new QComboBox(this);
    cmbSearchType->setObjectName(QStringLiteral("cmbSearchType"));
    ContactSearchColumns::fillTypeBox(cmbSearchType);
    CommandSearch = new QPushButton(QStringLiteral("&Search"), this);
    CommandSearch->setObjectName(QStringLiteral("CommandSearch"));
    // Kept from becoming the dialog's default button when it takes focus.
    CommandSearch->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(lblSearch);
    // Stretch factor 1 gives the text box all the spare width in the row.
    row->addWidget(txt, 1);
    row->addWidget(cmbSearchType);
    row->addWidget(CommandSearch);
    body()->addLayout(row);
}

std::optional<ContactSearch::Search> ContactFinderFrame::requestedSearch() const
{
    const auto mode = ContactSearch::SearchMode(cmbSearchType->currentData().toInt());
    ContactSearch::Refusal refusal;
    std::optional<ContactSearch::Search> request = ContactSearch::read(mode, txt->text(), &refusal);
    // An empty optional means the input was refused; it is returned to the caller after the
    // message has been shown.
    if (!request) {
        ShowNormalPointer();
        ShowErrorMessage(refusal.message);
    }
    return request;
}

void ContactFinderFrame::showSearchRefused(const HbqdError &error)
{
    ShowNormalPointer();
    ShowErrorMessage(QStringLiteral("Cannot Search.  ") + error.message());
}
