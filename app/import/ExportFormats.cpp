#include "app/import/ExportFormats.h"

#include <QHash>

namespace ExportFormats {

namespace {

QHash<int, Handler> &handlers()
{
    static QHash<int, Handler> table;
    return table;
}

} // namespace

void registerFormat(int code, Handler handler)
{
    if (handler)
        handlers().insert(code, std::move(handler));
    else
        handlers().remove(code);
}

const Handler *find(int code)
{
    const auto it = handlers().constFind(code);
    return it == handlers().cend() ? nullptr : &*it;
}

QList<Entry> entries(bool harborlynInstalled)
{
    QList<Entry> list = {
        {QStringLiteral("Comma Delimited File"), CommaDelimited},
        {QStringLiteral("Tab Delimited File"), TabDelimited},
        {QStringLiteral("Extensible Markup Language (XML)"), Xml},
    };
    if (harborlynInstalled)
        list << Entry{QStringLiteral("Harborlyn Import File Format"), HarborlynImport};
    list << Entry{QStringLiteral("Custom Developed Export Solution"), CustomExtension};
    return list;
}

} // namespace ExportFormats
