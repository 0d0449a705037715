#pragma once

#include <QString>

class QWidget;
struct DialogData;

// The ways into the single send and its rules. Every opener shows the
// hourglass, opens the window modally and reads nothing back.

// The single send preset to an address (empty: none), on the program's
// database; the message file is the last one sent.
void openSingleSend(QWidget *owner, const QString &email);
// The same, preset to a message file too.
void openSingleSend(QWidget *owner, const QString &email, const QString &messageFile);
// The same from a dialog, on the database that dialog was given.
void openSingleSendOn(const DialogData &data, QWidget *owner, const QString &email, const QString &messageFile);

// The single-send rules (Setup > "Single Message Send Configuration").
void openSingleSendConfig(QWidget *owner);
