#include "common/ui/DataArray.h"
#include "hbQDSupport/core/HbqdError.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(DataArray, NeverSizedFailsOnBoundsWhileEmptySizedAnswers)
{
    DataArray never;
    EXPECT_FALSE(never.isSized());
    EXPECT_EQ(never.rowCount(), 0);
    EXPECT_THROW(never.lowerBound(DataArray::Rows), HbqdError);
    EXPECT_THROW(never.upperBound(DataArray::Columns), HbqdError);
    EXPECT_THROW(never.value(1, 0), HbqdError);

    DataArray noRows(1, 0, 0, 6);
    EXPECT_TRUE(noRows.isSized());
    EXPECT_EQ(noRows.lowerBound(DataArray::Rows), 1);
    EXPECT_EQ(noRows.upperBound(DataArray::Rows), 0);
    EXPECT_EQ(noRows.upperBound(DataArray::Columns), 6);
    EXPECT_EQ(noRows.rowCount(), 0);
    EXPECT_THROW(noRows.value(1, 0), HbqdError);
    EXPECT_THROW(noRows.lowerBound(3), HbqdError);
    EXPECT_THROW(DataArray(1, -1, 0, 0), HbqdError);
}

TEST(DataArray, ResizeKeepsTheCellsThatFit)
{
    DataArray array(1, 3, 0, 1);
    array.setValue(1, 0, QStringLiteral("a"));
    array.setValue(3, 1, 42);
    array.setValue(2, 1, QDate(2024, 2, 29));

    array.redim(1, 516, 0, 2); // grow rows and columns
    EXPECT_EQ(array.value(1, 0).toString(), QStringLiteral("a"));
    EXPECT_EQ(array.value(3, 1).toInt(), 42);
    EXPECT_EQ(array.value(2, 1).toDate(), QDate(2024, 2, 29));
    EXPECT_FALSE(array.value(516, 2).isValid());

    array.redim(2, 2, 1, 1); // shrink to one cell, other lower bounds
    EXPECT_EQ(array.lowerBound(DataArray::Rows), 2);
    EXPECT_EQ(array.value(2, 1).toDate(), QDate(2024, 2, 29));
    EXPECT_THROW(array.value(1, 0), HbqdError);
    EXPECT_THROW(array.setValue(3, 1, 1), HbqdError);

    DataArray copy = array; // a copy is a new array, not a second view
    copy.setValue(2, 1, QStringLiteral("x"));
    EXPECT_EQ(array.value(2, 1).toDate(), QDate(2024, 2, 29));
}
