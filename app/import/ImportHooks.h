#pragma once

#include "common/ui/DialogOpener.h"

#include <functional>

class CustomValueArray;
class QWidget;

// What the import windows ask of other feature folders. Each slot is given
// once, at the program's start, by the folder that offers the command (its
// Connect*Commands); while a slot is empty the command that needs it is
// disabled and says it is not available yet.
namespace ImportHooks {

// The campaign definition for a new campaign, modal over the owner, on the
// given connection (the preview's "New").
inline std::function<void(QWidget *owner, const DialogData &data)> newCampaign;

// The custom property values every new contact of the import gets, edited
// in their window modal over the owner ("Set Custom Properties"); the values
// stay as they were when the window is cancelled.
inline std::function<void(QWidget *owner, const DialogData &data, CustomValueArray &values)> customValues;

} // namespace ImportHooks
