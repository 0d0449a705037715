#pragma once

#include "hbqdHTMLSupport/HtmlDialogFrame.h"

#include <QColor>
#include <array>

class LinkLabel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSlider;
class UpDownButtons;

// "Color Picker": builds a background and a foreground colour side by side,
// each from its red, green and blue components, shows a sample text in the
// one on the other, and hands either colour back as a six-digit hexadecimal
// code, bare or in double quotes. The window stays open for more.
//
// Each side's components are typed, counted up and down with arrows, shifted
// together with a slider, typed as a code, or picked in the desktop's colour
// dialog. A component reads as the whole number its box begins with, held to
// 0..255, so the code always has two digits per component.
class frmHTMLColorPicker : public HtmlDialogFrame
{
    Q_OBJECT

public:
    // A side is named by a code.
    enum Side { Foreground = 1, Background = 2 };

    explicit frmHTMLColorPicker(QWidget *parent = nullptr);

    // Writes the side's code into its hex box from its component boxes.
    void ShowColorHex(int side);
    // Fills the side's swatch and redraws the sample text in the
    // foreground colour on the background colour.
    void ShowColorSample(int side);

    // Two upper-case hexadecimal digits for a component of 0..255.
    static QString FormatHexByte(int value);
    // The components a typed code gives: characters 1-2, 3-4 and 5-6 read
    // as hexadecimal up to the first character that is no digit; a pair the
    // text does not reach reads 0.
    static std::array<int, 3> ComponentsFromHex(const QString &text);
    // The code a hex box is left with: its first six characters in upper
    // case, filled up with "0", every character that is no hexadecimal
    // digit made "0".
    static QString CleanHexCode(const QString &text);

    QGroupBox *Frame1 = nullptr; // the background side
    QGroupBox *Frame2 = nullptr; // the foreground side
    QGroupBox *Frame3 = nullptr; // the sample
    std::array<QLineEdit *, 3> txtBackColor{};
    std::array<QLineEdit *, 3> txtForeColor{};
    std::array<UpDownButtons *, 3> scrollBackColor{};
    std::array<UpDownButtons *, 3> scrollForeColor{};
    QLineEdit *txtBackColorHex = nullptr;
    QLineEdit *txtForeColorHex = nullptr;
    QSlider *SliderBackColor = nullptr;
    QSlider *SliderForeColor = nullptr;
    QWidget *picBackColor = nullptr;
    QWidget *picForeColor = nullptr;
    LinkLabel *lblBackColorPalette = nullptr;
    LinkLabel *lblForeColorPalette = nullptr;
    std::array<QPushButton *, 2> CommandPasteBackColor{}; // 0 "Quote", 1 "Paste"
    std::array<QPushButton *, 2> CommandPasteForeColor{};
    QLineEdit *txtTest = nullptr;
    QWidget *picSample = nullptr;
    QPushButton *CommandCancel = nullptr;

signals:
    void SelectionMade(const QString &s);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SideControls {
        std::array<QLineEdit *, 3> rgb{};
        std::array<UpDownButtons *, 3> arrows{};
        QLineEdit *hex = nullptr;
        QSlider *slider = nullptr;
        QWidget *swatch = nullptr;
        LinkLabel *palette = nullptr;
        std::array<QPushButton *, 2> paste{};
    };

    QGroupBox *buildSide(int side, const QString &caption, const QString &prefix);
    QGroupBox *buildSample();
    SideControls &controls(int side) { return side == Foreground ? m_fore : m_back; }
    static int componentValue(const QLineEdit *box);
    QColor sideColor(int side) const;
    void setComponents(int side, const std::array<int, 3> &values);

    void arrowStepped(int side, int component);
    void hexEdited(int side);
    void hexLeft(int side);
    void sliderFocused(int side);
    void sliderLeft(int side);
    void sliderMoved(int side, int position);
    void ShowPalette(int side);
    void pasteColor(int side, int index);

    SideControls m_fore;
    SideControls m_back;
    // The components a slider's shift is counted from, taken when a slider
    // receives the focus; one set for both sliders.
    std::array<int, 3> m_sliderBase{};
    // Set while the dialog moves a slider or handles a slider's move.
    bool m_sliderGuard = false;
};
