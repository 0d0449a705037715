#include "hbqdHTMLSupport/frmHTMLColorPicker.h"

#include "common/GeneralModule.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/LinkLabel.h"
#include "common/ui/UpDownButtons.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int SliderRest = 256;

// A picture area filled with one colour; a click opens the palette.
class ColorSwatch : public QWidget
{
public:
    ColorSwatch(const QString &name, std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        setObjectName(name);
        setFixedSize(48, 24);
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    QColor m_color;
    std::function<void()> m_onClick;
};

// The sample: the test text as it was when the colours last changed, in the
// foreground colour on the background colour.
class SampleArea : public QWidget
{
public:
    explicit SampleArea(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picSample"));
        setMinimumSize(160, 28);
        QFont f(QStringLiteral("Arial"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(9.75);
        f.setBold(true);
        setFont(f);
    }
    void draw(const QColor &fore, const QColor &back, const QString &text)
    {
        m_fore = fore;
        m_back = back;
        m_text = text;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_back);
        p.setPen(m_fore);
        p.drawText(10, 5 + fontMetrics().ascent(), m_text);
    }

private:
    QColor m_fore;
    QColor m_back;
    QString m_text;
};

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString frmHTMLColorPicker::FormatHexByte(int value)
{
    return QStringLiteral("%1").arg(std::clamp(value, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
}

std::array<int, 3> frmHTMLColorPicker::ComponentsFromHex(const QString &text)
{
    const QString code = text.trimmed();
    std::array<int, 3> values{};
    for (int k = 0; k < 3; ++k) {
        if (code.size() < 2 * (k + 1))
            break;
        for (int i = 2 * k; i < 2 * k + 2; ++i) {
            const int digit = hexDigit(code[i]);
            if (digit < 0)
                break;
            values[k] = values[k] * 16 + digit;
        }
    }
    return values;
}

QString frmHTMLColorPicker::CleanHexCode(const QString &text)
{
    QString code = text.left(6).toUpper().leftJustified(6, u'0');
    for (QChar &c : code)
        if (hexDigit(c) < 0)
            c = u'0';
    return code;
}

frmHTMLColorPicker::frmHTMLColorPicker(QWidget *parent)
    : HtmlDialogFrame(QStringLiteral("frmHTMLColorPicker"), QStringLiteral("HTML Color Picker"),
                      QStringLiteral("Constructs A HTML Color Code."), parent)
{
    setWindowTitle(QStringLiteral("Color Picker"));

    Frame1 = buildSide(Background, QStringLiteral("Background Sample "), QStringLiteral("Back"));
    Frame2 = buildSide(Foreground, QStringLiteral("Foreground Sample "), QStringLiteral("Fore"));
    txtBackColor = m_back.rgb;
    txtForeColor = m_fore.rgb;
    scrollBackColor = m_back.arrows;
    scrollForeColor = m_fore.arrows;
    txtBackColorHex = m_back.hex;
    txtForeColorHex = m_fore.hex;
    SliderBackColor = m_back.slider;
    SliderForeColor = m_fore.slider;
    picBackColor = m_back.swatch;
    picForeColor = m_fore.swatch;
    lblBackColorPalette = m_back.palette;
    lblForeColorPalette = m_fore.palette;
    CommandPasteBackColor = m_back.paste;
    CommandPasteForeColor = m_fore.paste;
    Frame3 = buildSample();

    auto *sides = new QHBoxLayout;
    sides->addWidget(Frame1, 1);
    sides->addWidget(Frame2, 1);
    body()->addLayout(sides);
    body()->addWidget(Frame3);
    body()->addStretch(1);

    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("&Close"));
    connect(CommandCancel, &QPushButton::clicked, this, &QWidget::close);

    txtTest->setText(QStringLiteral("Sample Text"));
    setComponents(Foreground, {255, 255, 255});
    setComponents(Background, {128, 128, 128});
    for (int side : {Foreground, Background}) {
        ShowColorHex(side);
        ShowColorSample(side);
    }
    m_sliderGuard = true;
    SliderForeColor->setValue(SliderRest);
    SliderBackColor->setValue(SliderRest);
    m_sliderGuard = false;
    finishLoad(620, 380);
}

QGroupBox *frmHTMLColorPicker::buildSide(int side, const QString &caption, const QString &prefix)
{
    SideControls &c = controls(side);
    auto *group = new QGroupBox(caption, this);
    group->setObjectName(side == Background ? QStringLiteral("Frame1") : QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(group);

    grid->addWidget(new QLabel(QStringLiteral("RGB:"), group), 0, 0);
    auto *components = new QHBoxLayout;
    components->setSpacing(2);
    for (int k = 0; k < 3; ++k) {
        QLineEdit *&box = c.rgb[k];
        box = new QLineEdit(group);
        box->setObjectName(QStringLiteral("txt%1Color_%2").arg(prefix).arg(k));
        box->setMaximumWidth(44);
        SelectTextOnFocus(box);
        connect(box, &QLineEdit::editingFinished, this, [this, side] {
            ShowColorHex(side);
            ShowColorSample(side);
        });
        c.arrows[k] = new UpDownButtons(QStringLiteral("scroll%1Color_%2").arg(prefix).arg(k), box, 0, 255, group);
        for (QToolButton *arrow : {c.arrows[k]->upButton(), c.arrows[k]->downButton()})
            connect(arrow, &QToolButton::clicked, this, [this, side, k] { arrowStepped(side, k); });
        components->addWidget(box);
        components->addWidget(c.arrows[k]);
        components->addSpacing(6);
    }
    components->addStretch(1);
    grid->addLayout(components, 0, 1);

    grid->addWidget(new QLabel(QStringLiteral("HEX:"), group), 1, 0);
    c.hex = new QLineEdit(group);
    c.hex->setObjectName(QStringLiteral("txt%1ColorHex").arg(prefix));
    c.hex->setMaximumWidth(90);
    SelectTextOnFocus(c.hex);
    // Only what the user types is read back; the dialog's own writes are not.
    connect(c.hex, &QLineEdit::textEdited, this, [this, side] { hexEdited(side); });
    connect(c.hex, &QLineEdit::editingFinished, this, [this, side] { hexLeft(side); });
    c.swatch = new ColorSwatch(
        QStringLiteral("pic%1Color").arg(prefix), [this, side] { ShowPalette(side); }, group);
    auto *hexRow = new QHBoxLayout;
    hexRow->addWidget(c.hex);
    hexRow->addWidget(c.swatch);
    hexRow->addStretch(1);
    grid->addLayout(hexRow, 1, 1);

    c.slider = new QSlider(Qt::Horizontal, group);
    c.slider->setObjectName(QStringLiteral("Slider%1Color").arg(prefix));
    c.slider->setRange(0, 2 * SliderRest);
    c.slider->setTickPosition(QSlider::NoTicks);
    c.slider->setFocusPolicy(Qt::StrongFocus);
    c.slider->installEventFilter(this);
    connect(c.slider, &QSlider::valueChanged, this, [this, side](int position) { sliderMoved(side, position); });
    grid->addWidget(c.slider, 2, 0, 1, 2);

    c.palette = new LinkLabel(QStringLiteral("lbl%1ColorPalette").arg(prefix), QStringLiteral("Show Palette"), group);
    connect(c.palette, &LinkLabel::clicked, this, [this, side] { ShowPalette(side); });
    auto *commands = new QHBoxLayout;
    commands->addWidget(c.palette);
    commands->addStretch(1);
    const QString captions[2] = {QStringLiteral("Quote"), QStringLiteral("Paste")};
    for (int index = 0; index < 2; ++index) {
        auto *button = new QPushButton(captions[index], group);
        button->setObjectName(QStringLiteral("CommandPaste%1Color_%2").arg(prefix).arg(index));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, side, index] { pasteColor(side, index); });
        commands->addWidget(button);
        c.paste[index] = button;
    }
    grid->addLayout(commands, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return group;
}

QGroupBox *frmHTMLColorPicker::buildSample()
{
    auto *group = new QGroupBox(QStringLiteral("Blend Sample"), this);
    group->setObjectName(QStringLiteral("Frame3"));
    txtTest = new QLineEdit(group);
    txtTest->setObjectName(QStringLiteral("txtTest"));
    SelectTextOnFocus(txtTest);
    picSample = new SampleArea(group);
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("Test:"), group));
    row->addWidget(txtTest, 1);
    row->addSpacing(10);
    row->addWidget(new QLabel(QStringLiteral("Result:"), group));
    row->addWidget(picSample, 1);
    return group;
}

int frmHTMLColorPicker::componentValue(const QLineEdit *box)
{
    return std::clamp(WholeNumberFromText(box->text()), 0, 255);
}

QColor frmHTMLColorPicker::sideColor(int side) const
{
    const SideControls &c = side == Foreground ? m_fore : m_back;
    return QColor(componentValue(c.rgb[0]), componentValue(c.rgb[1]), componentValue(c.rgb[2]));
}

void frmHTMLColorPicker::setComponents(int side, const std::array<int, 3> &values)
{
    for (int k = 0; k < 3; ++k)
        controls(side).rgb[k]->setText(QString::number(values[k]));
}

void frmHTMLColorPicker::ShowColorHex(int side)
{
    SideControls &c = controls(side);
    QString code;
    for (QLineEdit *box : c.rgb)
        code += FormatHexByte(componentValue(box));
    c.hex->setText(code);
}

void frmHTMLColorPicker::ShowColorSample(int side)
{
    static_cast<ColorSwatch *>(controls(side).swatch)->setColor(sideColor(side));
    static_cast<SampleArea *>(picSample)->draw(sideColor(Foreground), sideColor(Background), txtTest->text());
    QCoreApplication::processEvents();
}

void frmHTMLColorPicker::arrowStepped(int side, int component)
{
    // The arrows have counted the box within 0..255; the box takes the focus
    // with its text selected, as after typing into it.
    QLineEdit *box = controls(side).rgb[component];
    box->setFocus();
    box->selectAll();
    ShowColorHex(side);
    ShowColorSample(side);
}

void frmHTMLColorPicker::hexEdited(int side)
{
    setComponents(side, ComponentsFromHex(controls(side).hex->text()));
    ShowColorSample(side);
}

void frmHTMLColorPicker::hexLeft(int side)
{
    // The components follow the cleaned code, so code, boxes and swatch
    // agree once the box is left ("F" means F00000, not black).
    QLineEdit *hex = controls(side).hex;
    const QString code = CleanHexCode(hex->text());
    hex->setText(code);
    setComponents(side, ComponentsFromHex(code));
    ShowColorSample(side);
}

bool frmHTMLColorPicker::eventFilter(QObject *watched, QEvent *event)
{
    for (int side : {Foreground, Background}) {
        if (watched != controls(side).slider)
            continue;
        if (event->type() == QEvent::FocusIn)
            sliderFocused(side);
        else if (event->type() == QEvent::FocusOut)
            sliderLeft(side);
    }
    return HtmlDialogFrame::eventFilter(watched, event);
}

void frmHTMLColorPicker::sliderFocused(int side)
{
    SideControls &c = controls(side);
    for (int k = 0; k < 3; ++k)
        m_sliderBase[k] = componentValue(c.rgb[k]);
    m_sliderGuard = true;
    c.slider->setValue(SliderRest);
    m_sliderGuard = false;
    QCoreApplication::processEvents();
}

void frmHTMLColorPicker::sliderLeft(int side)
{
    m_sliderGuard = true;
    controls(side).slider->setValue(SliderRest);
    m_sliderGuard = false;
}

void frmHTMLColorPicker::sliderMoved(int side, int position)
{
    if (m_sliderGuard)
        return;
    m_sliderGuard = true;
    QCoreApplication::processEvents();
    const int offset = position - SliderRest;
    std::array<int, 3> shifted{};
    for (int k = 0; k < 3; ++k)
        shifted[k] = std::clamp(m_sliderBase[k] + offset, 0, 255);
    setComponents(side, shifted);
    ShowColorHex(side);
    ShowColorSample(side);
    m_sliderGuard = false;
}

void frmHTMLColorPicker::ShowPalette(int side)
{
    const std::optional<QColor> chosen = DialogSeam::chooseColor(this, sideColor(side));
    if (!chosen)
        return;
    setComponents(side, {chosen->red(), chosen->green(), chosen->blue()});
    ShowColorHex(side);
    ShowColorSample(side);
}

void frmHTMLColorPicker::pasteColor(int side, int index)
{
    QCoreApplication::processEvents();
    const QString code = controls(side).hex->text();
    emit SelectionMade(index == 0 ? u'"' + code + u'"' : code);
}
