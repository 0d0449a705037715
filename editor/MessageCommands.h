#pragma once

class frmMDI;

// The Message menu (format, priority, sensitivity, read receipt) and Word
// Wrap: each sets one setting of the active document and marks it.
namespace MessageCommands {

void Connect(frmMDI &frame);

} // namespace MessageCommands
