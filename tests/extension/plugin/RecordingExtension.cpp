#include "extension/hbqdcust/hbqdcustom.h"

#include <QStringList>

// A customer's extension as the tests build it: it records what its caller
// gave it and the order of the calls, and ShowClass hands that record back
// as the items of a removal, with Cancelled cleared.
namespace {

class RecordingExtension : public hbqdcustomValues
{
public:
    void setMode(qint16 value) override { note(QStringLiteral("Mode=%1").arg(value)); hbqdcustomValues::setMode(value); }
    void setApplicationName(const QString &name) override { note(QStringLiteral("ApplicationName=") + name); }
    void setMainForm(QObject *form) override { note(QStringLiteral("MainForm=") + (form ? form->objectName() : QString())); }
    void setSelectedKey(const QString &key) override { note(QStringLiteral("SelectedKey=") + key); }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) override
    {
        note(generator ? QStringLiteral("IDGenerator") : QStringLiteral("IDGenerator=none"));
    }
    void setConnection(const std::shared_ptr<db::Connection> &value) override
    {
        note(value ? QStringLiteral("Connection") : QStringLiteral("Connection=none"));
    }
    void InitClass() override { note(QStringLiteral("InitClass")); }
    void LoadClass() override { note(QStringLiteral("LoadClass")); }
    void ShowClass() override
    {
        note(QStringLiteral("ShowClass"));
        for (const QString &call : m_calls)
            Add(call);
        setCancelled(false);
    }

private:
    void note(const QString &call) { m_calls << call; }
    QStringList m_calls;
};

} // namespace

class RecordingExtensionPlugin : public QObject, public hbqdcustFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID hbqdcustFactory_iid)
    Q_INTERFACES(hbqdcustFactory)

public:
    std::unique_ptr<hbqdcustom> create() override { return std::make_unique<RecordingExtension>(); }
};

#include "RecordingExtension.moc"
