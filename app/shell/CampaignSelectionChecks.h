#pragma once

class frmQDMain;

// The refusals that stand in front of the commands on the selected list:
// each shows its error box (titled with the application title) and returns
// false when the command may not run on what the campaign tree has
// selected. Shared by the Tools menu's list builders and export (the
// member-listing report makes its own check beside the report writer).

// The list tools reached from the Tools menu: false on the master list,
// on the root and with nothing selected.
bool IsListActionAvailable(const frmQDMain &window);
// Export of every member of the selected list: false on the root.
bool canExportSelectedList(const frmQDMain &window);
// The custom-property builder, given the count of custom properties it
// loaded: false when none is defined.
bool canBuildOnCustomFields(int customFieldCount);
