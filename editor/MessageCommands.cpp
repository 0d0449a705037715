#include "editor/MessageCommands.h"

#include "common/ApplicationContext.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogSeam.h"
#include "editor/frmDocument.h"
#include "editor/frmMDI.h"

namespace MessageCommands {

namespace {

// Each entry sets one of the document's codes.
struct CodeEntry {
    const char *name;
    qint16 MessageDocument::*code;
    qint16 value;
};

constexpr CodeEntry CodeEntries[] = {
    {"mnuMessage_FormatText", &MessageDocument::ContentType, 0},
    {"mnuMessage_FormatHTML", &MessageDocument::ContentType, 1},
    {"mnuMessage_PriorityNone", &MessageDocument::ContentPriority, 0},
    {"mnuMessage_PriorityLow", &MessageDocument::ContentPriority, 5},
    {"mnuMessage_PriorityMedium", &MessageDocument::ContentPriority, 3},
    {"mnuMessage_PriorityHigh", &MessageDocument::ContentPriority, 1},
    {"mnuMessage_SensitivityNone", &MessageDocument::ContentSensitivity, 0},
    {"mnuMessage_SensitivityNormal", &MessageDocument::ContentSensitivity, 1},
    {"mnuMessage_SensitivityPersonal", &MessageDocument::ContentSensitivity, 2},
    {"mnuMessage_SensitivityPrivate", &MessageDocument::ContentSensitivity, 3},
    {"mnuMessage_SensitivityConfidential", &MessageDocument::ContentSensitivity, 4},
};

void toggleReadReceipt(frmMDI &frame, frmDocument &document)
{
    if (document.ContentReadReceipt != 0) {
        // The entry ticks and unticks itself when chosen: a No must put
        // the document's mark back, or the menu shows a receipt dropped
        // that the file still requests.
        if (AskYesNo(QStringLiteral("Confirm Clearing Read Receipt Request To ") + document.ReadReceiptTo
                     + QStringLiteral("?"))) {
            document.ContentReadReceipt = 0;
            document.ReadReceiptTo.clear();
        }
    } else {
        const std::optional<QString> address = DialogSeam::inputText(
            &frame, ApplicationContext::AppTitle, QStringLiteral("Specify Email Address To Receive The Receipt"));
        if (address && !address->trimmed().isEmpty()) {
            document.ContentReadReceipt = 1;
            document.ReadReceiptTo = *address;
        }
    }
    frame.UpdateMessageMenu(&document);
}

} // namespace

void Connect(frmMDI &frame)
{
    frmMDI *f = &frame;
    for (const CodeEntry &entry : CodeEntries)
        frame.handleDocumentCommand(QLatin1String(entry.name), [f, entry](frmDocument &d) {
            d.*entry.code = entry.value;
            f->UpdateMessageMenu(&d);
        });
    frame.handleDocumentCommand(QStringLiteral("mnuMessage_ReadReceiptRequested"),
                                [f](frmDocument &d) { toggleReadReceipt(*f, d); });
    frame.handleDocumentCommand(QStringLiteral("mnuSearch_WordWrap"), [f](frmDocument &d) {
        d.setWordWrap(!d.WordWrap());
        f->UpdateMessageMenu(&d);
    });
}

} // namespace MessageCommands
