/*
 * Builds the window that gathers files and reads email addresses out of them. Files dropped on the
 * list viewport (caught by the event filter) or pasted go through addFiles. addFiles skips paths
 * already listed, using m_keys, and remembers the last folder for LaunchExplorer. Continue asks
 * for confirmation and runs readFiles inside an import preview. readFiles reads each selected row
 * by the current mode and adds one preview line per address. m_running, set by setRunning for the
 * length of a run, gates drops, the context menu, the commands, closing and rejecting.
 */
#include "app/import/frmqdImportFiles.h"

#include "app/import/FileAddresses.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "common/GeneralModule.h"
#include "common/ui/AppPictures.h"
#include "common/ui/DialogHelpers.h"
#include "common/ui/DialogSeam.h"
#include "common/ui/dvoClipboard.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Each row's full path is stored in column 0 under this role. The visible columns show only the
// name and the folder, and m_keys holds the same full paths.
constexpr int PathRole = Qt::UserRole;

QString instructionsFor(qint16 mode)
{
    // Mode 1 gets the From: text; every other value gets the scan text.
    if (mode == 1)
        return QStringLiteral(
            "This feature imports all email addresses found in Outlook Express Messages.  To use this feature, you "
            "must first copy all of your Outlook Express Messages to an empty folder on your local disk.  Then, "
            "select the message files using Windows Explorer and Drag them into the file list below.");
    return QStringLiteral(
        "This features imports all email addresses found in the files specified below.  Select the files you wish "
        "to parse for email addresses.  Note that these files can be of any type.  Preferably though, they are of "
        "type text or html.  To obtain files to parse, start Windows Explorer and Drag the selected files onto the "
        "list area.  If you wish to delete some files right click the mouse for a menu.");
}

// The local files a drop carries; none for text or anything else.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    // A drop of plain text, or of URLs that are not local files, yields an empty list, and the
    // event filter then refuses the drop.
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

frmqdImportFiles::frmqdImportFiles(QWidget *parent) : DialogFrame(QStringLiteral("frmqdImportFiles"), parent)
{
    setWindowTitle(QStringLiteral("Import Email Addresses From Text or HTML Files"));
    setSizeGripEnabled(true);
    setHeaderTexts(windowTitle(), QString());
    // The frame's own instruction label is hidden; lblInstructions carries the text instead, so
    // that setMode can change it.
    instructionLabel->hide();

    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    body()->addWidget(lblInstructions);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Folder / Path")});
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView1->setAcceptDrops(true);
    ListView1->viewport()->setAcceptDrops(true);
    // Drag events arrive at the viewport, not at the tree, so the viewport accepts drops and this
    // window's eventFilter handles them there.
    ListView1->viewport()->installEventFilter(this);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Always ascending: a second click sorts the same way again.
        m_sortColumn = column;
        ListView1->sortItems(column, Qt::AscendingOrder);
    });
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // No context menu opens during a run, so Cut, Paste and Delete cannot change the rows
        // readFiles is walking.
        if (!m_running)
            mnuFiles->popup(ListView1->viewport()->mapToGlobal(at));
    });
    body()->addWidget(ListView1, 1);

    ProgressBar1 = makeProgressBar();
    lblCurrentFile = new QLabel(this);
    lblCurrentFile->setObjectName(QStringLiteral("lblCurrentFile"));
    // The progress bar and the current-file label sit in the button row ahead of the buttons, with
    // the label given twice the stretch.
    buttonRow()->insertWidget(0, ProgressBar1, 1);
    buttonRow()->insertWidget(1, lblCurrentFile, 2);

    CommandLaunchExplorer = addCommandButton(QStringLiteral("CommandLaunchExplorer"),
                                             QStringLiteral("&Launch Windows Explorer"));
    CommandSelectAll = addCommandButton(QStringLiteral("CommandSelectAll"), QStringLiteral("Select All"));
    CommandHelp = addHelpButton();
    CommandCancel = addCommandButton(QStringLiteral("CommandCancel"), QStringLiteral("E&xit"));
    CommandSave = addCommandButton(QStringLiteral("CommandSave"), QStringLiteral("&Continue"));
    connect(CommandSave, &QPushButton::clicked, this, &frmqdImportFiles::Continue);
    connect(CommandCancel, &QPushButton::clicked, this, &frmqdImportFiles::reject);
    connect(CommandSelectAll, &QPushButton::clicked, this, [this] {
        SelectAll();
        ListView1->setFocus();
    });
    connect(CommandLaunchExplorer, &QPushButton::clicked, this, &frmqdImportFiles::LaunchExplorer);
    buildMenu();

    resize(640, 460);
    // The window starts in scan mode; a later setMode call changes the mode and swaps the
    // instruction text.
    setMode(0);
    finishLoad(CommandSave, CommandCancel, CommandHelp, CommandSelectAll);
    EqualizeButtonWidths(this, CommandLaunchExplorer);
    // Reserves room for about four lines of instructions; the list takes the remaining height.
    lblInstructions->setMinimumHeight(4 * QFontMetrics(font()).height());
}

void frmqdImportFiles::buildMenu()
{
    mnuFiles = new QMenu(QStringLiteral("Files"), this);
    mnuFiles->setObjectName(QStringLiteral("mnuFiles"));
    // Each action gets its field's name as object name, so it can be looked up by name; the
    // caption and slot go straight to QMenu::addAction.
    const auto add = [this](const char *name, const QString &caption, void (frmqdImportFiles::*run)()) {
        QAction *action = mnuFiles->addAction(caption, this, run);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    mnuFiles_Cut = add("mnuFiles_Cut", QStringLiteral("Cu&t"), &frmqdImportFiles::Cut);
    mnuFiles_Copy = add("mnuFiles_Copy", QStringLiteral("&Copy"), &frmqdImportFiles::Copy);
    mnuFiles_Paste = add("mnuFiles_Paste", QStringLiteral("&Paste"), &frmqdImportFiles::Paste);
    mnuFiles->addSeparator();
    mnuFiles_SelectAll = add("mnuFiles_SelectAll", QStringLiteral("Select All"), &frmqdImportFiles::SelectAll);
    mnuFiles_SelectNone = add("mnuFiles_SelectNone", QStringLiteral("Select None"), &frmqdImportFiles::SelectNone);
    mnuFiles->addSeparator();
    mnuFiles_Delete = add("mnuFiles_Delete", QStringLiteral("Delete"), &frmqdImportFiles::Delete);
}

void frmqdImportFiles::setMode(qint16 mode)
{
    m_mode = mode;
    lblInstructions->setText(instructionsFor(mode));
}

void frmqdImportFiles::addFiles(const QStringList &paths)
{
    if (m_running)
        return;
    for (const QString &path : paths) {
        const QString folder = GetFolderPart(path);
        // The folder is remembered even for a path already listed, so Launch Windows Explorer
        // opens the folder of the last file dropped or pasted.
        m_lastFolder = folder;
        // Duplicates are matched on the exact path text: dropping the same file twice adds one
        // row, but paths that differ in case or separators count as different files.
        if (m_keys.contains(path))
            continue;
        m_keys.insert(path);
        auto *row = new QTreeWidgetItem(ListView1, {GetFileNamePart(path), folder});
        row->setData(0, PathRole, path);
        row->setIcon(0, AppPictures::listPicture(QStringLiteral("importfile")));
        // New rows start selected so Continue reads them without further clicks; rows already
        // listed keep their own selection.
        row->setSelected(true);
    }
    // Until a header is clicked, rows stay in the order added. After a click, each addition
    // re-sorts ascending by that column.
    if (m_sortColumn >= 0)
        ListView1->sortItems(m_sortColumn, Qt::AscendingOrder);
}

bool frmqdImportFiles::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView1->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Both enter and move events must be accepted, or the cursor shows the drop as refused
            // while it moves over the list.
            auto *drag = static_cast<QDropEvent *>(event);
            if (!m_running && !droppedFiles(drag->mimeData()).isEmpty()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // Returning true keeps these events away from the tree's own drag handling.
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const QStringList paths = droppedFiles(drop->mimeData());
            if (m_running || paths.isEmpty()) {
                drop->ignore();
                return true;
            }
            // Only the paths are taken: the user's files are never moved.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            addFiles(paths);
            return true;
        }
        default:
            break;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

void frmqdImportFiles::copySelected(bool remove)
{
    dvoClipboard clipboard;
    clipboard.Clear();
    const int count = ListView1->topLevelItemCount();
    for (int k = 0; k < count; ++k) {
        // Removing walks bottom to top so deleting a row does not shift rows not yet visited. For
        // example, with 5 rows, k=0 visits row 4, then row 3, and so on.
        const int i = remove ? count - 1 - k : k;
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (!row->isSelected())
            continue;
        clipboard.Add(row->data(0, PathRole).toString());
        if (remove) {
            // The path leaves m_keys before the row is deleted, so the same file can be added
            // again later.
            m_keys.remove(row->data(0, PathRole).toString());
            delete row;
        }
    }
    // Files go to the system clipboard only when at least one selected row was found.
    if (!clipboard.Files().isEmpty())
        clipboard.ClipboardSetFiles();
}

void frmqdImportFiles::Cut()
{
    copySelected(true);
}

void frmqdImportFiles::Copy()
{
    copySelected(false);
}

void frmqdImportFiles::Paste()
{
    dvoClipboard clipboard;
    // Nothing happens unless the clipboard holds files. addFiles then skips paths already listed
    // and does nothing during a run.
    if (!clipboard.ClipboardFilesExist())
        return;
    clipboard.ClipboardGetFiles();
    addFiles(clipboard.Files());
}

void frmqdImportFiles::Delete()
{
    // Walks bottom to top for the same reason as Cut: deleting a row shifts the rows below it.
    for (int i = ListView1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (row->isSelected()) {
            m_keys.remove(row->data(0, PathRole).toString());
            delete row;
        }
    }
}

void frmqdImportFiles::SelectAll()
{
    ListView1->selectAll();
}

void frmqdImportFiles::SelectNone()
{
    ListView1->clearSelection();
}

void frmqdImportFiles::LaunchExplorer()
{
    // If no file has been added yet, there is no remembered folder and the Documents folder from
    // GetMyDocumentsFolder is used.
    if (m_lastFolder.trimmed().isEmpty())
        m_lastFolder = GetMyDocumentsFolder(this);
    // A file manager handed a folder that is gone shows nothing at all: the
    // nearest folder that still exists opens instead.
    OpenWithDesktop(QUrl::fromLocalFile(nearestExistingFolder(m_lastFolder)),
                    QStringLiteral("Cannot Launch The File Manager."));
}

void frmqdImportFiles::setRunning(bool running)
{
    m_running = running;
    // These controls are disabled with a reason during the run and re-enabled after it; the help
    // button stays usable throughout.
    for (QWidget *control : std::initializer_list<QWidget *>{CommandSave, CommandCancel, CommandSelectAll,
                                                             CommandLaunchExplorer, ListView1})
        enableWithReason(control, !running, QStringLiteral("Reading Files"));
}

void frmqdImportFiles::Continue()
{
    if (m_running)
        return;
    // Only an empty list is refused. A list with rows but none selected still continues, and the
    // run then reads nothing.
    if (ListView1->topLevelItemCount() == 0) {
        ShowErrorMessage(QStringLiteral("Cannot Continue.  No Import Files To Process."));
        return;
    }
    if (!AskYesNo(QStringLiteral("Confirm Parsing Selected Files?")))
        return;
    ShowWaitPointer();
    // runImportPreview hands the preview to the lambda, and readFiles fills it before it is shown.
    runImportPreview(*this, CurrentNode, CampaignRecID, 0, [this](frmImportPreview &p) {
        readFiles(p);
        return true; // shown also when nothing was found
    });
    ShowNormalPointer();
}

void frmqdImportFiles::readFiles(frmImportPreview &preview)
{
    setRunning(true);
    QStringList unread;
    const auto addAddress = [&preview](const QString &address) {
        ImportRecord record;
        record[ImportRecord::Email] = address;
        preview.AddLine(record);
    };
    const int total = ListView1->topLevelItemCount();
    for (int i = 0; i < total; ++i) {
        // Progress is counted over every row, selected or not; the bar moves even past rows that
        // are skipped.
        SetProgressPercent(ProgressBar1, i + 1, total);
        QTreeWidgetItem *row = ListView1->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const QString path = row->data(0, PathRole).toString();
        lblCurrentFile->setText(path);
        // processEvents lets the bar and label repaint between files. Because close, Exit and
        // drops are refused while m_running is set, the list cannot change while events are
        // processed.
        QCoreApplication::processEvents();
        FileAddresses::FileResult result;
        // The From: mode takes only the sender of each message file; a blank sender adds no line.
        if (m_mode == 1) {
            const QString sender = FileAddresses::GetMessageFromAddress(path, &result);
            if (!sender.trimmed().isEmpty())
                addAddress(sender);
        } else {
            // Every candidate the scanner reports becomes its own preview line.
            result = FileAddresses::ScanFileForEmailAddresses(path, [&addAddress](const QString &candidate) {
                addAddress(candidate);
            });
        }
        // A file that cannot be read is noted with its error text, and the run goes on to the next
        // file.
        if (!result.read())
            unread << path + QStringLiteral(" (") + result.errorText + u')';
    }
    ProgressBar1->hide();
    if (!unread.isEmpty()) {
        // The label shows all failures on one line and the tooltip lists one per line. A clean run
        // clears any tooltip left from an earlier run, while the label keeps the last path read.
        lblCurrentFile->setText(QStringLiteral("Cannot Read: ") + unread.join(QStringLiteral("; ")));
        lblCurrentFile->setToolTip(unread.join(u'\n'));
    } else {
        lblCurrentFile->setToolTip(QString());
    }
    setRunning(false);
}

void frmqdImportFiles::closeEvent(QCloseEvent *event)
{
    // A close during a run is ignored, as is reject below, so the window cannot go away while
    // readFiles still walks its rows.
    if (m_running) {
        event->ignore();
        return;
    }
    DialogFrame::closeEvent(event);
}

void frmqdImportFiles::reject()
{
    if (!m_running)
        DialogFrame::reject();
}
