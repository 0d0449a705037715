/*
 * Describes the catalog table to RecordBase: a function-local static, built on the first call and
 * shared by every object, names the table and its RecID key and binds each member to its column.
 */
#include "hbQDSupport/records/qdcatalogitem.h"

const RecordLayout &qdcatalogitem::layout() const
{
    using R = qdcatalogitem;
    static const RecordLayout table(QStringLiteral("qdcatalogitem"), QStringLiteral("RecID"), {
        column<&R::BaseFileName>(QStringLiteral("BaseFileName")),
        column<&R::Category>(QStringLiteral("Category")),
        column<&R::Description>(QStringLiteral("Description")),
        column<&R::FileName>(QStringLiteral("FileName")),
        column<&R::RecID>(QStringLiteral("RecID")),
    });
    return table;
}
