/*
 * Makes no file, so there is never one to drop.
 */
#include "platform/rtl/backups.h"

bool PrepareBackupName(const std::string&, const std::string&) { return false; }

void DropPreparedBackup(const std::string&, bool) {}
