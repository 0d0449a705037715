#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class HtmlDialogFrame;
class QDialog;
class QWidget;
class frmHTMLColorPicker;
class frmHTMLEncode;
class frmHTMLSymbols;
class frmHTMLTable;

// The HTML aids library's one public class. Its client (the message editor)
// makes one object, sets the header look once and opens the dialogs from it:
// the character entity table, the colour picker, the URL encoder and the
// table wizard. Every result a dialog hands back arrives as SelectionMade,
// with a code naming its kind; the dialog stays open for more.
//
// Each kind of dialog is held by the last Show call that made one: only that
// dialog's results are forwarded, an older one of the same kind stays open
// but reaches nobody. The library keeps no data, file or setting.
class qdhtml : public QObject
{
    Q_OBJECT

public:
    // The codes of SelectionMade.
    enum : int { EntityCode = 1, TableOrEncodeCode = 2, ColorCode = 3 };

    explicit qdhtml(QObject *parent = nullptr);

    // The header look of the dialogs opened from now on: the picture's path,
    // the strip's colours (red in the lowest byte, then green, then blue;
    // only values above 0 are handed on), whether the dialogs get the look
    // at all and whether they draw their title and instructions on it.
    QString HeaderImage;
    qint32 HeaderBackColor = 0;
    qint32 HeaderForeColor = 0;
    bool UseHeaderImage = false;
    bool WriteHeaderTitle = false;
    // Kept for the client's sake; nothing reads them.
    float CurrentMouseX = 0;
    float CurrentMouseY = 0;
    qint32 Hwnd = 0;

    // Each Show call opens a new dialog of its kind. Without a Mode the
    // dialog is shown modeless and without an owner, whatever Owner is;
    // Mode 1 shows it modal (the call returns when it has closed), any other
    // Mode modeless; Owner, when given with a Mode, owns the window.
    // ShowWizard opens nothing: it says the feature is not implemented.
    void ShowWizard(std::optional<int> Mode = std::nullopt, QWidget *Owner = nullptr);
    void frmTable_SelectionMade(const QString &s);
    void ShowTable(std::optional<int> Mode = std::nullopt, QWidget *Owner = nullptr);
    void frmColorPicker_SelectionMade(const QString &s);
    void ShowColor(std::optional<int> Mode = std::nullopt, QWidget *Owner = nullptr);
    void frmSymbols_SelectionMade(const QString &s);
    void ShowSymbols(std::optional<int> Mode = std::nullopt, QWidget *Owner = nullptr);
    void frmEncode_SelectionMade(const QString &s);
    // The encoder always opens in its mode 1, whatever Mode says of showing.
    void ShowURLEncode(std::optional<int> Mode = std::nullopt, QWidget *Owner = nullptr);

    // The newest dialog of each kind, while it is open.
    frmHTMLTable *frmTable() const;
    frmHTMLColorPicker *frmColorPicker() const;
    frmHTMLSymbols *frmSymbols() const;
    frmHTMLEncode *frmEncode() const;

signals:
    // s: the fragment; nCode: 1 entity table, 2 table wizard or URL encoder,
    // 3 colour picker.
    void SelectionMade(const QString &s, int nCode);

private:
    // Takes the place of the dialog held for its kind: the one held before
    // no longer forwards its results.
    template <class Dialog>
    void hold(QPointer<Dialog> &reference, Dialog *dialog, void (qdhtml::*handler)(const QString &));
    void dressHeader(HtmlDialogFrame *dialog);
    static void showDialog(QDialog *dialog, std::optional<int> Mode, QWidget *Owner);

    QPointer<frmHTMLTable> m_frmTable;
    QPointer<frmHTMLColorPicker> m_frmColorPicker;
    QPointer<frmHTMLSymbols> m_frmSymbols;
    QPointer<frmHTMLEncode> m_frmEncode;
};
