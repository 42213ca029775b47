#pragma once

namespace tv::shell {

struct Session;

// Brings the open business database up to the current schema version, one
// step at a time, and refreshes the adjustment types from sysdata. A data set
// whose version is not on the chain, or newer than the program, is refused
// with tv::Error and left as it was.
void upgradeDataSet(Session& s);

} // namespace tv::shell
