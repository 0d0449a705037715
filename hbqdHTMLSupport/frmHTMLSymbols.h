#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

// "HTML Entities": the character codes 32 to 255 with their character and
// the text that writes each in HTML (the character itself, a named entity
// for the accented Latin letters, a numeric reference otherwise). A double
// click on a row hands its HTML text back; the window stays open.
//
// The codes are those of the old single-byte code page the entities were
// chosen for (Windows-1252), shown the same whatever the locale.
class frmHTMLSymbols : public QDialog
{
    Q_OBJECT

public:
    explicit frmHTMLSymbols(QWidget *parent = nullptr);

    // The HTML text of a code: the character, "&quot;", "&amp;", "&lt;",
    // "&gt;", "&Agrave;" and its kin from 192 to 255, else "&#n;".
    static QString EntityText(int code);

    QTreeWidget *ListView1 = nullptr;
    QPushButton *CommandExit = nullptr;

signals:
    void SelectionMade(const QString &s);

private:
    void fillList();
    void chooseSelectedRow();
};
