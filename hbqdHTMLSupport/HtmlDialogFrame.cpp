/*
 * Builds the frame shared by the HTML aids' dialogs: a painted header strip, two one-pixel rules,
 * a body layout and a button row, stacked with no margins or spacing. Subclasses fill the body
 * through body() and addScreenTitle, add buttons with addCommandButton and end with finishLoad.
 * The constructor makes picHdr a HeaderStrip, which the static_casts in LoadImage and
 * PrintHeaderText rely on.
 */
#include "hbqdHTMLSupport/HtmlDialogFrame.h"

#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HeaderHeight = 45;

// The strip: its colour, its picture drawn at the top left as loaded, and the
// two header texts when they have been printed.
class HeaderStrip : public QWidget
{
public:
    explicit HeaderStrip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picHdr"));
        setFixedHeight(HeaderHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Starts in the window colour, so the strip looks plain until setColors.
        m_back = palette().color(QPalette::Window);
    }

    void setColors(const QColor &back, const QColor &fore)
    {
        m_back = back;
        m_fore = fore;
        update();
    }
    void setPicture(const QString &path)
    {
        setProperty(AppPictures::HeaderPictureProperty, path);
        // Reset first, so an empty path or failed load leaves no earlier picture behind.
        m_picture = QPixmap();
        if (!path.isEmpty())
            m_picture.load(path);
        update();
    }
    void printText(const QString &title, const QString &instructions)
    {
        m_title = title;
        m_instructions = instructions;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_back);
        // Drawn at its own size, unscaled; anything below the 45-pixel strip is clipped.
        if (!m_picture.isNull())
            p.drawPixmap(0, 0, m_picture);
        if (m_title.isEmpty() && m_instructions.isEmpty())
            return;
        p.setPen(m_fore);
        // Arial where the system has it, a sans-serif face otherwise.
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setBold(true);
        f.setItalic(false);
        f.setPointSize(14);
        p.setFont(f);
        // drawText takes the baseline, so adding the ascent puts the text's top 3 pixels (title)
        // and 25 pixels (instructions) below the strip's top.
        p.drawText(75, 3 + p.fontMetrics().ascent(), m_title);
        f.setPointSize(8);
        p.setFont(f);
        p.drawText(75, 25 + p.fontMetrics().ascent(), m_instructions);
    }

private:
    QColor m_back;
    QColor m_fore;
    QPixmap m_picture;
    QString m_title;
    QString m_instructions;
};

QFrame *makeRule(const QString &name, QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(name);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setFixedHeight(1);
    return rule;
}

} // namespace

HtmlDialogFrame::HtmlDialogFrame(const QString &windowName, const QString &headerTitle,
                                 const QString &headerInstructions, QWidget *parent)
    : QDialog(parent), m_headerTitle(headerTitle), m_headerInstructions(headerInstructions)
{
    setObjectName(windowName);
    // The dialog deletes itself when closed, so a held pointer dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    picHdr = new HeaderStrip(this);
    pichdrline1 = makeRule(QStringLiteral("pichdrline1"), this);
    pichdrline1->setForegroundRole(QPalette::Mid);
    pichdrline2 = makeRule(QStringLiteral("pichdrline2"), this);
    // A plain-shadow line draws in its foreground role's colour: Mid above, Light below.
    pichdrline2->setForegroundRole(QPalette::Light);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(10, 8, 10, 4);
    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(10, 6, 10, 10);
    // The stretch comes first, so buttons added later sit at the right.
    m_buttons->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(picHdr);
    outer->addWidget(pichdrline1);
    outer->addWidget(pichdrline2);
    // Stretch factor 1 gives any extra height to the body; strip, rules and buttons keep their own
    // height.
    outer->addLayout(m_body, 1);
    outer->addLayout(m_buttons);
}

QColor HtmlDialogFrame::colorFromValue(qint32 value)
{
    // Unsigned, so the shifts are well defined for negative values; the top byte is ignored.
    // Example: 0x00FF8000 gives red 0, green 128, blue 255.
    const auto v = static_cast<quint32>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void HtmlDialogFrame::LoadImage()
{
    auto *strip = static_cast<HeaderStrip *>(picHdr);
    strip->setColors(colorFromValue(HeaderBackColor), colorFromValue(HeaderForeColor));
    strip->setPicture(HeaderImage);
    // When WriteHeaderTitle is false, texts printed earlier stay on the strip.
    if (WriteHeaderTitle)
        PrintHeaderText(m_headerTitle, m_headerInstructions);
}

void HtmlDialogFrame::PrintHeaderText(const QString &title, const QString &instructions)
{
    static_cast<HeaderStrip *>(picHdr)->printText(title, instructions);
    // Runs pending events so the repaint queued by printText shows now, not after the caller
    // returns.
    QCoreApplication::processEvents();
}

QPushButton *HtmlDialogFrame::addCommandButton(const QString &objectName, const QString &caption)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    // Not auto-default, so a button taking focus does not become the one Enter presses.
    button->setAutoDefault(false);
    m_buttons->addWidget(button);
    return button;
}

void HtmlDialogFrame::addScreenTitle(const QString &titleName, const QString &instructionsName, QLabel *&title,
                                     QLabel *&instructions)
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(32, 32);
    Image1->setScaledContents(true);
    Image1->setPixmap(AppPictures::headerPicture());
    title = new QLabel(this);
    title->setObjectName(titleName);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    instructions = new QLabel(this);
    instructions->setObjectName(instructionsName);
    instructions->setWordWrap(true);
    instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines, so the controls below stay put as the text changes.
    instructions->setMinimumHeight(3 * instructions->fontMetrics().lineSpacing());

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(instructions);
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(Image1, 0, Qt::AlignTop);
    row->addLayout(texts, 1);
    m_body->addLayout(row);
}

void HtmlDialogFrame::finishLoad(int width, int height)
{
    // Never smaller than the layout needs: 300 by 200 with a hint of 350 by 180 gives 350 by 200.
    resize(QSize(width, height).expandedTo(minimumSizeHint()));
    // The size reached becomes the minimum, so the user can enlarge but not shrink the window.
    setMinimumSize(size());
    CenterForm(this);
}
