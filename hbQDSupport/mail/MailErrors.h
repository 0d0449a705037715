#pragma once

#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/mail/MimeText.h"

#include <QRegularExpression>
#include <QString>
#include <initializer_list>

namespace MailErrors {

// A value that goes into a header line or an SMTP command must not be able to
// start another one: a CR or LF in it refuses the message.
inline void refuseLineBreaks(std::initializer_list<const QString *> values)
{
    for (const QString *value : values)
        if (MimeText::holdsLineBreak(*value))
            throw HbqdError(HbqdError::InvalidArgument,
                            QStringLiteral("Refused: a header value or address holds a line break (%1)")
                                .arg(value->section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0)));
}

} // namespace MailErrors
