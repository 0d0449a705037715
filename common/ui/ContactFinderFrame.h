#pragma once

#include "common/ContactSearch.h"
#include "common/ui/DialogFrame.h"

#include <optional>

class HbqdError;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What both "Find A Contact" windows (the main program's search window and
// the single-send program's picker) share: the window's name and caption,
// the search row ("Search:", the text box, the search type and "&Search")
// and how a search request is read and a refused search is told.
class ContactFinderFrame : public DialogFrame
{
    Q_OBJECT

public:
    QLabel *lblSearch = nullptr;
    QLineEdit *txt = nullptr;
    QComboBox *cmbSearchType = nullptr;
    QPushButton *CommandSearch = nullptr;

protected:
    // look: the program's header strip for the window.
    explicit ContactFinderFrame(QWidget *parent, const HeaderLook &look = {});

    // Adds the search row to the body; the subclass connects CommandSearch.
    void buildSearchRow();
    // The search the row asks for; nothing, having told the user why, when
    // the typed value does not suit the search type.
    std::optional<ContactSearch::Search> requestedSearch() const;
    // Tells the user the database refused the search.
    static void showSearchRefused(const HbqdError &error);
};
