// The XML import on a document of 100,000 contact records of sixteen fields
// (1.7 million elements): the file loaded by XmlDocument and every record
// read by the run's paths into a real import preview (offscreen), as Finish
// does, against one plain libxml2 parse of the file and a walk over every
// node. The two take turns; the median ratio is printed with its range, and
// the peak memory of the process. Then the element tree: the time from
// handing the document to the tree view until the view has drawn, which is
// all the window waits for.
#include "app/import/ImportRows.h"
#include "app/import/frmImportPreview.h"
#include "app/sources/xmldoc/XmlDocument.h"
#include "app/sources/xmldoc/XmlElementTree.h"
#include "bench/Alternation.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <libxml/parser.h>
#include <sys/resource.h>

namespace {

constexpr int Records = 100000;
constexpr int Rounds = 5;

const char *const Tags[] = {"EMAIL", "FIRST",     "LAST",     "MIDDLE",    "COMPANY", "ADDRESS", "POBOX", "CITY",
                            "STATE", "COUNTRY",   "POSTAL",   "MAINPHONE", "ALTPHONE", "CELLPHONE", "FAX", "TITLE"};

bool writeDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n";
    for (int r = 1; r <= Records; ++r) {
        const QByteArray n = QByteArray::number(r);
        chunk += "  <CONTACT>\n";
        for (const char *tag : Tags)
            chunk += QByteArray("    <") + tag + ">" + (qstrcmp(tag, "EMAIL") == 0 ? "contact" + n + "@example.com" : QByteArray(tag).toLower() + n)
                     + "</" + tag + ">\n";
        chunk += "  </CONTACT>\n";
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    chunk += "</ROOT>\n";
    file.write(chunk);
    return file.error() == QFile::NoError;
}

long walk(const xmlNode *node)
{
    long count = 0;
    for (; node; node = node->next)
        count += 1 + walk(node->children);
    return count;
}

// The least work: libxml2's parse and a walk over every node.
long plainPass(const QString &path)
{
    // Read into memory first: the reader's entity loader, which refuses
    // every outside resource, also refuses libxml2's own file loading.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    xmlDocPtr document = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!document)
        return -1;
    const long nodes = walk(xmlDocGetRootElement(document));
    xmlFreeDoc(document);
    return nodes;
}

// What Finish does: the document loaded, every record read into a preview.
long importPass(const QString &path)
{
    XmlDocument document;
    if (document.load(path, qint64(1) << 30) != XmlDocument::Load::Loaded)
        return -1;
    QStringList paths;
    for (const char *tag : Tags)
        paths << QLatin1String(tag);
    frmImportPreview preview;
    const bool ok = document.readRecords(1, paths, [&preview](const QStringList &values, int, int) {
        ImportRecord record;
        for (int i = 0; i < ImportRecord::FieldCount; ++i)
            record.values[size_t(i)] = values[i];
        preview.AddLine(record);
    });
    return ok ? preview.rows().size() : -1;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.xml"));
    if (!writeDocument(path)) {
        std::fprintf(stderr, "could not write the document\n");
        return 1;
    }
    std::printf("xml import: %d records of 16 fields, %.1f MB; plain pass first in each round\n", Records,
                QFileInfo(path).size() / 1e6);
    long checksum = plainPass(path) + importPass(path);
    if (importPass(path) != Records) {
        std::fprintf(stderr, "the import did not read every record\n");
        return 1;
    }
    const bench::Comparison c = bench::alternate(
        Rounds, [&] { return bench::timedMs([&] { checksum += plainPass(path); }); },
        [&] { return bench::timedMs([&] { checksum += importPass(path); }); });
    c.print("100,000 records", "libxml2 parse + walk", "load + Finish into the preview");
    std::printf("aim: import / plain pass at most 3; peak memory %.0f MB (checksum %ld)\n", peakKilobytes() / 1024.0,
                checksum);

    XmlDocument document;
    const double load = bench::timedMs([&] { document.load(path, qint64(1) << 30); });
    XmlElementTree model;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.resize(600, 400);
    view.show();
    const double shown = bench::timedMs([&] {
        model.setDocument(&document);
        view.setModel(&model);
        view.expand(model.indexOf(1));
        view.setCurrentIndex(model.indexOf(1));
        view.repaint();
        QCoreApplication::processEvents();
    });
    std::printf("element tree: %d elements, document loaded in %.0f ms, tree shown in %.0f ms (aim: under 1000)\n",
                document.elementCount(), load, shown);
    return 0;
}
