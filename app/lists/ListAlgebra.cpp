/*
 * Runs one list operation inside a single transaction. Both source lists are read into account
 * sets first. A pass over List 1 then adds or removes each account in the target according to the
 * operation. For the two-list operations, a second pass over List 2 adds what OR and XOR still
 * need. Every account visited counts toward the progress callback.
 */
#include "app/lists/ListAlgebra.h"

#include "app/lists/ListMembership.h"
#include "hbQDSupport/db/Connection.h"

bool operationUsesTwoLists(int code)
{
    // Relies on AND, OR, XOR and NAND holding the consecutive codes 1 to 4.
    return code >= OperationAnd && code <= OperationNand;
}

int runListOperation(const std::shared_ptr<db::Connection> &connection, const std::shared_ptr<idgen> &ids,
                     const QString &targetKey, int code, const QString &list1Key, const QString &list2Key,
                     const ListProgress &afterEachRecord)
{
    const bool twoLists = operationUsesTwoLists(code);
    db::Transaction transaction(*connection);
    const AccountSet set1 = AccountSet::ofList(connection, list1Key);
    const AccountSet set2 = twoLists ? AccountSet::ofList(connection, list2Key) : AccountSet();
    // The progress total: for example, lists of 10 and 4 accounts give 14 for a two-list operation
    // and 10 otherwise, since set2 stays empty.
    const int total = set1.count() + set2.count();
    ListMembership target(connection, ids, targetKey);
    if (code == OperationCopy)
        target.removeAllMembers();

    int processed = 0;
    const auto step = [&] {
        ++processed;
        if (afterEachRecord)
            afterEachRecord(processed, total);
    };
    for (const QString &account : set1.accounts()) {
        step();
        switch (code) {
        case OperationAnd:
            if (set2.IsAccountInList(account))
                target.AddAccountToList(account);
            break;
        case OperationXor:
        case OperationNand:
            // XOR's first pass adds List 1 less List 2, and its second pass adds List 2 less List
            // 1.
            if (!set2.IsAccountInList(account))
                target.AddAccountToList(account);
            break;
        case OperationSubtract:
            if (target.isMember(account)) // deleting a non-member would change nothing
                target.RemoveAccountFromList(account);
            break;
        default: // OR, APPEND, COPY
            target.AddAccountToList(account);
            break;
        }
    }
    for (const QString &account : set2.accounts()) {
        step();
        // For AND and NAND this pass only advances progress, since all their adds happen in the
        // first pass.
        if (code == OperationOr || (code == OperationXor && !set1.IsAccountInList(account)))
            target.AddAccountToList(account);
    }
    // Nothing is committed unless both passes finish.
    transaction.commit();
    return processed;
}
