#include "common/qddragdrop.h"
#include "tests/support/DialogScript.h"

#include <QMimeData>
#include <gtest/gtest.h>

TEST(qddragdrop, FillsItemsFromDroppedTextAndTellsWhenNoneCame)
{
    QMimeData dropped;
    dropped.setText(QStringLiteral("a@x.com, b@y"));
    qddragdrop extractor;
    extractor.Items() << QStringLiteral("left over");
    extractor.setData(&dropped);
    EXPECT_FALSE(extractor.GetData());
    EXPECT_EQ(extractor.Items(), QStringList({QStringLiteral("a@x.com"), QStringLiteral("b@y")}));
    EXPECT_EQ(extractor.Item(2), QStringLiteral("b@y"));

    for (const QString &text : {QStringLiteral("no address"), QString()}) {
        DialogScript script;
        script.ok();
        dropped.setText(text);
        extractor.GetData();
        EXPECT_TRUE(extractor.Items().isEmpty()) << text.toStdString();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked().first().title, qddragdrop::MessageTitle);
        EXPECT_EQ(script.asked().first().text, qddragdrop::NotFoundMessage());
    }
}
