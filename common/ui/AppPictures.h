#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures built into the programs: the program icon, the 32 x 32
// picture dialogs show in their header, the toolbar pictures (keyed
// "campaign", "contact", "find", "preset", "bulk", "export", "import",
// "process", "removals", "selectall", "catalog", "help") and the small list
// pictures (keyed "folder", "campaign", "qdmessage", "importfile",
// "process", "contact", and the grid actions "view", "edit", "browse").
namespace AppPictures {

QIcon programIcon();
// The property in which every header strip keeps the path of the picture its
// window gave it (empty for none), whether or not the file loaded: what a
// window asked for can be told apart from what happens to be on disk.
inline constexpr char HeaderPictureProperty[] = "headerPicture";
QPixmap headerPicture();
QIcon toolbarPicture(const QString &key);
QIcon listPicture(const QString &key);
// The page the web pane shows when its address cannot be reached.
QString offlinePage();

} // namespace AppPictures
