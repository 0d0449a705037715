#pragma once

#include <QLoggingCategory>
#include <QString>

// What the program logs while an object of this class lives, with the debug
// lines of the "hbqd" categories switched on meanwhile.
class DebugLog
{
public:
    DebugLog()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("hbqd.*.debug=true"));
        current = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            current->m_text += message + u'\n';
        });
    }
    ~DebugLog()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
        current = nullptr;
    }
    DebugLog(const DebugLog &) = delete;
    DebugLog &operator=(const DebugLog &) = delete;
    QString text() const { return m_text; }

private:
    static inline DebugLog *current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QString m_text;
};
