#pragma once

#include <QStringList>

// A list of file paths exchanged with the system clipboard the way file
// managers copy files: as text/uri-list. The address scanner's file list uses
// it for Copy, Cut and Paste. Paths are kept as given (no check for
// duplicates or existence); any length and any character round-trip.
class dvoClipboard
{
public:
    // The file list; File is 1-based.
    QStringList &Files() { return m_files; }
    QString File(int index) const { return m_files.at(index - 1); }
    void Add(const QString &path) { m_files.append(path); }
    // Empties the list and the system clipboard.
    void Clear();
    // Puts the list on the clipboard as a file list (an empty list too,
    // which readers see as no files).
    void ClipboardSetFiles();
    bool ClipboardFilesExist() const;
    // Replaces the list with the clipboard's files; keeps it when the
    // clipboard holds no file list.
    void ClipboardGetFiles();

private:
    QStringList m_files;
};
