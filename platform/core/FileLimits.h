#pragma once

#include "platform/core/Files.h"

// The largest size of the small files every layer reads, each named by the kind it bounds. A file
// past its limit is refused before it is read. The kinds one library owns keep their limit beside
// their reader: the store (model::PStore::kFileLimit), a stored picture
// (model::PImageStore::kFileLimit), a picture to decode (gfx::Image::kFileLimit), a template archive
// (templates::TemplateArchive), the older release's store and scans (legacy::kLegacy...FileLimit).
namespace core::files {

// A settings file or a record the program keeps for itself: the user defaults, the keychain, the
// environment settings, the bundle's Info.json, a count of failed PIN attempts, the older release's
// passwords, folder map, lists and conversion record. A few kilobytes each; a thousandfold margin.
inline constexpr FileLimit kSettingsFileLimit{4ULL * 1024 * 1024, "a settings file"};

// A string table of the interface (tens of kilobytes for a language).
inline constexpr FileLimit kStringTableFileLimit{4ULL * 1024 * 1024, "a string table"};

// A document written out as JSON (a sample document, --show-document), or a resource list of the
// same size (the countries): text fields, no pictures.
inline constexpr FileLimit kDocumentFileLimit{16ULL * 1024 * 1024, "a document file"};

// A small file of the system or the desktop read for a setting (the routing tables in /proc, the
// time zone, the desktop's folder names).
inline constexpr FileLimit kSystemFileLimit{1024ULL * 1024, "a system file"};

} // namespace core::files
