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
// The run history of one campaign, or of every campaign for an empty key.
void OpenCampaignHistory(QWidget *owner, const QString &campaignRecID);
// Deletes the selected campaign with its messages, members, runs and sent
// items after asking, then shows the rebuilt tree with the root selected.
void DeleteSelectedCampaign(frmQDMain &window);
// Rebuilds the tree from the database and selects the same list again.
void RefreshCampaignTree(frmQDMain &window);
// The campaign operations of the selected campaign.
void OpenCampaignOperations(frmQDMain &window);
// Gives the main window's campaign commands their handlers: File > New
// Campaign and the toolbar's Campaign button; the list popup's "New Campaign
// (List)", "Campaign Properties", "Campaign History", "Refresh", "Delete
// Campaign" and "Campaign Operations"; Tools > Show Campaign History; the
// member popup's "Member Campaign Properties"; the title link and
// ShowCurrentCampaign; and the import preview's new campaign.
void ConnectCampaignCommands(frmQDMain &window);
