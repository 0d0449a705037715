#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The frame three of the HTML aids' dialogs share (the colour picker, the URL
// encoder and the table wizard): a header strip 45 pixels high across the
// top with two rule lines under it, the dialog's own controls below and its
// command buttons at the bottom right.
//
// The strip is plain (the window colour, no picture, no text) until the
// library's client asks for its header look: it hands over the header
// settings and calls LoadImage. The look is the client's to give, not the
// program settings' as in common/ui's DialogFrame: the library keeps no
// setting of its own and serves a program whose header is not the main
// program's.
class HtmlDialogFrame : public QDialog
{
    Q_OBJECT

public:
    // The header settings, kept until LoadImage applies them. Colours are
    // 32-bit colour values with red in the lowest byte, then green, then
    // blue (0x0000FF is red).
    bool WriteHeaderTitle = false;
    qint32 HeaderBackColor = 0;
    qint32 HeaderForeColor = 0;
    QString HeaderImage; // the path of the header picture

    // Paints the strip in the header colours, shows the header picture (a
    // missing or unreadable file leaves the plain colour, silently) and,
    // when WriteHeaderTitle is set, draws the dialog's title and instructions.
    void LoadImage();

    // A colour value as above, as a colour.
    static QColor colorFromValue(qint32 value);

    QWidget *picHdr = nullptr;
    QFrame *pichdrline1 = nullptr;
    QFrame *pichdrline2 = nullptr;

protected:
    // windowName names the object; headerTitle and headerInstructions are
    // what LoadImage draws on the strip when asked to.
    HtmlDialogFrame(const QString &windowName, const QString &headerTitle, const QString &headerInstructions,
                    QWidget *parent);

    QVBoxLayout *body() const { return m_body; }
    QPushButton *addCommandButton(const QString &objectName, const QString &caption);
    // The 32 x 32 picture Image1 with a bold screen title and its
    // instructions beside it, at the top of the body (the encoder and the
    // wizard name the two labels differently).
    void addScreenTitle(const QString &titleName, const QString &instructionsName, QLabel *&title,
                        QLabel *&instructions);
    // The load's last steps: the window takes its size, keeps it as its
    // least and is centred on the screen.
    void finishLoad(int width, int height);

    // Draws the two texts on the strip: the title in 14-point bold, the
    // instructions in 8-point bold below it, both 75 pixels from the left.
    void PrintHeaderText(const QString &title, const QString &instructions);

    QLabel *Image1 = nullptr;

private:
    QString m_headerTitle;
    QString m_headerInstructions;
    QVBoxLayout *m_body = nullptr;
    QHBoxLayout *m_buttons = nullptr;
};
