#pragma once

#include "common/ui/DialogFrame.h"

#include <functional>

class DataGrid;
class QPushButton;

// The frame of the custom property windows that edit one grid and are left
// by Save or Exit (one contact's values, imported contacts' values, the
// display order): the grid fills the body, Save, Exit and Help sit below it
// and the grid takes the user's font.
class PropertyGridDialog : public DialogFrame
{
    Q_OBJECT

public:
    DataGrid *TDBGrid1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;
    QPushButton *CommandHelp = nullptr;

protected:
    PropertyGridDialog(const QString &windowName, QWidget *parent, const HeaderLook &look = {});

    // Adds Save, Exit and Help, gives the window its size and keeps that as
    // its smallest. Save calls saveCommand; Exit rejects.
    void finishGridLoad(int width, int height);
    virtual void saveCommand() = 0;

    // What follows a save: the failure shown, or the question whether to
    // leave, with No reading the grid again.
    void afterSave(const QString &failure, const std::function<void()> &reload);
};
