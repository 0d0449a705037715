#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Confirm Action": the single-send program's own question and notice box,
// an icon and a one-line message with Yes and No, or with one OK button.
// Its width follows the message; its height is fixed. Only ConfirmAction
// and ShowDialogMessage open it: they load it, set it up, place it, show it
// modally and read Response. Closing it by its frame counts as No.
class frmDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int ResponseYes = 6;
    static constexpr int ResponseNo = 7;

    explicit frmDialog(QWidget *parent = nullptr);

    // 1: a notice with one "OK" button and the information icon; any other
    // value keeps the question's Yes and No.
    void setMode(int mode);
    void setTitle(const QString &title) { setWindowTitle(title); }
    // Sets the message and widens or narrows the window to it.
    void setMessage(const QString &message);
    // ResponseYes once Yes or OK was pressed, else ResponseNo.
    int Response() const { return m_response; }

    QLabel *Image1 = nullptr;
    QLabel *lblMsg = nullptr;
    QPushButton *cmdYes = nullptr;
    QPushButton *cmdNo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showIcon(const QString &key);
    void arrange();

    int m_mode = 0;
    int m_response = ResponseNo;
};
