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
// Gives the main window's campaign commands their handlers: File > New
// Campaign and the toolbar's Campaign button, the list popup's "New Campaign
// (List)", "Campaign Properties" and "Campaign History", Tools > Show
// Campaign History, the member popup's "Member Campaign Properties", and the
// title link and ShowCurrentCampaign.
void ConnectCampaignCommands(frmQDMain &window);
