#pragma once

#include <QDateTime>
#include <memory>

namespace db {
class Connection;
}
class frmQDMain;
class qdclients;

// After the contact editor saved a contact, the main window's member list
// shows it as stored, without a reload: on a campaign list the contact's
// membership row (added at the end when the contact has newly joined that
// list, left alone when the contact is no member), on the master list the
// contact's row (added when new). The root shows no list. A failure leaves
// the list as it was.
void RefreshMainListItem(frmQDMain &window, const qdclients &contact,
                         const std::shared_ptr<db::Connection> &connection);

// Writes the row of the member list at index (or a new row at the end for
// index -1) from the contact, with the given key and effective date. The
// client is the company, else "last, first"; without either it stays empty.
void FillMainListItem(frmQDMain &window, int index, const QString &key, const qdclients &contact,
                      const QDateTime &effectiveDate);
