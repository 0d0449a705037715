#pragma once

#include <QStringList>
#include <QUrl>

class QWidget;

// "Send with the default mail program" from any list of contacts: the first
// selected address becomes the recipient and the others blind copies, the way
// the mail programs expect a mailto address. Mail programs cut long addresses,
// so the copies stop at the first one that takes their text past 800
// characters; the user is told how many were left out rather than losing them
// without a word.
struct MailtoLink {
    QUrl url;
    int leftOut = 0; // addresses that did not fit
};

MailtoLink buildMailtoLink(const QStringList &addresses);

// One address as a mailto address carries it: everything but letters, digits,
// "-._~" and "@" percent-encoded, so no "?", "&", "%", ",", ";" or quote in
// an address can start a header field, split a list of addresses or close a
// quote in whatever the mail program builds from the link.
QByteArray mailtoAddress(const QString &address);

// Builds the link, hands it to the desktop and says how many addresses it
// could not carry, or that no mail program took it.
void openMailtoLink(QWidget *owner, const QStringList &addresses);
