#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A report file as a browser's parser sees it: Python's html.parser reads it
// and hands back every start tag, the title and the rows of the innermost
// tables. A cell's text is its data with character references resolved and
// every tag inside it shown as "[tag]" / "[/tag]", so "Acme[br]Ann Lee" is
// markup and "<b>x</b>" is text the page shows.
struct ParsedReport
{
    struct Cell
    {
        QString cls;
        QString width;
        QString text;
    };
    QStringList tags;
    QString title;
    QList<QList<Cell>> rows;

    // The rows whose first cell has this class prefix ("ghd" header, "gfld" data).
    QList<QList<Cell>> rowsOf(const QString &prefix) const
    {
        QList<QList<Cell>> found;
        for (const auto &row : rows)
            if (!row.isEmpty() && row.first().cls.startsWith(prefix))
                found << row;
        return found;
    }
    QStringList texts(const QList<Cell> &row) const
    {
        QStringList out;
        for (const Cell &c : row)
            out << c.text;
        return out;
    }

    static ParsedReport parse(const QString &file)
    {
        static const char *script = R"PY(
import sys, json
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.title, self.rows = [], '', []
        self.rowstack, self.cellstack, self.intitle = [], [], False
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        a = dict(attrs)
        if tag == 'tr':
            self.rowstack.append([])
        elif tag == 'td':
            self.cellstack.append([a.get('class') or '', a.get('width') or '', ''])
        elif self.cellstack:
            self.cellstack[-1][2] += '[' + tag + ']'
        if tag == 'title':
            self.intitle = True
    def handle_endtag(self, tag):
        if tag == 'td' and self.cellstack:
            cell = self.cellstack.pop()
            if self.rowstack:
                self.rowstack[-1].append(cell)
        elif tag == 'tr' and self.rowstack:
            row = self.rowstack.pop()
            if row and row[0][0] != 'rptbody':
                self.rows.append(row)
        elif self.cellstack:
            self.cellstack[-1][2] += '[/' + tag + ']'
        if tag == 'title':
            self.intitle = False
    def handle_data(self, data):
        if self.cellstack:
            self.cellstack[-1][2] += data
        if self.intitle:
            self.title += data
p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
p.close()
print(json.dumps({'tags': p.tags, 'title': p.title, 'rows': p.rows}))
)PY";
        QTemporaryDir dir;
        const QString scriptFile = dir.filePath(QStringLiteral("parse.py"));
        QFile f(scriptFile);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script);
        f.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {scriptFile, file});
        EXPECT_TRUE(python.waitForFinished(30000));
        const QByteArray out = python.readAllStandardOutput();
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        const QJsonObject doc = QJsonDocument::fromJson(out).object();
        ParsedReport parsed;
        for (const QJsonValue &t : doc.value(QStringLiteral("tags")).toArray())
            parsed.tags << t.toString();
        parsed.title = doc.value(QStringLiteral("title")).toString();
        for (const QJsonValue &r : doc.value(QStringLiteral("rows")).toArray()) {
            QList<Cell> row;
            for (const QJsonValue &c : r.toArray()) {
                const QJsonArray cell = c.toArray();
                row << Cell{cell.at(0).toString(), cell.at(1).toString(), cell.at(2).toString()};
            }
            parsed.rows << row;
        }
        return parsed;
    }
};
