#pragma once
// The name a backup of a file is to be written to.

#include <string>

// Makes sure `backup` is no more open to others than `file`: on Linux it is
// made if missing, empty, for this user alone, and given the permission bits
// of `file` (set-user-ID and set-group-ID left out), which a TFileStream that
// replaces it then gives the backup. On Windows a new file takes its
// folder's security, as `file` did, and nothing is done. True where the
// empty file was made: it is noted in TempFiles until DropPreparedBackup.
// Failures are left for the stream's open to report.
bool PrepareBackupName(const std::string& backup, const std::string& file);
// Done with a backup PrepareBackupName made: `kept` once the stream has
// replaced it, else it is removed.
void DropPreparedBackup(const std::string& backup, bool kept);
