#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;
struct DialogData;
class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QVBoxLayout;

// How a program's dialogs draw their header strip: its height, its picture,
// the colour of its texts and the font and places of a printed header text
// (DialogFrame::PrintHeaderText).
struct HeaderLook {
    int height = 60;
    // The name of a picture of the header-images folder, without ".gif";
    // empty: the window's name in lower case.
    QString picture;
    // No picture and no header colour: the strip keeps the window's own
    // colours (and its texts the window's text colour).
    bool plain = false;
    QColor textColor = Qt::white;
    QString printFamily = QStringLiteral("Verdana");
    int titlePoints = 16;
    QPoint titleAt{90, 7};
    int subtitlePoints = 10;
    QPoint subtitleAt{90, 35};

    // The message editor's dialogs: a strip 45 pixels high with the picture
    // "frmeditor1.gif", black texts, printed in Arial 14 and 8 point bold.
    static HeaderLook editorDialogs();
    // The dialogs whose strip loads no picture and no header colour.
    static HeaderLook plainStrip();
};

// The frame of every dialog: a header strip across the top (the picture
// "<window name>.gif" from the header-images folder over the header colour,
// the 32 x 32 header picture, a title and an instruction text), a body for
// the dialog's own controls and a row of command buttons at the bottom
// right. On load it applies the user font, gives the buttons one width,
// fits the dialog to the screen (at most 1024 x 700, the body scrolling when
// its controls need more) and centres it; a Help button opens the dialog's
// help page.
class DialogFrame : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString HelpCode READ HelpCode CONSTANT)

public:
    // windowName: the dialog's own name ("frmqdDatabaseLocation"); it names
    // the object, the help code (in lower case) and the header picture.
    DialogFrame(const QString &windowName, QWidget *parent = nullptr, const HeaderLook &look = {});

    QString HelpCode() const { return m_helpCode; }

    // Every dialog is handed the program's one connection and record-ID
    // generator by its opener (until then the connection is an unopened one,
    // so a forgotten hand-over fails as a database error, never a crash);
    // windows that make no records keep the generator for the opener's sake.
    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
    // What this dialog was handed, for the dialogs it opens in turn.
    DialogData dialogData() const;

protected:
    // Names the title and instruction labels (some dialogs call them
    // lblScreenTitle and lblScreenInstructions) and sets their texts.
    void setHeaderTexts(const QString &title, const QString &instruction,
                        const QString &titleName = QStringLiteral("lblTitle"),
                        const QString &instructionName = QStringLiteral("lblDesc"));
    QVBoxLayout *body() const { return m_body; }
    // The bottom row: controls inserted at its start stand left of the buttons.
    QHBoxLayout *buttonRow() const { return m_buttons; }
    // Shows "<name>.gif" from the header-images folder in place of the
    // window's own picture (a missing picture leaves the header colour).
    void setHeaderPicture(const QString &name);
    QPushButton *addCommandButton(const QString &objectName, const QString &caption);
    // A status bar below the body's widgets, made into bar, with one panel
    // (the returned label, "statusPanel") across its width.
    QLabel *addStatusBar(QStatusBar *&bar);
    // A progress bar, hidden until a long run shows it; the caller places it.
    QProgressBar *makeProgressBar(const QString &objectName = QStringLiteral("ProgressBar1"));
    // A Help button that opens this dialog's help page.
    QPushButton *addHelpButton(const QString &objectName = QStringLiteral("CommandHelp"),
                               const QString &caption = QStringLiteral("&Help"));
    // The load steps shared by every dialog: user font, one width for the
    // given buttons (up to four), centring.
    void finishLoad(QAbstractButton *first, QAbstractButton *second = nullptr,
                    QAbstractButton *third = nullptr, QAbstractButton *fourth = nullptr);

    // Draws the header text into the strip in place of the title and
    // instruction labels: the two title parts on one line, the subtitle below.
    void PrintHeaderText(const QString &firstTitle, const QString &secondTitle, const QString &subtitle);

    // Help for this dialog; the editor's dialogs use their own help pages.
    virtual void showHelp();

    void changeEvent(QEvent *event) override;

    QWidget *picHdr = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *titleLabel = nullptr;
    QLabel *instructionLabel = nullptr;

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;

private:
    // The window opens no larger than a 1024 x 700 screen (or the screen it
    // is on) holds; a body too tall or wide for it scrolls.
    void fitScreen();

    QString m_helpCode;
    int m_headerHeight = 60;
    QWidget *m_bodyHost = nullptr;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};
