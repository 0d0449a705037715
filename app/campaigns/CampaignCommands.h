#pragma once

#include <QString>

class QWidget;
class frmQDMain;

// The main window's commands that open the campaign windows.

// The campaign definition for a campaign (an empty key: a new campaign),
// modal over the owner, on the application's connection.
void OpenCampaignDefinition(QWidget *owner, const QString &recID);
// The campaign properties of the member list's current row.
void OpenMemberCampaignProperties(frmQDMain &window);
// Connects the main window's entries that open these windows: its title
// link, ShowCurrentCampaign, "New Campaign (List)", "Campaign Properties"
// and "Member Campaign Properties".
void ConnectCampaignCommands(frmQDMain &window);
