#pragma once

#include "app/sending/SendQueueRequest.h"

#include <QString>

class QWidget;
class frmQDMain;

// The commands that process campaigns and send the queue they write.

// The one launcher every window hands a written queue to: opens the send
// window, owned by the owner, on the application's connection and sends.
// Refused while another send runs.
void SendMessageQueue(QWidget *owner, const SendQueueRequest &request);
// Processes one campaign (its key and the name the tree shows), then sends.
void ProcessCampaign(QWidget *owner, const QString &campaignKey, const QString &campaignName);
// Processes the campaigns the user picks into one queue, then sends.
void ProcessCampaigns(QWidget *owner);
// Gives the main window's commands for these their handlers: the campaign
// popup's "Process Campaign" and Tools > "Process Campaigns" (which the
// toolbar's Process button runs); the member popup's bulk and quick text
// sends to the selected members, Tools > "Send Bulk Email" (F2, the
// toolbar's Bulk) to every member shown, Tools > "Send Quick Text Blast",
// the mailto link of the selected addresses and the new message in the
// mail program addressed to them. While a send runs the entries that write
// a queue are disabled and say why. The contact search window's bulk and
// quick text sends are connected here too.
void ConnectSendingCommands(frmQDMain &window);
