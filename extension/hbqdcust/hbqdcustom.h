#pragma once

#include <QDomDocument>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtPlugin>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class idgen;
namespace db {
class Connection;
}

// The extension point: the contract through which a library built for one
// customer adds a custom import, export, removal list and single-send paste.
// The callers create one object for each use (through the loader in
// ExtensionLoader), set what the use needs, call InitClass, LoadClass and
// ShowClass, and read Cancelled and Items back. The library shipped with the
// system (hbqdcust) only says that no extension is defined; a customer's
// plug-in with the same interface identifier replaces it without changes to
// the callers. ShowClass must have finished its work when it returns.
class hbqdcustom
{
public:
    virtual ~hbqdcustom() = default;

    virtual bool SingleSendPasteFunctionDefined() const = 0;
    virtual qint16 MODE_EXPORT() const = 0;
    virtual qint16 MODE_IMPORT() const = 0;
    virtual qint16 MODE_REMOVE() const = 0;
    virtual qint16 MODE_PASTE_SINGLE() const = 0;
    // Appends to the items, under a key when one is given; a key already
    // there throws std::invalid_argument.
    virtual void Add(const QVariant &obj, const QString &sKey = QString()) = 0;
    virtual void setApplicationName(const QString &name) = 0;
    virtual void setMainForm(QObject *form) = 0;
    virtual void setSelectedKey(const QString &key) = 0;
    virtual void setIDGenerator(const std::shared_ptr<idgen> &generator) = 0;
    virtual void setConnection(const std::shared_ptr<db::Connection> &connection) = 0;
    // Element n (1-based); throws std::out_of_range outside 1 to the count.
    virtual QVariant Item(int n) const = 0;
    // The items in order (for a removal: one address each, read as text).
    virtual QVariantList &Items() = 0;
    virtual bool Cancelled() const = 0;
    virtual void setCancelled(bool cancelled) = 0;
    virtual void setXML(const QString &xml) = 0;
    virtual QString XML() const = 0;
    virtual void setDOMDocument(const QDomDocument &document) = 0;
    virtual QDomDocument DOMDocument() const = 0;
    virtual void setMode(qint16 mode) = 0;
    virtual qint16 Mode() const = 0;
    virtual void InitClass() = 0;
    virtual void LoadClass() = 0;
    virtual void ShowClass() = 0;
    virtual QString GetSingleSendPasteText() = 0;
};

// What a plug-in's root object is: it makes a fresh extension object for
// every use, since the loader keeps one root object per plug-in.
class hbqdcustFactory
{
public:
    virtual ~hbqdcustFactory() = default;
    virtual std::unique_ptr<hbqdcustom> create() = 0;
};

#define hbqdcustFactory_iid "com.dvoSoftware.hbqdcust.hbqdcustom/{10EF60A4-D975-4156-8AC3-51F33E40588D}"
Q_DECLARE_INTERFACE(hbqdcustFactory, hbqdcustFactory_iid)

// The keeping half of the contract, written once: a plug-in derives from it
// and gives InitClass, LoadClass, ShowClass and the paste what it does.
class hbqdcustomValues : public hbqdcustom
{
public:
    bool SingleSendPasteFunctionDefined() const override { return false; }
    qint16 MODE_EXPORT() const override { return 1; }
    qint16 MODE_IMPORT() const override { return 2; }
    qint16 MODE_REMOVE() const override { return 3; }
    qint16 MODE_PASTE_SINGLE() const override { return 4; }
    void Add(const QVariant &obj, const QString &sKey = QString()) override
    {
        if (!sKey.isNull()) {
            for (const QString &key : m_keys)
                if (!key.isNull() && key.compare(sKey, Qt::CaseInsensitive) == 0)
                    throw std::invalid_argument("hbqdcustom::Add: key already in use");
        }
        m_items.append(obj);
        m_keys.push_back(sKey);
    }
    void setApplicationName(const QString &name) override { applicationName = name; }
    void setMainForm(QObject *form) override { mainForm = form; }
    void setSelectedKey(const QString &key) override { selectedKey = key; }
    void setIDGenerator(const std::shared_ptr<idgen> &generator) override { idGenerator = generator; }
    void setConnection(const std::shared_ptr<db::Connection> &value) override { connection = value; }
    QVariant Item(int n) const override
    {
        if (n < 1 || n > m_items.size())
            throw std::out_of_range("hbqdcustom::Item: no such element");
        return m_items.at(n - 1);
    }
    QVariantList &Items() override { return m_items; }
    bool Cancelled() const override { return cancelled; }
    void setCancelled(bool value) override { cancelled = value; }
    void setXML(const QString &xml) override { m_xml = xml; }
    QString XML() const override { return m_xml; }
    void setDOMDocument(const QDomDocument &document) override { m_document = document; }
    QDomDocument DOMDocument() const override { return m_document; }
    void setMode(qint16 value) override { mode = value; }
    qint16 Mode() const override { return mode; }
    void InitClass() override {}
    void LoadClass() override {}
    QString GetSingleSendPasteText() override { return QString(); }

protected:
    std::shared_ptr<db::Connection> connection;
    std::shared_ptr<idgen> idGenerator;
    QString selectedKey;
    QObject *mainForm = nullptr;
    QString applicationName;
    qint16 mode = 0;
    bool cancelled = true;

private:
    QString m_xml;
    QDomDocument m_document;
    QVariantList m_items;
    std::vector<QString> m_keys; // beside m_items; a null text for no key
};
