#pragma once

#include "platform/core/Error.h"

#include <optional>
#include <string>

// What a refusal of a backup's entry (model::BackupContents::refusal) says to the user: one
// sentence naming the entry and what is wrong with it; none for any other error. The restore says it
// under its failure, and so does a backup that could not clear an entry in its way.
std::optional<std::string> backupRefusalSentence(const core::Error& error);
