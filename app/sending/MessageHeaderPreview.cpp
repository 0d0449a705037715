#include "app/sending/MessageHeaderPreview.h"

#include "hbQDSupport/engine/qdMessage.h"

MessageHeaderPreview MessageHeaderPreview::ofFile(const QString &messageFileName)
{
    MessageHeaderPreview preview;
    qdMessage message;
    message.setMessageFileName(messageFileName);
    const QString readOnly = QStringLiteral(" (Read Only - Change In Message)");
    // A later line of the same name wins.
    for (const std::shared_ptr<qdMessageParm> &parm : message.MessageParameters()) {
        if (parm->Name.compare(QLatin1String("Reply-To"), Qt::CaseInsensitive) == 0)
            preview.replyTo = parm->Value + readOnly;
        else if (parm->Name.compare(QLatin1String("Friendly"), Qt::CaseInsensitive) == 0)
            preview.from = parm->Value + readOnly;
        else if (parm->Name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0)
            preview.subject = parm->Value + readOnly;
    }
    for (QString *box : {&preview.from, &preview.replyTo, &preview.subject})
        if (box->trimmed().isEmpty())
            *box = QStringLiteral("<None Specified> (Change In Message)");
    return preview;
}
