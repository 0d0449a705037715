#include "hbqdHTMLSupport/frmHTMLSymbols.h"

#include "common/GeneralModule.h"
#include "hbQDSupport/core/AnsiText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The HTML 4 names of the Latin-1 letters 192 to 255, in code order; the
// three codes that are no letters (208, 215, 247) have none.
const char *const LatinLetterNames[64] = {
    "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig", "Ccedil", // 192
    "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc", "Iuml",   // 200
    nullptr,  "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",  nullptr,  // 208
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN", "szlig",  // 216
    "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig", "ccedil", // 224
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc", "iuml",   // 232
    "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",  nullptr,  // 240
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn", "yuml",   // 248
};

} // namespace

QString frmHTMLSymbols::EntityText(int code)
{
    switch (code) {
    case 34:
        return QStringLiteral("&quot;");
    case 38:
        return QStringLiteral("&amp;");
    case 60:
        return QStringLiteral("&lt;");
    case 62:
        return QStringLiteral("&gt;");
    default:
        break;
    }
    if (code >= 32 && code <= 126)
        return QString(QChar(code));
    if (code >= 192 && code <= 255 && LatinLetterNames[code - 192])
        return u'&' + QLatin1String(LatinLetterNames[code - 192]) + u';';
    return QStringLiteral("&#%1;").arg(code);
}

frmHTMLSymbols::frmHTMLSymbols(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHTMLSymbols"));
    setWindowTitle(QStringLiteral("HTML Entities"));
    setAttribute(Qt::WA_DeleteOnClose);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setHeaderLabels({QStringLiteral("Char"), QStringLiteral("Entity")});
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    ListView1->setFont(fixed);
    ListView1->header()->setStretchLastSection(true);
    ListView1->setColumnWidth(0, 60);

    CommandExit = new QPushButton(QStringLiteral("Close"), this);
    CommandExit->setObjectName(QStringLiteral("CommandExit"));
    CommandExit->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 7, 7);
    buttons->addStretch(1);
    buttons->addWidget(CommandExit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);

    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &frmHTMLSymbols::chooseSelectedRow);
    connect(CommandExit, &QPushButton::clicked, this, &QWidget::close);

    fillList();
    resize(260, 420);
    setMinimumSize(size());
    CenterForm(this);
}

void frmHTMLSymbols::fillList()
{
    QList<QTreeWidgetItem *> rows;
    rows.reserve(224);
    for (int code = 32; code <= 255; ++code) {
        auto *row = new QTreeWidgetItem;
        row->setData(0, Qt::UserRole, QStringLiteral("%1k").arg(code)); // the row's key
        row->setText(0, AnsiText::decodeWindows1252(QByteArray(1, char(code))));
        row->setText(1, EntityText(code));
        rows << row;
    }
    ListView1->addTopLevelItems(rows);
}

void frmHTMLSymbols::chooseSelectedRow()
{
    const QList<QTreeWidgetItem *> selected = ListView1->selectedItems();
    if (selected.isEmpty())
        return; // a double click beside the rows chooses nothing
    emit SelectionMade(selected.first()->text(1));
}
