#pragma once

#include "model/backup/BackupLosses.h"
#include "platform/core/Error.h"

#include <string>
#include <vector>

// Pictures a backup or a restore could not take, as a person knows them: one line a document (or
// folder), its shown name, then each of its pictures by its place ("Паспорт мамы: скан 2"). Never
// a file's name.
std::string backupLossesText(const std::vector<model::BackupLosses::Loss>& losses);

// A count of scans in words, in the interface language ("3 скана").
std::string scanCountText(long count);

// What a backup that kept its earlier copies of scans damaged in the account says (the account's
// kPicturesKeptInBackup): which scans do not open here, that the backup keeps their earlier whole
// copies, and how many others it had to leave out.
std::string keptInBackupText(const core::Error& error);
