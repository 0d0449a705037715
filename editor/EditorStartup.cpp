#include "editor/EditorStartup.h"

#include "editor/FileCommands.h"
#include "editor/MessageCommands.h"

void connectEditorCommands(frmMDI &frame)
{
    FileCommands::Connect(frame);
    MessageCommands::Connect(frame);
}
