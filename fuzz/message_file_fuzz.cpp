// The message-file reader and the merge: a file of any bytes is read,
// split, its header sorted and its body and subject merged with a contact.
#include "fuzz/FuzzSupport.h"
#include "hbQDSupport/engine/qdMessage.h"
#include "hbQDSupport/records/qdclients.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto contact = std::make_shared<qdclients>();
    contact->First = QStringLiteral("Ann");
    contact->Last = QStringLiteral("Lee");
    contact->Email = QStringLiteral("ann@y.com");
    contact->Company = QStringLiteral("Lee & Co");
    qdMessage message;
    message.Client = contact;
    message.setMessageFileName(fuzz::writeScratch(data, size));
    if (message.Error())
        return 0;
    (void)message.GetReplacedMessageBody();
    for (const auto &parm : message.MessageParameters())
        (void)parm->Value.size();
    return 0;
}
