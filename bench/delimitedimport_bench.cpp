// A comma file of 16 columns read through the comma wizard's read into the
// import preview (the reader with all sixteen targets mapped, its records
// handed to the preview's rows, model and progress bar), against a plain
// pass of the same bytes through the one comma tokenizer alone (every value
// read and decoded, nothing kept). The sides run in turns; the median ratio
// of the rounds is printed with its range, then the process's peak memory.
//   delimitedimport_bench [rows] [rounds]   (default 100000 and 7)
#include "app/import/CommaDelimitedReader.h"
#include "app/import/ImportPreviewModel.h"
#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "bench/Alternation.h"
#include "bench/PeakMemory.h"
#include "hbQDSupport/core/CommaQuoteFields.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int Columns = 16;

void writeFile(const QString &path, int rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write("Email,First,Last,Middle,Company,Address,PO Box,City,State,Country,Postal,Main,Alt,Cell,Fax,Title\r\n");
    for (int i = 0; i < rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        file.write("customer" + n + "@host" + QByteArray::number(i % 97) + ".example.com,Ann" + n + ",Lee" + n +
                   ",M,\"Acme, Inc.\",\"" + n + " Main Street\",PO " + n + ",Springfield,IL,USA,0" +
                   QByteArray::number(1000 + i % 9000) + ",+1555" + n + ",555-" + n + ",,555-0000,\"Dr.\"\r\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("contacts.csv"));
    writeFile(path, rows);

    FieldMapping mapping;
    for (int i = 0; i < Columns; ++i)
        mapping.sources[size_t(i)] = delimitedFieldName(i + 1);
    const MappedFields mapped = mapping.resolveFieldNumbers();

    const qint64 before = peakBytes();
    qint64 values = 0;
    int previewRows = 0;
    const bench::Comparison c = bench::alternate(
        rounds,
        [&] {
            return bench::timedMs([&] {
                CommaQuoteFields fields;
                if (!fields.openFile(path))
                    std::abort();
                values = 0;
                while (!fields.atEnd()) {
                    fields.next();
                    ++values;
                }
            });
        },
        [&] {
            frmImportPreview preview;
            QProgressBar bar;
            bar.setRange(0, 100);
            return bench::timedMs([&] {
                CommaDelimitedReader reader(path, Columns, mapped, true);
                if (!reader.open())
                    std::abort();
                readInto(reader, preview,
                         [&bar](const ImportProgress &p) { SetProgressPercent(&bar, p.done, p.total); });
                bar.hide();
                preview.model()->publish();
                previewRows = preview.rows().size();
            });
        });
    if (previewRows != rows || values != qint64(rows + 1) * Columns)
        std::fprintf(stderr, "read %d rows and %lld values\n", previewRows, values);
    std::printf("comma file of %d rows and %d columns (%lld bytes)\n", rows, Columns, QFile(path).size());
    c.print("comma wizard read", "tokenizer alone", "reader+preview");
    std::printf("peak memory: %.1f MB (%.1f MB grown over the rounds)\n", peakBytes() / 1e6,
                (peakBytes() - before) / 1e6);
    return 0;
}
