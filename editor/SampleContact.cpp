#include "editor/SampleContact.h"

#include "hbQDSupport/records/qdclients.h"

std::shared_ptr<qdclients> sampleContact(const QString &email)
{
    auto contact = std::make_shared<qdclients>();
    contact->First = QStringLiteral("John");
    contact->Middle = QStringLiteral("Q");
    contact->Last = QStringLiteral("Sample");
    contact->Company = QStringLiteral("Widget Industries");
    contact->Address = QStringLiteral("234 Main Street");
    contact->PO = QStringLiteral("Building 9");
    contact->city = QStringLiteral("Miami");
    contact->state = QStringLiteral("FL");
    contact->Country = QStringLiteral("USA");
    contact->zip = QStringLiteral("33940");
    contact->Email = email;
    return contact;
}
