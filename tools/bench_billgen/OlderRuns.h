#pragma once
// Cash bills (one bill per royalty pass) and carting bills (one bill per
// party from its trips) generated through the bill run, against the bare SQL
// of the same writes: the bills, their lines, the marks on the passes or
// trips, one ledger line per bill and the balances moved as the run moves
// them. The bare SQL and the run take turns over five rounds: their best
// times, and the ratios of the rounds' pairs (least and median).
#include "platform/Connection.h"

// On the database the connection parameters name, whose tables exist.
bool benchOlderRuns(const QString& label, const ConnectionParams& params, int n);
