#include "editor/FileCommands.h"

#include "common/GeneralModule.h"
#include "common/core/HbqdError.h"
#include "common/ui/CommandTable.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogOpener.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/frmqdCatalogSelect.h"
#include "editor/EditorModule.h"
#include "editor/TextFileWriter.h"
#include "editor/frmDocument.h"
#include "editor/frmMDI.h"
#include "editor/frmSaveCatalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPlainTextEdit>

namespace FileCommands {

namespace {

const QString OverwriteQuestion = QStringLiteral("File Already Exists.  Do You Wish To Overwrite?");

// The filter lists of the four dialogs; one entry shows first by its 1-based index.
const QStringList OpenFilters = {QStringLiteral("Message Files (*.txt *.htm *.html)"), QStringLiteral("All Files (*)")};
const QStringList SaveFilters = {QStringLiteral("Text Files (*.txt)"), QStringLiteral("HTML Files (*.htm)"),
                                 QStringLiteral("All Files (*)")};
const QStringList SaveAsFilters = {QStringLiteral("Text, HTML Files (*.txt *.htm *.html)"),
                                   QStringLiteral("All Files (*)")};
const QStringList TextOnlyFilters = {QStringLiteral("Text (*.txt)"), QStringLiteral("All Files (*)")};

QString shownFirst(const QStringList &filters, int index)
{
    return filters.value(index - 1, filters.first());
}

// A save dialog of the shared state; the chosen path, or nothing on cancel.
std::optional<QString> saveDialog(frmMDI &frame, const QString &title, const QStringList &filters, int filterIndex,
                                  const QString &startFile)
{
    frame.dialogFilterIndex = filterIndex;
    const std::optional<QString> chosen = DialogSeam::saveFileName(&frame, title, startFile, filters.join(QLatin1String(";;")),
                                                                   shownFirst(filters, filterIndex));
    if (chosen)
        frame.dialogFileName = *chosen;
    return chosen;
}

// No when the file exists and the user keeps it.
bool mayWrite(const QString &path)
{
    return !FileExists(path) || AskYesNo(OverwriteQuestion);
}

void rememberSaved(frmMDI &frame, const frmDocument &document)
{
    frame.AddMRUFile(document.FileName);
    frame.WriteMRUFilesToRegistry();
    frame.DisplayMRUFiles();
}

void open(frmMDI &frame)
{
    const QString start = frame.dialogFileName.trimmed().isEmpty() ? GetMyDocumentsFolder(&frame)
                                                                    : GetFolderPart(frame.dialogFileName);
    const std::optional<QString> chosen = DialogSeam::openFileName(
        &frame, QStringLiteral("Open"), start, OpenFilters.join(QLatin1String(";;")),
        shownFirst(OpenFilters, frame.dialogFilterIndex));
    if (!chosen || chosen->trimmed().isEmpty())
        return;
    frame.dialogFileName = *chosen;
    openFile(frame, *chosen);
}

void openFromCatalog(frmMDI &frame)
{
    QString selection;
    {
        frmqdCatalogSelect picker(&frame, frmqdCatalogSelect::Variant::Editor);
        openDialogOn({frame.Connection(), frame.IDGenerator()}, picker);
        if (picker.Cancelled())
            return;
        selection = picker.Selection();
    }
    QCoreApplication::processEvents();
    openFile(frame, selection);
}

void saveAs(frmMDI &frame, frmDocument &document)
{
    if (document.FileName.trimmed().isEmpty()) {
        SaveActiveDocument(frame, document);
        return;
    }
    if (!document.SaveCheck())
        return;
    const std::optional<QString> chosen =
        saveDialog(frame, QStringLiteral("Save Message"), SaveAsFilters, 2, document.FileName);
    if (!chosen)
        return;
    if (!EditorModule::samePath(*chosen, document.FileName) && !mayWrite(*chosen))
        return;
    document.FileName = *chosen;
    if (document.SaveMessage())
        rememberSaved(frame, document);
}

void saveToCatalog(frmMDI &frame, frmDocument &document)
{
    if (!SaveActiveDocument(frame, document))
        return;
    frmSaveCatalog dialog(&frame);
    openDialogOn({frame.Connection(), frame.IDGenerator()}, dialog,
                 [&document](frmSaveCatalog &d) { d.FileName = document.FileName; });
}

void saveTextOnly(frmMDI &frame, frmDocument &document)
{
    const std::optional<QString> chosen =
        saveDialog(frame, QStringLiteral("Save As Text Only File"), TextOnlyFilters, 1, document.FileName);
    if (!chosen || !mayWrite(*chosen))
        return;
    TextFileWriter file(*chosen);
    document.writeBody(file);
    if (const std::optional<QString> failure = file.commit())
        ShowErrorMessage(QStringLiteral("Error Saving Document ") + *chosen + QStringLiteral(".  ") + *failure);
}

void closeDocument(frmDocument &document)
{
    if (auto *window = qobject_cast<QMdiSubWindow *>(document.parentWidget()))
        window->close();
}

} // namespace

frmDocument *New(frmMDI &frame)
{
    ++frame.NewDocumentCount;
    frmDocument *document = frame.CreateNewDocument();
    const frmDocument *active = frame.activeDocument();
    document->setCaption(QStringLiteral("New Message %1").arg(frame.NewDocumentCount));
    frame.UpdateMessageMenu(document);
    if (!active)
        frame.showDocument(document, 2);
    else
        frame.showDocument(document, frmMDI::documentWindowState(active), active->parentWidget()->size());
    return document;
}

void openFile(frmMDI &frame, const QString &path)
{
    try {
        frame.OpenDocumentFile(path);
    } catch (const HbqdError &e) {
        ShowErrorMessage(QStringLiteral("Cannot Open File ") + path + QStringLiteral(".  ") + e.message());
    }
}

bool SaveActiveDocument(frmMDI &frame, frmDocument &document)
{
    if (!document.SaveCheck())
        return false;
    if (document.FileName.trimmed().isEmpty()) {
        const QString folder = frame.dialogFileName.trimmed().isEmpty() ? GetMyDocumentsFolder(&frame)
                                                                         : GetFolderPart(frame.dialogFileName);
        const std::optional<QString> chosen =
            saveDialog(frame, QStringLiteral("Save Message"), SaveFilters, document.ContentType == 1 ? 2 : 1,
                       QDir(folder).filePath(document.caption()));
        if (!chosen || !mayWrite(*chosen))
            return false;
        document.FileName = *chosen;
    }
    ShowWaitPointer();
    const bool written = document.SaveMessage();
    if (written)
        rememberSaved(frame, document);
    ShowNormalPointer();
    return written;
}

void Connect(frmMDI &frame)
{
    CommandTable &commands = frame.commands();
    frmMDI *f = &frame;
    commands.handle(QStringLiteral("mnuFile_New"), [f] { New(*f); });
    commands.handle(QStringLiteral("mnuFile_Open"), [f] { open(*f); });
    commands.handle(QStringLiteral("mnuFile_OpenFromCatalog"), [f] { openFromCatalog(*f); });
    frame.handleDocumentCommand(QStringLiteral("mnuFile_Close"), closeDocument);
    frame.handleDocumentCommand(QStringLiteral("mnuFile_Save"),
                                [f](frmDocument &d) { SaveActiveDocument(*f, d); });
    frame.handleDocumentCommand(QStringLiteral("mnuFile_SaveAs"), [f](frmDocument &d) { saveAs(*f, d); });
    frame.handleDocumentCommand(QStringLiteral("mnuFile_SaveCatalog"), [f](frmDocument &d) { saveToCatalog(*f, d); });
    frame.handleDocumentCommand(QStringLiteral("mnuFile_SaveTextOnly"), [f](frmDocument &d) { saveTextOnly(*f, d); });
    for (int row = 1; row <= 4; ++row)
        commands.handle(QStringLiteral("mnuFile_mru%1").arg(row),
                        [f, row] { openFile(*f, f->MRUFiles()[size_t(row - 1)].path); });
    commands.handle(QStringLiteral("mnuFileExit"), [f] { f->exitProgram(); });
}

} // namespace FileCommands
