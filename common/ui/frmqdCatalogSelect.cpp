#include "common/ui/frmqdCatalogSelect.h"

#include "common/ui/AppPictures.h"
#include "common/CatalogEntries.h"
#include "common/core/HbqdError.h"
#include "common/GeneralModule.h"
#include "common/ui/GridColumn.h"
#include "common/ui/ReportList.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The full-path column shows once the window is this much wider than at load.
constexpr int WidenTwips = 300;
constexpr int FullPathWidthTwips = 5700;
// The editor's picker: its width and its columns' widths.
constexpr int EditorWidthPixels = 770;
constexpr int EditorColumnTwips[] = {2160, 2880, 1440, 4370};
// A client area of 5280 twips under the editor's header.
constexpr int EditorHeightTwips = 5280;

HeaderLook headerLook(frmqdCatalogSelect::Variant variant)
{
    switch (variant) {
    case frmqdCatalogSelect::Variant::Editor:
        return HeaderLook::editorDialogs();
    case frmqdCatalogSelect::Variant::SingleSend:
        return {.height = 45, .picture = QStringLiteral("frmsingle1catalog")};
    case frmqdCatalogSelect::Variant::MainProgram:
        break;
    }
    return {};
}
} // namespace

frmqdCatalogSelect::frmqdCatalogSelect(QWidget *parent, Variant variant)
    : DialogFrame(QStringLiteral("frmqdCatalogSelect"), parent, headerLook(variant)),
      m_variant(variant)
{
    setWindowTitle(QStringLiteral("File Catalog - Select Item"));
    ListView1 = new ReportList(QStringLiteral("ListView1"),
                               {QStringLiteral("File Name"), QStringLiteral("Description"),
                                QStringLiteral("Category"), QStringLiteral("FullFileName")},
                               this);
    body()->addWidget(ListView1, 1);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmqdCatalogSelect::select);

    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Select"));
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("&Cancel"));
    connect(CommandSave, &QPushButton::clicked, this, &frmqdCatalogSelect::select);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::hide);

    if (variant == Variant::Editor) {
        for (int c = 0; c < 4; ++c)
            ListView1->setColumnWidth(c, twipsToPixels(EditorColumnTwips[c]));
        // The list reaches from edge to edge, 10 pixels from the rules and the buttons.
        body()->setContentsMargins(0, 10, 0, 10);
        resize(EditorWidthPixels, twipsToPixels(EditorHeightTwips));
        // The editor's picker keeps its buttons' own widths.
        finishLoad(nullptr);
        resize(EditorWidthPixels, height());
        m_loadSize = size();
        setMinimumSize(m_loadSize);
        Image1->hide();
        PrintHeaderText(QStringLiteral("Select Catalogued Message"), QString(),
                        QStringLiteral("Select a file from the catalog."));
        return;
    }
    ListView1->setColumnWidth(0, 200);
    ListView1->setColumnWidth(1, 260);
    ListView1->setColumnWidth(2, 120);
    resize(640, 400);
    finishLoad(CommandSave, CommandCancel);
    m_loadSize = size();
    setMinimumSize(m_loadSize);
    ListView1->setColumnHidden(FullFileNameColumn, true);
}

void frmqdCatalogSelect::LoadData()
{
    const QIcon picture = AppPictures::listPicture(QStringLiteral("importfile"));
    std::vector<qdcatalogitem> entries;
    try {
        entries = CatalogEntries::read(m_connection);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Error Reading The Message Catalog.  ") + e.message());
        return;
    }
    // Every row is listed, also when two entries name the same file: the key
    // is kept per row, not looked up by path.
    for (const qdcatalogitem &item : entries)
        ListView1->addRow({item.BaseFileName, item.Description, item.Category, item.FileName}, item.FileName,
                          picture);
}

void frmqdCatalogSelect::select()
{
    const QVariant key = ListView1->selectedKey();
    if (!key.isValid()) {
        ShowErrorMessage(QStringLiteral("Invalid Selection"));
        return;
    }
    m_selection = key.toString();
    m_cancelled = false;
    hide();
}

// Escape anywhere in the window, and the frame, end here.
void frmqdCatalogSelect::reject()
{
    m_cancelled = true;
    DialogFrame::reject();
}

void frmqdCatalogSelect::setPosition(float sngLeft, float sngTop)
{
    move(x(), twipsToPixels(qRound(sngTop)));
    move(twipsToPixels(qRound(sngLeft)), y());
}

void frmqdCatalogSelect::resizeEvent(QResizeEvent *event)
{
    DialogFrame::resizeEvent(event);
    if (m_variant == Variant::Editor || m_loadSize.isEmpty() || width() < m_loadSize.width())
        return;
    const bool wide = width() > m_loadSize.width() + twipsToPixels(WidenTwips);
    if (wide && ListView1->isColumnHidden(FullFileNameColumn)) {
        ListView1->setColumnHidden(FullFileNameColumn, false);
        ListView1->setColumnWidth(FullFileNameColumn, twipsToPixels(FullPathWidthTwips));
    } else if (!wide) {
        ListView1->setColumnHidden(FullFileNameColumn, true);
    }
}
