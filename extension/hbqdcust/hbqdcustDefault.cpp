#include "common/ui/DialogSeam.h"
#include "extension/hbqdcust/hbqdcustom.h"

// The extension library as shipped: it keeps what it is given, supplies no
// paste text, leaves Cancelled set, and ShowClass only reports that no
// extension is defined.
namespace {

// The application name last given to any object: the caption of the box.
QString &libraryCaption()
{
    static QString caption = QStringLiteral("Harborlyn Tessaline");
    return caption;
}

class DefaultExtension : public hbqdcustomValues
{
public:
    void setApplicationName(const QString &name) override
    {
        hbqdcustomValues::setApplicationName(name);
        libraryCaption() = name;
    }
    void ShowClass() override
    {
        DialogSeam::showError(nullptr, libraryCaption(), QStringLiteral("Custom Extension Not Defined."));
    }
};

} // namespace

class hbqdcustPlugin : public QObject, public hbqdcustFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID hbqdcustFactory_iid)
    Q_INTERFACES(hbqdcustFactory)

public:
    std::unique_ptr<hbqdcustom> create() override { return std::make_unique<DefaultExtension>(); }
};

#include "hbqdcustDefault.moc"
