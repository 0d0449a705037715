#pragma once

#include <QColor>
#include <QDialog>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "About": the program's product name and version, its copyright line and
// the licence agreement, read-only. The main program and the editor open it
// the same way with their own licence file and header picture. It opens
// maximised and, unlike the other dialogs, keeps the system font and its own
// button width. It reads no setting and no database.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // The licence text's file name in the folder of the read-only files;
    // blank means "lic.txt".
    QString LicenseFile;
    void setAlternateImageBackColor(const QColor &color);
    // A picture that replaces the standard header; a file that does not load
    // leaves the strip in its background colour.
    void setAlternateImage(const QString &path);
    // Shows the licence text (nothing when the file cannot be read).
    void LoadData();
    // Lays out the standard header of a window (the controls named picShip,
    // picTitle, LineTitleGray and LineTitleWhite) and writes the title in it.
    static void localSetFormTitle(QWidget *form, const QString &title);

    // "<product> v.<major>.<minor>.<revision>", the numbers as plain integers.
    static QString productAndVersion(const QString &product, int major, int minor, int revision);

    QLabel *picShip = nullptr;
    QLabel *picTitle = nullptr;
    QFrame *LineTitleGray = nullptr;
    QFrame *LineTitleWhite = nullptr;
    QLabel *altPic = nullptr;
    QLabel *lblAppName = nullptr;
    QLabel *lblCopyright = nullptr;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtLicense = nullptr;
    QPushButton *CommandOK = nullptr;
    QLabel *Image1 = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOut();

    QSize m_initialSize;
};

// Opens the About box modally as the Help menu does: the licence file, the
// header colour and the header picture (from the header-images folder).
void openAboutBox(QWidget *owner, const QString &licenseFile = QStringLiteral("tsllic.txt"),
                  const QString &headerPicture = QStringLiteral("frmabout.gif"));
