// The import preview's memory: an e-mail list of 1,000,000 addresses read
// through the comma reader into the preview window (rows, model and a shown
// view). Prints the process's peak memory beyond what it held before the
// read, and that less the list file's own size, per row.
//   importmemory_bench [addresses]   (default 1000000)
#include "app/import/CommaImportReader.h"
#include "app/import/ImportPreviewModel.h"
#include "app/import/frmImportPreview.h"
#include "bench/PeakMemory.h"
#include "common/ApplicationContext.h"

#include <QApplication>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    {
        QFile list(listFile);
        if (!list.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < count; ++i)
            list.write(QStringLiteral("customer%1@host%2.example.com\r\n").arg(i).arg(i % 97).toUtf8());
    }
    const qint64 fileBytes = QFile(listFile).size();

    frmImportPreview preview;
    preview.show();
    QCoreApplication::processEvents();
    const qint64 before = peakBytes();
    CommaImportReader reader(listFile, CommaImportReader::Kind::EmailList);
    if (!reader.open())
        return 1;
    readInto(reader, preview);
    QCoreApplication::processEvents(); // the view takes the rows and their selection
    preview.ListView1->scrollToBottom();
    QCoreApplication::processEvents();
    const qint64 grown = peakBytes() - before;
    std::printf("preview of %d rows (file %lld bytes): peak grew %.1f MB, %.1f bytes per row; "
                "beyond the file's size %.1f bytes per row\n",
                preview.rows().size(), fileBytes, grown / 1e6, double(grown) / count,
                double(grown - fileBytes) / count);
    return 0;
}
