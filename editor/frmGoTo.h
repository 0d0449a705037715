#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmMDI;

// "Go To...": the frame's modeless window that moves the active document's
// caret to a numbered line (as the body shows lines), to the start or to
// the end. A successful "&GO", "&Close" and the close box unload it.
class frmGoTo : public QDialog
{
    Q_OBJECT

public:
    explicit frmGoTo(frmMDI *frame);

    QRadioButton *GotoStart = nullptr;
    QRadioButton *GotoLine = nullptr;
    QRadioButton *GoToEnd = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtGo = nullptr;
    QPushButton *cmdGo = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void refreshGo();
    void go();

    frmMDI *m_frame;
};
