#include "hbqdHTMLSupport/frmHTMLTable.h"

#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/LinkLabel.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int LastStep = 8;
constexpr int SettingsPage = 0;
constexpr int ColumnPage = 1;
constexpr int ReviewPage = 2;

const QString StepTitles[LastStep + 1] = {
    QStringLiteral("1. Table Definition"),
    QStringLiteral("2. Specify Class Definitions For Table Columns."),
    QStringLiteral("3. Specify Width Definitions For Table Columns."),
    QStringLiteral("4. Specify Alignment Definitions For Table Columns."),
    QStringLiteral("5. Specify Vertical Alignment Definitions For Table Columns."),
    QStringLiteral("6. Specify Background Color Definitions For Table Columns."),
    QStringLiteral("7. Specify Additional Style Definitions For Table Columns."),
    QStringLiteral("8. Specify A Background Image For Table Columns."),
    QStringLiteral("9. Review Results."),
};

const QString ColumnNote = QStringLiteral(" Note that each row corresponds to a column.");

const QString StepInstructions[LastStep + 1] = {
    QStringLiteral("Define the number of rows and columns (maximum of 10) in the table.  Also, specify basic style "
                   "elements.")
        + ColumnNote,
    QStringLiteral("Define the Class for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Define the Width for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Define the Alignment for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Define the Vertical Alignment for each Table Column Definition.  Leave blank to skip.")
        + ColumnNote,
    QStringLiteral("Define the Background Color for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Define the Styles for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Define the Background Images for each Table Column Definition.  Leave blank to skip.") + ColumnNote,
    QStringLiteral("Review Results and Click Paste To Finish."),
};

struct SettingsBox {
    const char *label;
    const char *description;
};
// clang-format off
const SettingsBox SettingsBoxes[8] = {
    {"Columns:", "Enter number of columns in table."},
    {"Rows:", "Enter number of rows in table."},
    {"Cell Padding:", "Enter the cell padding."},
    {"Cell Spacing:", "Enter spacing between table cells."},
    {"Border:", "Enter 1 For a border, 0 for none."},
    {"Width:", "Enter width in pixels or percent."},
    {"Class:", "Enter in class of TBODY element."},
    {"Style:", "Enter in additional style of TBODY element."},
};
// clang-format on
enum SettingsIndex { ColumnsBox, RowsBox, PaddingBox, SpacingBox, BorderBox, WidthBox, ClassBox, StyleBox };

QFont fixedFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    return f;
}

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFont(fixedFont());
    SelectTextOnFocus(box);
    return box;
}

QLabel *makeHeading(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

frmHTMLTable::frmHTMLTable(QWidget *parent)
    : HtmlDialogFrame(QStringLiteral("frmHTMLTable"), QStringLiteral("HTML Table Generator"),
                      QStringLiteral("Creates HTML Code For Table Display."), parent)
{
    setWindowTitle(QStringLiteral("HTML Table Generator"));
    addScreenTitle(QStringLiteral("lblTitle"), QStringLiteral("lblInstructions"), lblTitle, lblInstructions);

    Frame1 = new QStackedWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->addWidget(buildSettingsPage());
    Frame1->addWidget(buildColumnPage());
    Frame1->addWidget(buildReviewPage());
    body()->addSpacing(6);
    body()->addWidget(Frame1, 1);

    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandBack = addCommandButton(QStringLiteral("CommandBack"), QStringLiteral("<< &Prev"));
    CommandForward = addCommandButton(QStringLiteral("CommandForward"), QStringLiteral("&Next >>"));
    CommandFinish = addCommandButton(QStringLiteral("CommandFinish"), QStringLiteral("&Paste"));
    connect(CommandCancel, &QPushButton::clicked, this, &QWidget::close);
    connect(CommandBack, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(CommandForward, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(CommandFinish, &QPushButton::clicked, this, &frmHTMLTable::paste);

    m_currentStep = 0;
    ShowWizardStep();
    finishLoad(450, 500);
}

QWidget *frmHTMLTable::buildSettingsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_0"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    lbl_tbl_title = makeHeading(QStringLiteral("lbl_tbl_title"), QStringLiteral("TABLE TITLE"), page);
    grid->addWidget(lbl_tbl_title, 0, 0, 1, 3);
    for (int i = 0; i < 8; ++i) {
        lbl_tbl[i] = new QLabel(QString::fromLatin1(SettingsBoxes[i].label), page);
        lbl_tbl[i]->setObjectName(QStringLiteral("lbl_tbl_%1").arg(i));
        txt_tbl[i] = makeBox(QStringLiteral("txt_tbl_%1").arg(i), page);
        txt_tbl[i]->setFixedWidth(72);
        lbl_tbl_desc[i] = new QLabel(QString::fromLatin1(SettingsBoxes[i].description), page);
        lbl_tbl_desc[i]->setObjectName(QStringLiteral("lbl_tbl_desc_%1").arg(i));
        lbl_tbl[i]->setBuddy(txt_tbl[i]);
        grid->addWidget(lbl_tbl[i], i + 1, 0);
        grid->addWidget(txt_tbl[i], i + 1, 1);
        grid->addWidget(lbl_tbl_desc[i], i + 1, 2);
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(9, 1);
    return page;
}

QWidget *frmHTMLTable::buildColumnPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_1"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    lbl_td_title = makeHeading(QStringLiteral("lbl_td_title"), QString(), page);
    grid->addWidget(lbl_td_title, 0, 0, 1, 2);
    for (int p = 0; p < TableMarkup::MaxColumns; ++p) {
        lbl_td[p] = new QLabel(QStringLiteral("<TD> %1:").arg(p + 1), page);
        lbl_td[p]->setObjectName(QStringLiteral("lbl_td_%1").arg(p));
        lbl_td[p]->setTextFormat(Qt::PlainText);
        txt_td[p] = makeBox(QStringLiteral("txt_td_%1").arg(p), page);
        lbl_td[p]->setBuddy(txt_td[p]);
        grid->addWidget(lbl_td[p], p + 1, 0);
        grid->addWidget(txt_td[p], p + 1, 1);
    }
    lbl_td_setall = new LinkLabel(QStringLiteral("lbl_td_setall"), QStringLiteral("Set All"), page);
    lbl_td_clearall = new LinkLabel(QStringLiteral("lbl_td_clearall"), QStringLiteral("Clear All"), page);
    connect(lbl_td_setall, &LinkLabel::clicked, this, &frmHTMLTable::setAll);
    connect(lbl_td_clearall, &LinkLabel::clicked, this, &frmHTMLTable::clearAll);
    auto *links = new QHBoxLayout;
    links->addWidget(lbl_td_setall);
    links->addSpacing(12);
    links->addWidget(lbl_td_clearall);
    links->addStretch(1);
    grid->addLayout(links, TableMarkup::MaxColumns + 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(TableMarkup::MaxColumns + 2, 1);
    return page;
}

QWidget *frmHTMLTable::buildReviewPage()
{
    txtOut = new QPlainTextEdit(this);
    txtOut->setObjectName(QStringLiteral("txtOut"));
    txtOut->setFont(fixedFont());
    txtOut->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtOut->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtOut->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Paste hands back the markup as built, never the box's text: the box
    // shows it and lets it be copied, but takes no typing.
    txtOut->setReadOnly(true);
    txtOut->setTabChangesFocus(true);
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Frame1_2"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtOut);
    return page;
}

TableMarkup::TableSettings frmHTMLTable::settings() const
{
    TableMarkup::TableSettings s;
    s.Columns = WholeNumberFromText(txt_tbl[ColumnsBox]->text());
    s.Rows = WholeNumberFromText(txt_tbl[RowsBox]->text());
    s.CellPadding = txt_tbl[PaddingBox]->text();
    s.CellSpacing = txt_tbl[SpacingBox]->text();
    s.Border = txt_tbl[BorderBox]->text();
    s.Width = txt_tbl[WidthBox]->text();
    s.TbodyClass = txt_tbl[ClassBox]->text();
    s.TbodyStyle = txt_tbl[StyleBox]->text();
    s.TDArray = m_tdArray;
    return s;
}

void frmHTMLTable::boundCounts()
{
    TableMarkup::TableSettings s = settings();
    s.Columns = std::clamp<qint64>(s.Columns, 1, TableMarkup::MaxColumns);
    s.Rows = TableMarkup::rowsThatFit(s);
    txt_tbl[ColumnsBox]->setText(QString::number(s.Columns));
    txt_tbl[RowsBox]->setText(QString::number(s.Rows));
}

void frmHTMLTable::LoadTDArray(qint16 step)
{
    if (step < 1 || step > 7)
        return;
    const int attribute = step - 1;
    lbl_td_title->setText(TableMarkup::AttributeNames[attribute]);
    const qint64 columns = settings().Columns;
    for (int p = 0; p < TableMarkup::MaxColumns; ++p) {
        const bool used = p < columns;
        lbl_td[p]->setEnabled(used); // drawn in the grey-text colour when not
        txt_td[p]->setEnabled(used);
        txt_td[p]->setText(used ? m_tdArray[attribute][p] : QString());
    }
}

void frmHTMLTable::WriteTDArray(qint16 step)
{
    if (step < 1 || step > 7)
        return;
    const int attribute = step - 1;
    for (int p = 0; p < TableMarkup::MaxColumns; ++p)
        m_tdArray[attribute][p] = txt_td[p]->isEnabled() ? txt_td[p]->text().trimmed() : QString();
}

void frmHTMLTable::BuildTableHTML()
{
    m_tableHTML = TableMarkup::BuildTableHTML(settings());
}

void frmHTMLTable::ShowWizardStep()
{
    boundCounts();
    if (m_currentStep >= 1 && m_currentStep <= 7) {
        LoadTDArray(m_currentStep);
    } else if (m_currentStep == LastStep) {
        BuildTableHTML();
        txtOut->setPlainText(QString(m_tableHTML).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
    Frame1->setCurrentIndex(m_currentStep == 0 ? SettingsPage : m_currentStep < LastStep ? ColumnPage : ReviewPage);
    lblTitle->setText(StepTitles[m_currentStep]);
    lblInstructions->setText(StepInstructions[m_currentStep]);
    enableWithReason(CommandBack, m_currentStep > 0, QStringLiteral("This is the first step."));
    enableWithReason(CommandForward, m_currentStep < LastStep, QStringLiteral("This is the last step."));
    enableWithReason(CommandFinish, m_currentStep == LastStep,
                     QStringLiteral("The table is pasted from the last step, 9. Review Results."));
}

void frmHTMLTable::moveBy(int steps)
{
    WriteTDArray(m_currentStep);
    m_currentStep = qint16(std::clamp(m_currentStep + steps, 0, LastStep));
    ShowWizardStep();
}

void frmHTMLTable::paste()
{
    emit SelectionMade(m_tableHTML);
    m_currentStep = 0;
    ShowWizardStep();
}

void frmHTMLTable::setAll()
{
    const qint64 columns = settings().Columns;
    const QString first = txt_td[0]->text().trimmed();
    for (int p = 0; p < columns && p < TableMarkup::MaxColumns; ++p)
        txt_td[p]->setText(first);
}

void frmHTMLTable::clearAll()
{
    const qint64 columns = settings().Columns;
    for (int p = 0; p < columns && p < TableMarkup::MaxColumns; ++p)
        txt_td[p]->clear();
}

void frmHTMLTable::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowNormalPointer();
    HtmlDialogFrame::changeEvent(event);
}
