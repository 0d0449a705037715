#include "app/sending/frmCampaignSendPreview.h"
#include "common/ui/CompactList.h"
#include "common/ui/CompactRowsModel.h"
#include "tests/app/sending/SendingFixture.h"
#include "tests/support/DialogScript.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

class QueuePreview : public SendingFixture
{
protected:
    std::unique_ptr<frmCampaignSendPreview> load(const QString &path)
    {
        auto preview = std::make_unique<frmCampaignSendPreview>();
        preview->setMessageQueueFileName(path);
        preview->LoadDataFromMessageQueue();
        return preview;
    }
    static QStringList column(const CompactList *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->rows()->rowCount(); ++i)
            out << list->rows()->text(i, c);
        return out;
    }
};

TEST_F(QueuePreview, RowsStandInFileOrderWithEveryFieldButTheItemKey)
{
    qdCampaignMsg first = line(QStringLiteral("cy@y.com"), QStringLiteral("/m/a.txt"), QStringLiteral("K1"), "2");
    first.CampaignName = QStringLiteral("Spring \"Sale\"");
    writeQueue({first, line(QStringLiteral("ann@y.com"), QStringLiteral("/m/b.txt")),
                line(QStringLiteral("bob@y.com"), QStringLiteral("/m/c.txt"))});
    auto preview = load(defaultQueue());
    const CompactList *list = preview->ListView1;
    EXPECT_EQ(column(list, 0), (QStringList{"00001", "00002", "00003"}));
    EXPECT_EQ(column(list, 1), (QStringList{"cy@y.com", "ann@y.com", "bob@y.com"}));
    QStringList firstRow;
    for (int c = 0; c < 9; ++c)
        firstRow << list->rows()->text(0, c);
    EXPECT_EQ(firstRow, (QStringList{"00001", "cy@y.com", "/m/a.txt", "2024-05-06", "Spring \"Sale\"", "K1",
                                     "CAMPAIGN", "RUN", "2"}));
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(list->isColumnHidden(c), c >= 5) << c;
    EXPECT_EQ(preview->statusPanel->text(), QStringLiteral("Count: 3"));
    EXPECT_TRUE(list->selectedRowNumbers().isEmpty());
    EXPECT_FALSE(preview->isLoading());
    EXPECT_TRUE(preview->CommandSave->isEnabled());
    EXPECT_FALSE(preview->progressBar->isVisible());

    // Sorting by address, then by "Msg#", gives the file order back.
    list->header()->sectionClicked(1);
    EXPECT_EQ(column(list, 1), (QStringList{"ann@y.com", "bob@y.com", "cy@y.com"}));
    list->header()->sectionClicked(0);
    EXPECT_EQ(column(list, 1), (QStringList{"cy@y.com", "ann@y.com", "bob@y.com"}));
}

TEST_F(QueuePreview, EmptyOrMissingQueuesShowAnEmptyListAndABlankCount)
{
    writeQueue({});
    for (const QString &path : {defaultQueue(), files.filePath(QStringLiteral("none.txt"))}) {
        auto preview = load(path);
        EXPECT_EQ(preview->rows()->rowCount(), 0);
        EXPECT_TRUE(preview->statusPanel->text().isEmpty());
    }
}

TEST_F(QueuePreview, OnlyAConfirmedSendHandsBackCancelledFalse)
{
    writeQueue({line(QStringLiteral("ann@y.com"), QStringLiteral("/m/b.txt"))});
    struct Case {
        const char *name;
        std::function<void(frmCampaignSendPreview &, DialogScript &)> act;
        bool visible;
        bool cancelled;
    };
    const Case cases[] = {
        {"send, yes", [](frmCampaignSendPreview &p, DialogScript &s) { s.yes(); QTest::mouseClick(p.CommandSave, Qt::LeftButton); }, false, false},
        {"send, no", [](frmCampaignSendPreview &p, DialogScript &s) { s.no(); QTest::mouseClick(p.CommandSave, Qt::LeftButton); }, true, true},
        {"cancel", [](frmCampaignSendPreview &p, DialogScript &) { QTest::mouseClick(p.CommandCancel, Qt::LeftButton); }, false, true},
        {"frame", [](frmCampaignSendPreview &p, DialogScript &) { p.close(); }, false, true},
        {"escape", [](frmCampaignSendPreview &p, DialogScript &) { QTest::keyClick(&p, Qt::Key_Escape); }, false, true},
    };
    for (const Case &c : cases) {
        auto preview = load(defaultQueue());
        preview->show();
        preview->SelectAll(); // a selection has no bearing on the answer
        DialogScript script;
        c.act(*preview, script);
        EXPECT_EQ(preview->isVisible(), c.visible) << c.name;
        EXPECT_EQ(preview->Cancelled(), c.cancelled) << c.name;
        if (QString(c.name).startsWith(QStringLiteral("send"))) {
            EXPECT_EQ(script.prompts(), QStringList{QStringLiteral("Confirm Sending Messages?")}) << c.name;
        }
    }
    EXPECT_TRUE(QFile::exists(defaultQueue()));
}

} // namespace
