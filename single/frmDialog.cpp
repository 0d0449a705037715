#include "single/frmDialog.h"

#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The margin around the icon and the text.
constexpr int Spacing = 10;
constexpr int IconSize = 32;
// The window's height as designed; its width follows the message.
constexpr int DesignWidth = 300;
constexpr int DesignHeight = 110;

} // namespace

frmDialog::frmDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDialog"));
    setWindowIcon(AppPictures::programIcon());
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(IconSize, IconSize);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdYes->setDefault(true);
    connect(cmdYes, &QPushButton::clicked, this, [this] {
        m_response = ResponseYes;
        accept();
    });
    // No, Escape and the frame all leave the response at No.
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::reject);

    showIcon(QStringLiteral("question"));
    setFixedSize(DesignWidth, DesignHeight);
    Image1->move(Spacing, Spacing);
    CenterForm(this);
}

void frmDialog::showIcon(const QString &key)
{
    static const std::pair<const char *, QStyle::StandardPixmap> icons[] = {
        {"question", QStyle::SP_MessageBoxQuestion},
        {"information", QStyle::SP_MessageBoxInformation},
        {"exclamation", QStyle::SP_MessageBoxWarning},
        {"critical", QStyle::SP_MessageBoxCritical},
    };
    for (const auto &[name, pixmap] : icons)
        if (key == QLatin1String(name)) {
            Image1->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(IconSize, IconSize));
            Image1->setProperty("iconKey", key);
        }
}

void frmDialog::setMode(int mode)
{
    m_mode = mode;
    if (mode != 1)
        return;
    showIcon(QStringLiteral("information"));
    cmdYes->setText(QStringLiteral("OK"));
    cmdNo->hide();
    arrange();
}

void frmDialog::setMessage(const QString &message)
{
    const int textWidth = QFontMetrics(lblMsg->font()).horizontalAdvance(message);
    // The frame adds nothing here: the width is that of the inner area.
    setFixedSize(Spacing + IconSize + Spacing + textWidth + Spacing + 40, height());
    Image1->move(Spacing, Spacing);
    const int left = Image1->x() + Image1->width() + Spacing;
    lblMsg->setGeometry(left, Spacing, width() - Spacing - left, IconSize);
    lblMsg->setText(message);
    arrange();
    QCoreApplication::processEvents();
}

void frmDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrange();
}

void frmDialog::arrange()
{
    const int bottom = height() - 10;
    const QSize button = cmdYes->sizeHint().expandedTo(cmdNo->sizeHint());
    cmdYes->resize(button);
    cmdNo->resize(button);
    const int top = bottom - button.height();
    if (m_mode == 1) {
        cmdYes->move((width() - button.width()) / 2, top);
        return;
    }
    const int left = (width() - (2 * button.width() + 5)) / 2;
    cmdYes->move(left, top);
    cmdNo->move(left + button.width() + 5, top);
}
