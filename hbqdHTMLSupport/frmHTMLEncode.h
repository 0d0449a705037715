#pragma once

#include "hbqdHTMLSupport/HtmlDialogFrame.h"
#include "hbqdHTMLSupport/hbURLEncode.h"

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// "Encode": the user types or pastes a text and sees its URL encoding while
// typing; Insert hands the encoding back (as often as the user likes) and
// the window stays open. The output box is read-only: its text can be
// selected and copied, and Tab leaves it like any other box.
class frmHTMLEncode : public HtmlDialogFrame
{
    Q_OBJECT

public:
    explicit frmHTMLEncode(QWidget *parent = nullptr);

    // Mode 1 gives the screen title and instructions of the editor's use;
    // any other value is only kept.
    void setMode(qint16 mode);
    qint16 Mode() const { return m_mode; }

    QLabel *lblScreenTitle = nullptr;
    QLabel *lblScreenInstructions = nullptr;
    QPlainTextEdit *txtInput = nullptr;
    QLabel *lblInstructions2 = nullptr;
    QPlainTextEdit *txtOutput = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandSave = nullptr;

signals:
    void SelectionMade(const QString &s);

private:
    void encodeInput();

    qint16 m_mode = 0;
    std::unique_ptr<hbURLEncode> m_encoder; // made at the input's first change
};
