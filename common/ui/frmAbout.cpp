#include "common/ui/frmAbout.h"

#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/core/AppPaths.h"
#include "common/ProgramVersion.h"
#include "common/core/AnsiText.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int HeaderHeight = 60;
constexpr int Margin = 10;
// A licence is a few pages; a larger file is not one.
constexpr qint64 MaxLicenseBytes = 1024 * 1024;

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QFrame *namedLine(QWidget *parent, const char *name, QPalette::ColorRole role)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, parent->palette().color(role));
    line->setPalette(palette);
    return line;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowIcon(AppPictures::programIcon());

    picShip = namedLabel(this, "picShip");
    picShip->setPixmap(AppPictures::programIcon().pixmap(48, 48));
    picShip->setAlignment(Qt::AlignCenter);
    picTitle = namedLabel(this, "picTitle");
    LineTitleGray = namedLine(this, "LineTitleGray", QPalette::Dark);
    LineTitleWhite = namedLine(this, "LineTitleWhite", QPalette::Light);
    altPic = namedLabel(this, "altPic");
    altPic->setAutoFillBackground(true);
    altPic->hide();
    lblAppName = namedLabel(this, "lblAppName");
    lblCopyright = namedLabel(this, "lblCopyright");
    Label1 = namedLabel(this, "Label1", QStringLiteral("Software License:"));
    txtLicense = new QPlainTextEdit(this);
    txtLicense->setObjectName(QStringLiteral("txtLicense"));
    // Readable, selectable and copyable; no key changes it.
    txtLicense->setReadOnly(true);
    txtLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    CommandOK->setDefault(true);
    connect(CommandOK, &QPushButton::clicked, this, &QDialog::accept);
    Image1 = namedLabel(this, "Image1");
    Image1->setPixmap(AppPictures::headerPicture());

    m_initialSize = QSize(770, 550);
    resize(m_initialSize);
    CenterForm(this);
    const QString product = ProgramVersion::productName();
    localSetFormTitle(this, product);
    lblAppName->setText(productAndVersion(product, ProgramVersion::majorVersion(), ProgramVersion::minorVersion(),
                                          ProgramVersion::revision()));
    lblCopyright->setText(ProgramVersion::legalCopyright());
    altPic->setFixedHeight(HeaderHeight);
    layOut();
    setWindowState(windowState() | Qt::WindowMaximized);
}

QString frmAbout::productAndVersion(const QString &product, int major, int minor, int revision)
{
    return QStringLiteral("%1 v.%2.%3.%4").arg(product).arg(major).arg(minor).arg(revision);
}

void frmAbout::setAlternateImageBackColor(const QColor &color)
{
    QPalette palette = altPic->palette();
    palette.setColor(QPalette::Window, color);
    altPic->setPalette(palette);
}

void frmAbout::setAlternateImage(const QString &path)
{
    altPic->setProperty(AppPictures::HeaderPictureProperty, path);
    QPixmap picture;
    if (QFileInfo(path).isFile() && picture.load(path))
        altPic->setPixmap(picture);
    picShip->hide();
    picTitle->hide();
    altPic->show();
    altPic->raise();
}

void frmAbout::LoadData()
{
    if (LicenseFile.trimmed().isEmpty())
        LicenseFile = QStringLiteral("lic.txt");
    QString text;
    const QString path = AppPaths::resourcesFolder() + u'/' + LicenseFile;
    QFile file(path);
    if (QFileInfo(path).isFile() && file.size() <= MaxLicenseBytes && file.open(QIODevice::ReadOnly))
        text = AnsiText::decodeExternal(file.read(MaxLicenseBytes));
    txtLicense->setPlainText(text);
}

void frmAbout::localSetFormTitle(QWidget *form, const QString &title)
{
    auto *ship = form->findChild<QWidget *>(QStringLiteral("picShip"));
    auto *titleBox = form->findChild<QLabel *>(QStringLiteral("picTitle"));
    auto *gray = form->findChild<QWidget *>(QStringLiteral("LineTitleGray"));
    auto *white = form->findChild<QWidget *>(QStringLiteral("LineTitleWhite"));
    if (!ship || !titleBox || !gray || !white)
        return;
    const int width = form->width();
    ship->setGeometry(0, 0, HeaderHeight, HeaderHeight);
    titleBox->setGeometry(ship->width(), 0, qMax(0, width - ship->width()), ship->height());
    // The title starts 10 pixels in and sits in the middle of the strip's height.
    titleBox->setIndent(Margin);
    titleBox->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleBox->setText(title);
    const int grayTop = titleBox->y() + titleBox->height() + 2;
    gray->setGeometry(0, grayTop, width, 1);
    white->setGeometry(0, grayTop + 1, width, 1);
}

void frmAbout::layOut()
{
    // Below the initial size nothing moves: the controls keep the places they
    // have at that size and the window clips them.
    const int width = qMax(this->width(), m_initialSize.width());
    const int height = qMax(this->height(), m_initialSize.height());
    localSetFormTitle(this, picTitle->text());
    altPic->setGeometry(0, 0, width, HeaderHeight);
    int top = HeaderHeight + 2 + 2 + Margin;
    const int lineHeight = lblAppName->sizeHint().height();
    for (QLabel *label : {lblAppName, lblCopyright, Label1}) {
        label->setGeometry(Margin, top, width - 2 * Margin, lineHeight);
        top += lineHeight + 4;
    }
    Image1->setGeometry(width - Margin - 32, HeaderHeight + 4 + Margin, 32, 32);
    const QSize button = CommandOK->sizeHint().expandedTo(QSize(90, 0));
    CommandOK->setGeometry(width - Margin - button.width(), height - Margin - button.height(), button.width(),
                           button.height());
    txtLicense->setGeometry(Margin, top, width - 2 * Margin, qMax(0, CommandOK->y() - Margin - top));
}

void frmAbout::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void frmAbout::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowNormalPointer();
}

void openAboutBox(QWidget *owner, const QString &licenseFile, const QString &headerPicture)
{
    frmAbout about(owner);
    about.LicenseFile = licenseFile;
    about.LoadData();
    about.setAlternateImageBackColor(ApplicationContext::HeaderColor);
    about.setAlternateImage(ApplicationContext::HeaderImagesPath + headerPicture);
    DialogSeam::execDialog(&about);
}
