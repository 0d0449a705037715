#pragma once

#include "app/lists/ListBuild.h"

#include <QString>
#include <memory>

namespace db {
class Connection;
}
class idgen;

// The operations of list algebra by their codes, the item data of the
// operation choice.
enum ListOperationCode {
    OperationAnd = 1,
    OperationOr = 2,
    OperationXor = 3,
    OperationNand = 4,
    OperationAppend = 5,
    OperationSubtract = 6,
    OperationCopy = 7,
};

// AND, OR, XOR and NAND read List 2 as well; the others List 1 alone.
bool operationUsesTwoLists(int code);

// Combines List 1 (and List 2) into the target list: a first pass over List
// 1's accounts and, for the two-list operations, a second over List 2's,
// each in account order. AND, OR, XOR and NAND only add; APPEND adds List 1;
// SUBTRACT removes List 1's contacts from the target; COPY empties the
// target first. NAND's second pass adds nothing, so NAND is List 1 less
// List 2, as its description says. Both lists are read once before the
// passes; the run is one transaction (a failure, thrown as HbqdError, leaves
// the target as it was). afterEachRecord runs once per row read. Returns the
// rows read: List 1's count, plus List 2's for the two-list operations.
int runListOperation(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
                     const QString &targetKey, int code, const QString &list1Key, const QString &list2Key,
                     const ListProgress &afterEachRecord = {});
