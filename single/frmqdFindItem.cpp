#include "single/frmqdFindItem.h"

#include "common/ContactSearch.h"
#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/AppPictures.h"
#include "common/ui/ContactSearchColumns.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/GridColumn.h"
#include "common/ui/ReportList.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ContactSearch;

// The single-send program's directory search has a strip of its own.
frmqdFindItem::frmqdFindItem(QWidget *parent)
    : ContactFinderFrame(parent, HeaderLook{.height = 45, .picture = QStringLiteral("frmsingle1find")})
{
    buildSearchRow();
    connect(CommandSearch, &QPushButton::clicked, this, &frmqdFindItem::search);

    ListView1 = new ReportList(QStringLiteral("ListView1"), columnCaptions(), this);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < ColumnCount; ++c)
        setColumnTwips(c, ContactSearchColumns::LoadTwips[c]);
    connect(ListView1, &QTreeWidget::itemActivated, this, &frmqdFindItem::select);
    body()->addWidget(ListView1, 1);
    lblMsg = new QLabel(QStringLiteral("* Double Click On Item To Select."), this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    body()->addWidget(lblMsg);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("Selec&t"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandHelp = addHelpButton();
    connect(CommandSave, &QPushButton::clicked, this, &frmqdFindItem::select);
    connect(CommandCancel, &QPushButton::clicked, this, &frmqdFindItem::reject);

    resize(770, 380);
    finishLoad(CommandSave, CommandCancel, CommandHelp);
    resize(770, height());
    setMinimumSize(size());
    CenterForm(this);
    // The picker offers no help.
    CommandHelp->hide();
}

void frmqdFindItem::setColumnTwips(int column, int twips)
{
    ListView1->setColumnHidden(column, twips == 0);
    if (twips > 0)
        ListView1->setColumnWidth(column, twipsToPixels(twips));
}

void frmqdFindItem::DoEmailSearch(const QString &text)
{
    txt->setText(text);
    cmbSearchType->setCurrentIndex(0);
    if (!text.trimmed().isEmpty())
        search();
}

void frmqdFindItem::RedoLastSearch()
{
    search();
}

void frmqdFindItem::search()
{
    const std::optional<Search> request = requestedSearch();
    if (!request)
        return;
    const SearchMode mode = request->mode;
    CompactRows found = foundRows();
    try {
        run(m_connection, *request, found);
    } catch (const HbqdError &e) {
        showSearchRefused(e);
        return;
    }
    ContactSearchColumns::showFor(
        mode, [this](int column, const QString &caption) { ListView1->headerItem()->setText(column, caption); },
        [this](int column, int twips) { setColumnTwips(column, twips); });
    ListView1->clear();
    const QIcon picture = AppPictures::listPicture(QStringLiteral("contact"));
    for (int row = 0; row < found.size(); ++row) {
        QStringList texts;
        for (int column = 0; column < ColumnCount; ++column)
            texts << found.text(row, column);
        ListView1->addRow(texts, texts.value(Account), picture);
    }
    ListView1->sortAgain();
    m_lastSearchMode = mode;
}

void frmqdFindItem::select()
{
    const QList<QTreeWidgetItem *> chosen = ListView1->selectedItems();
    if (chosen.isEmpty()) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("Invalid Selection."));
        return;
    }
    m_selection = chosen.first()->text(EmailAddress);
    m_cancelled = false;
    accept();
}

void frmqdFindItem::reject()
{
    m_cancelled = true;
    DialogFrame::reject();
}
