#pragma once

#include "app/import/FieldMappingStep.h"
#include "app/import/ImportRows.h"
#include "app/import/frmImportPreview.h"
#include "app/sources/SourceWizard.h"
#include "tests/app/import/ImportFixture.h"
#include "common/ui/DataArray.h"
#include "common/ui/DataGrid.h"
#include "common/ui/DataGridModel.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <functional>

// The data-source windows on a real database: their files in a temporary
// folder, and the preview a run opens read back as text.
class SourceWindowFixture : public ImportFixture
{
protected:
    template <class Window>
    std::unique_ptr<Window> window(bool skipBlankEmails = false)
    {
        auto w = std::make_unique<Window>();
        bind(*w);
        w->CampaignRecID = QStringLiteral("A12345");
        w->SkipBlankEmails = skipBlankEmails;
        w->LoadData();
        return w;
    }

    // Reads the preview's rows, each as its sixteen texts (without the
    // effective date) joined by "|", and closes it.
    static std::function<void(QDialog *)> readPreview(QStringList &rows)
    {
        return [&rows](QDialog *d) {
            auto &preview = *static_cast<frmImportPreview *>(d);
            for (int row = 0; row < preview.rows().size(); ++row) {
                QStringList cells;
                for (int column = 0; column < ImportRows::ColumnCount; ++column)
                    if (column != ImportRows::EffectiveColumn)
                        cells << preview.rows().text(row, column);
                rows << cells.join(u'|');
            }
            preview.reject();
        };
    }

    // Types a source's name into a target's cell (1 EMAIL ... 16 TITLE), as a
    // user does, and leaves the edit open for Finish to end.
    static void type(FieldMappingStep &step, int target, const QString &text)
    {
        DataGrid *grid = step.TDBGrid1;
        const QModelIndex cell = grid->gridModel()->index(target - 1, 1);
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<QComboBox *>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor->lineEdit(), text);
    }
    // The drop-down's rows, each as its name and sample joined by "|".
    static QStringList offered(const FieldMappingStep &step)
    {
        const DataArray &list = *step.sourceFieldList();
        QStringList rows;
        for (int r = list.lowerBound(DataArray::Rows); r <= list.upperBound(DataArray::Rows); ++r)
            rows << list.value(r, 0).toString() + u'|' + list.value(r, 1).toString();
        return rows;
    }

    // Presses a wizard's command (Next or Finish) and, once the load it
    // starts runs (the bar moving without a length), looks at the window and
    // then runs `during`, which may close it. True when `during` ran while
    // the window showed itself busy: the wait pointer, Next and Finish
    // disabled with a reason, Exit enabled, and a paint asked for made.
    static bool busyWhileLoading(SourceWizard &w, QPushButton *command, const std::function<void()> &during)
    {
        struct Watch : QObject {
            QTimer poll;
            int paints = 0;
            int paintsBefore = -1;
            bool busy = false;
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } watch;
        w.show();
        w.installEventFilter(&watch);
        QObject::connect(&watch.poll, &QTimer::timeout, &watch, [&] {
            if (!w.ProgressBar1->isVisible() || w.ProgressBar1->maximum() != 0)
                return; // not loading yet
            if (watch.paintsBefore < 0) {
                const QCursor *pointer = QApplication::overrideCursor();
                watch.busy = pointer && pointer->shape() == Qt::WaitCursor && !w.CommandForward->isEnabled()
                             && !w.CommandForward->toolTip().isEmpty() && !w.CommandFinish->isEnabled()
                             && w.CommandCancel->isEnabled();
                watch.paintsBefore = watch.paints;
                w.update();
                return;
            }
            watch.busy = watch.busy && watch.paints > watch.paintsBefore;
            watch.poll.stop();
            during();
        });
        watch.poll.start(0);
        command->click();
        const bool ran = !watch.poll.isActive();
        watch.poll.stop();
        w.removeEventFilter(&watch);
        return ran && watch.busy;
    }

    QString file(const char *name, const QByteArray &bytes)
    {
        return writeTestFile(QDir(dir.path()), QLatin1String(name), bytes);
    }

    QTemporaryDir dir;
};
