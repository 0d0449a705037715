#pragma once

#include "hbqdHTMLSupport/HtmlDialogFrame.h"
#include "hbqdHTMLSupport/TableMarkup.h"

#include <array>

class LinkLabel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

// "HTML Table Generator": a nine-step wizard that builds the markup of an
// empty HTML table. Step 1 takes the table's settings, steps 2 to 8 one cell
// attribute for each column, step 9 shows the markup. Paste hands it back
// and returns to step 1 with every entry kept, for another table; the
// window stays open until the user closes it.
//
// The Columns and Rows boxes are held to 1..10 and to 1 or more whenever a
// step is shown, and rewritten to the whole numbers the markup uses, so the
// boxes always show what will be built.
class frmHTMLTable : public HtmlDialogFrame
{
    Q_OBJECT

public:
    explicit frmHTMLTable(QWidget *parent = nullptr);

    // Steps 1 to 7 (the user's steps 2 to 8) fill the column page from the
    // cell values, or store the page into them; other steps do nothing.
    void LoadTDArray(qint16 step);
    void WriteTDArray(qint16 step);
    // Builds TableHTML from the settings boxes and the cell values.
    void BuildTableHTML();

    qint16 CurrentStep() const { return m_currentStep; } // 0 to 8
    const QString &TableHTML() const { return m_tableHTML; }
    const TableMarkup::CellValues &TDArray() const { return m_tdArray; }

    QLabel *lblTitle = nullptr;
    QLabel *lblInstructions = nullptr;
    QStackedWidget *Frame1 = nullptr; // the pages "Frame1_0" (settings), "Frame1_1" (columns), "Frame1_2" (review)
    QLabel *lbl_tbl_title = nullptr;
    std::array<QLabel *, 8> lbl_tbl{};
    std::array<QLineEdit *, 8> txt_tbl{};
    std::array<QLabel *, 8> lbl_tbl_desc{};
    QLabel *lbl_td_title = nullptr;
    std::array<QLabel *, 10> lbl_td{};
    std::array<QLineEdit *, 10> txt_td{};
    LinkLabel *lbl_td_setall = nullptr;
    LinkLabel *lbl_td_clearall = nullptr;
    QPlainTextEdit *txtOut = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandBack = nullptr;
    QPushButton *CommandForward = nullptr;
    QPushButton *CommandFinish = nullptr;

signals:
    void SelectionMade(const QString &s);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildSettingsPage();
    QWidget *buildColumnPage();
    QWidget *buildReviewPage();
    TableMarkup::TableSettings settings() const;
    // Holds Columns and Rows to their bounds and writes them back as whole numbers.
    void boundCounts();
    void ShowWizardStep();
    void moveBy(int steps);
    void paste();
    void setAll();
    void clearAll();

    qint16 m_currentStep = 0;
    TableMarkup::CellValues m_tdArray;
    QString m_tableHTML; // what Paste hands back: the markup built when step 9 was last shown
};
