/*
 * Helpers shared by the program windows: message boxes titled with ApplicationContext::AppTitle
 * and parented to the active window, splitting paths at "/", centring a window, selecting the text
 * of a focused control, and converting numbers and dates for display. SelectTextOnFocus connects a
 * control to SelectActiveControlText through an event filter that runs after the focus has
 * arrived.
 */
#include "common/GeneralModule.h"

#include "common/ApplicationContext.h"
#include "common/core/DateValues.h"
#include "common/ui/DialogSeam.h"
#include "hbQDSupport/records/GeneralUtilities.h"

#include "common/core/NumberRounding.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <limits>

bool AskYesNo(const QString &prompt)
{
    // The box is parented to whichever window is active at the time of the call, which may be
    // none.
    return DialogSeam::askYesNo(QApplication::activeWindow(), ApplicationContext::AppTitle, prompt);
}

void ShowErrorMessage(const QString &prompt)
{
    DialogSeam::showError(QApplication::activeWindow(), ApplicationContext::AppTitle, prompt);
}

void ShowInfoMessage(const QString &prompt)
{
    DialogSeam::showInformation(QApplication::activeWindow(), ApplicationContext::AppTitle, prompt);
}

QString GetFolderPart(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'/');
    // "/a/b.txt" gives "/a". "b.txt" has no "/", and "/b.txt" has it at index 0, so both give an
    // empty text.
    return at > 0 ? path.left(at) : QString();
}

QString GetFileNamePart(const QString &path)
{
    const qsizetype at = path.lastIndexOf(u'/');
    // "/a/b.txt" gives "b.txt". A path without a "/" after its first character gives an empty
    // text, not the path itself.
    return at > 0 ? path.mid(at + 1) : QString();
}

QString GetFileExtension(const QString &text)
{
    const qsizetype at = text.lastIndexOf(u'.');
    // "a.tar.gz" gives "gz". A text without any "." is returned whole, so "README" gives "README".
    return at < 0 ? text : text.mid(at + 1);
}

QString GetMyDocumentsFolder(QWidget *)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString nearestExistingFolder(const QString &folder)
{
    // Each step removes the last part of the path. For "/home/u/gone/deeper", the first existing
    // folder found is "/home/u". A relative or blank start ends with an empty text, and then the
    // home folder is returned.
    for (QString at = folder.trimmed(); !at.isEmpty(); at = GetFolderPart(at))
        if (QFileInfo(at).isDir())
            return at;
    return QDir::homePath();
}

bool ConfirmOverwriteFile(const QString &path)
{
    // If no file is there, the user is not asked.
    if (!QFileInfo::exists(path))
        return true;
    return AskYesNo(QStringLiteral("A File With The Same Name Already Exists.  Do You Wish To Overwrite?"));
}

void CenterForm(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = window->frameGeometry().size();
    // For example, on a 1920-pixel-wide screen an 800-pixel frame is placed at x = 560, offset by
    // the screen's own origin. The frame size is used, so the title bar is included in the
    // centring.
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

void SelectActiveControlText()
{
    QWidget *w = QApplication::focusWidget();
    // The focused widget is checked in this order. A combo box is only selected when it is
    // editable, because only then does it have a line edit.
    if (auto *line = qobject_cast<QLineEdit *>(w))
        line->selectAll();
    else if (auto *text = qobject_cast<QTextEdit *>(w))
        text->selectAll();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

namespace {

// Selects after the focus has arrived: a mouse click would otherwise undo
// the selection.
class FocusSelector : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The zero-delay timer runs after the current event finishes, so a mouse press that placed
        // the cursor does not clear the selection. The timer selects in whichever widget has the
        // focus by then.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, watched, [] { SelectActiveControlText(); });
        // Returning false lets the control receive the focus event as usual.
        return false;
    }
};

} // namespace

void SelectTextOnFocus(QWidget *control)
{
    // The filter is a child of the control, so it is deleted together with it.
    if (control)
        control->installEventFilter(new FocusSelector(control));
}

qint32 WholeNumberFromText(const QString &text)
{
    // Halves round to the even number: a leading 2.5 gives 2 and 3.5 gives 4. Clamping before the
    // cast keeps a huge value inside the qint32 range instead of overflowing it.
    const double number = roundHalfEven(GeneralUtilities::leadingNumber(text));
    return static_cast<qint32>(std::clamp(number, double(std::numeric_limits<qint32>::min()),
                                          double(std::numeric_limits<qint32>::max())));
}

QVariant NullToZero(const QVariant &value)
{
    // Invalid, null or non-numeric values, including text, become the number 0.
    if (value.isValid() && !value.isNull() && GeneralUtilities::isNumeric(value))
        return value;
    return 0;
}

QVariant NullToEmptyDate(const QVariant &value)
{
    // A value that does not convert to a valid date-time becomes an empty QVariant.
    if (DateValues::toDateTime(value).isValid())
        return value;
    return QVariant();
}

QString FormatDateOrBlank(const QVariant &value, const QString &pattern)
{
    const QDateTime dt = DateValues::toDateTime(value);
    // The C locale makes month and day names in the pattern come out in English, whatever the
    // user's locale.
    return dt.isValid() ? QLocale::c().toString(dt, pattern) : QString();
}

bool ToBooleanVariant(qint32 number)
{
    return number != 0;
}

QString FormatShortDate(const QDate &date)
{
    return DateValues::shortDateText(date);
}

QString NextDayShortDate(const QVariant &value)
{
    const QDateTime dt = DateValues::toDateTime(value);
    // If the value is not a date, today's date is used instead of the next day.
    return FormatShortDate(dt.isValid() ? dt.date().addDays(1) : QDate::currentDate());
}
