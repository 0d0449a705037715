#pragma once

#include <QString>
#include <QStringList>

class CustomValueArray;
struct DialogData;
class frmQDMain;
class QWidget;

// The custom property commands of the main window and the openers other
// windows call: the definitions (Setup), the values of the member list's
// selected contacts, and the values of one contact (the contact editor's
// Custom Properties link).

// One selected contact as the member list hands it over.
struct SelectedContact
{
    QString account, email, name;
};

// Opens the definition wizard "Custom Field List".
void openCustomFieldDefinitions(QWidget *owner);

// Opens "Set Properties" for the contacts, in the order given.
void openSetProperties(QWidget *owner, const QList<SelectedContact> &contacts);

// Opens "Contact Custom Properties" for one contact. With no property defined
// it shows no window and returns the refusal it showed; else an empty text.
QString openCustomValues(QWidget *owner, const QString &accountKey);
// The same on a given connection and generator (another dialog's).
QString openCustomValuesOn(const DialogData &data, QWidget *owner, const QString &accountKey);

// Opens the values every new contact of an import gets ("Set Value" per
// property) with the values of its last opening; when not cancelled the
// window's values replace them.
void openImportCustomValues(QWidget *owner, const DialogData &data, CustomValueArray &values);

// Gives the custom property entries of the command table their handlers,
// and the import preview its custom values window.
void ConnectCustomPropertyCommands(frmQDMain &window);
