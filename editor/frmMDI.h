#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Connection;
}
class idgen;
class CommandTable;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class frmDocument;
class qdhtml;

// The editor's frame: one per process. It holds the database connection and
// record-ID generator, the menus (built from EditorMenus into its command
// table), the toolbar, the status bar with its clock, the four most recently
// saved files, and every message document as a child window. The commands
// themselves are connected by the program's start (FileCommands and the
// others); the frame decides which are available.
class frmMDI : public QMainWindow
{
    Q_OBJECT

public:
    frmMDI();
    ~frmMDI() override;

    QString HelpCode() const { return QStringLiteral("frmmdi"); }
    CommandTable &commands() const { return *m_commands; }

    void setConnection(const std::shared_ptr<db::Connection> &connection) { m_connection = connection; }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) { m_idGenerator = generator; }
    const std::shared_ptr<db::Connection> &Connection() const { return m_connection; }
    const std::shared_ptr<idgen> &IDGenerator() const { return m_idGenerator; }

    // Every loaded document window adds itself, and removes itself when it goes.
    void AddOpenDocumentWindow() { ++m_openDocumentWindows; }
    void RemoveOpenDocumentWindow();
    int OpenDocumentWindows() const { return m_openDocumentWindows; }
    bool HasOpenDocument() const { return m_hasOpenDocument; }

    // The first document: the file (opened as OpenDocumentFile does; any
    // failure gives a new message instead), or a new message. Shows the frame.
    void ShowInitialDocument(const std::optional<QString> &file = std::nullopt);
    // A new document window with the frame's connection, its accounts
    // loaded, not yet shown.
    frmDocument *CreateNewDocument();
    // The window showing the file: one that shows it already (paths compared
    // exactly), the active window when it holds nothing, or a new one.
    // Throws HbqdError when the file exists but cannot be read.
    frmDocument *OpenDocumentFile(const QString &file);
    // Shows a document window as a child of the frame in a window state
    // (0 normal, 1 minimised, 2 maximised), at a size when one is given.
    void showDocument(frmDocument *document, int windowState, const QSize &size = QSize());

    // The document window active in the frame; nullptr when none is open.
    frmDocument *activeDocument() const;
    QList<frmDocument *> documents() const;
    // The document window's state: 0 normal, 1 minimised, 2 maximised.
    static int documentWindowState(const frmDocument *document);

    // Puts the text at the caret of the active document; nothing happens
    // without one. The merge-field picker and the HTML aids hand their
    // results here.
    void InsertMergeField(const QString &text);
    // The HTML aids, one for the process, their look set once.
    qdhtml *htmlAssist = nullptr;

    // Saves the document as the Save command does (SaveActiveDocument);
    // true when it was written.
    bool SaveDocument(frmDocument &document);

    // Gives a command that acts on the active document its handler. Its menu
    // entries are disabled while no document is open; its toolbar button
    // stays and then says that the feature needs an open document.
    void handleDocumentCommand(const QString &name, const std::function<void(frmDocument &)> &action);

    // Enables the document commands while a document is open; without one
    // they are disabled and the Message menu shows no marks.
    void UpdateMenu();
    // The Message menu's marks and Word Wrap's from the document.
    void UpdateMessageMenu(const frmDocument *document);
    void UncheckMessageMenu();

    // The recent files: row 1 the newest; an empty path is a free row.
    struct RecentFile {
        QString path;
        QString name; // the path's file-name part
    };
    const std::array<RecentFile, 4> &MRUFiles() const { return m_mruFiles; }
    void AddMRUFile(const QString &file);
    void DisplayMRUFiles();
    void WriteMRUFilesToRegistry() const;
    void LoadMRUFilesFromRegistry();

    // The file dialogs of the file commands share one state, as one dialog:
    // the last file chosen and the filter shown first (a 1-based index).
    QString dialogFileName;
    int dialogFilterIndex = 1;

    // The count of File New's windows, raised by each.
    int NewDocumentCount = 0;

    // The status bar's panels, 1 to 9.
    QLabel *panel(int n) const;
    void ShowLineCount(const frmDocument *document);
    void ShowCurrentLine(const frmDocument *document);

    // 0 normal, 1 minimised, 2 maximised; applied when the frame is shown.
    int windowStateCode() const;
    void setWindowStateCode(int code);

    // Ends the program as the File menu's Exit does: the frame closes, each
    // document asking its question first.
    void exitProgram();

    QMdiArea *mdiArea = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QMenu *mnuPop = nullptr;
    QTimer *Timer1 = nullptr;

signals:
    // What the active document holds for the editing entries may have
    // changed: another document, something to undo, a selection made or gone.
    void editingStateChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void connectFrameCommands();
    void documentActivated(QMdiSubWindow *window);
    void showInsertMode();
    void showLockKeys();
    void tick();
    void arrange(Qt::Orientation orientation);
    void arrangeIcons();
    void setAllDocumentStates(Qt::WindowState state);
    QList<QWidget *> toolWindows() const;
    void followOpenWindows();
    void listWindows();

    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<idgen> m_idGenerator;
    CommandTable *m_commands = nullptr;
    QMenu *m_windowMenu = nullptr;
    QList<QAction *> m_windowListActions;
    QList<QLabel *> m_panels;
    std::array<RecentFile, 4> m_mruFiles;
    int m_openDocumentWindows = 0;
    bool m_hasOpenDocument = false;
    int m_windowStateCode = 0;
    QPointer<frmDocument> m_watched; // the document whose line signals the panels follow
};
