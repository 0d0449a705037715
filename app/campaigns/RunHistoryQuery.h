#pragma once

#include <QString>

// The statements of the run history window: the runs with their campaign's
// name and type, and the deletion of a run; keys are bound to "?".
namespace RunHistoryQuery {

// Every run, oldest first; runs of one date in the order they were written.
// A run whose campaign is gone comes with a Null name and type.
extern const QString AllRunsSql;
// The same for the runs of the campaign of a key.
extern const QString CampaignRunsSql;
// A run's sent items, and the run itself, by the run's key; in this order.
extern const QString DeleteSentItemsSql;
extern const QString DeleteRunSql;

} // namespace RunHistoryQuery
