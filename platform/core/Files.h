#pragma once

#include "platform/core/Bytes.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/OpenFolder.h"
#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <time.h>
#include <vector>

namespace core::files {

using Path = std::filesystem::path;

// Every failure comes back as an Error of kPosixErrorDomain whose code is the errno value and whose
// message names the operation and the path.

bool exists(const Path& path);
bool isDirectory(const Path& path);
bool isFile(const Path& path); // exists and is not a directory
// A regular file, or a link that ends at one: no device, pipe, socket or directory.
bool isRegularFile(const Path& path);

// Creates the directory with all missing parents; succeeds at once when it exists already. What it
// creates is private (0700): the program keeps identity documents, and nothing of them is for other
// users of the machine.
Status createDirectories(const Path& path);
// Whether files can be kept in the directory: created when missing (as createDirectories), then a
// hidden probe file is written in it and removed again. The error names the folder and what is
// wrong (ENOTDIR for a file in its place, EACCES or EROFS for one that takes no writes).
Status checkWritableDirectory(const Path& directory);
// Takes the group's and others' rights off an existing directory; fails when it is not one.
Status makePrivate(const Path& directory);
// How many steps (an entry removed, a folder entered, an entry moved up) a removal takes at most: far
// more than any tree of the program's holds, so that only someone who keeps adding to a tree while
// it is removed meets the bound.
inline constexpr std::uint64_t kMostRemovalSteps = 1ULL << 22;
// What a removal does with a folder of the tree it removes that refuses the user its owner's rights
// (mode 000, or no write or no search: EACCES). Keep: the removal fails there, naming it; for the
// program's own folders, whose modes only the user sets. Regain: such a folder, when it is the
// user's own, gets its owner's rights back and the removal goes on; for a folder anyone may write
// into (a backup folder), where one planted so would otherwise stop every later backup. The change
// goes through a descriptor of the very folder opened without following a link, so a link swapped
// in never carries it elsewhere; the folder the removal starts from is never changed, nor a folder
// of another user.
enum class FolderRights { Keep, Regain };
// Removes a file or a whole directory tree; fails when nothing is there. A link is removed itself,
// and nothing is ever reached through one: each folder of the tree is opened from its parent's
// descriptor without following a link (never through "..") and emptied by name there, so a folder
// swapped for a link, or moved, meanwhile never carries the removal elsewhere. The work is a loop,
// not a recursion, and holds at most 128 folders open: a tree nested deeper (planted in a folder
// anyone may write into) has its deeper part moved up into the folder being removed, by a rename
// within it, and emptied from there, so any depth goes. Someone who keeps adding while it is removed
// makes it give up after `mostSteps` (EAGAIN, naming it) rather than go on for ever; what was taken
// stays taken. The folder form removes the entry `name` of `folder`.
Status removeAll(const Path& path);
Status removeAll(const OpenFolder& folder, std::string_view name, std::uint64_t mostSteps = kMostRemovalSteps,
                 FolderRights rights = FolderRights::Keep);
// Renames; fails when the target exists (as on the phone), checked in the same step as the rename.
// Across file systems the item is copied into place as copy() does, except that a link anywhere in
// it is refused (ELOOP) instead of followed and a sparse file (one with holes, which costs its maker
// nothing at any size) is refused (EINVAL), and only then is the source removed: a failure before
// that leaves the source whole and nothing at the target; a source that cannot be removed fails
// the move, naming what stays, with the whole copy at the target. The folder form moves the entry
// `name` of `from` to `toName` in `to`.
Status move(const Path& from, const Path& to);
Status move(const OpenFolder& from, std::string_view name, const OpenFolder& to, std::string_view toName);
// Copies a file or a directory tree (links followed); fails when the target exists. The copy is
// made under a hidden name beside the target (".<target>.copying") and flushed to disk before it
// takes the target's name, so the target is never there half written, also across a crash; what a
// copy killed half way left under that name is removed by the next copy to the target. Every entry is looked
// at before it is opened and opened without waiting: a pipe, a device or a socket is refused (EINVAL, the
// message naming it and what it is), never opened, and nothing of the copy stays. The copy is
// private to the user (files 0600, folders 0700) whatever the source's modes. A tree nested more
// than 128 folders deep (a link looping back counts each time round) is refused (ENAMETOOLONG,
// naming it) rather than walked: a copy holds a descriptor and a call frame a level.
Status copy(const Path& from, const Path& to);

// How large a file of one kind may be, and what that kind is called in an error ("a store file").
// Each kind's limit is defined once, beside the code that owns the kind (platform/core/FileLimits.h
// for the small files every layer reads).
struct FileLimit {
    std::uint64_t bytes;
    std::string_view kind;
};

// The one way the program reads a file, whichever folder it comes from (a user's folder may hold
// anything under any name): only a regular file (links followed) of at most `limit.bytes`, opened
// without waiting (a pipe or a device never holds the reader up) and read no further than its size.
// A file that reports no size (the kernel's /proc files) is read to its end, up to the limit. A
// device, a pipe or a socket is EINVAL and a directory EISDIR, each refused by what stands at the
// path before anything is opened (and again after the open, for one swapped in meanwhile); a larger
// file is EFBIG, refused before a byte of it is read; the message names the file and what it is.
Result<Bytes> readRegularFile(const Path& path, const FileLimit& limit);
// `length` bytes from `offset` of a file taken as readRegularFile takes it (the limit bounds the
// whole file); fewer when the file ends before.
Result<Bytes> readRegularFileRange(const Path& path, const FileLimit& limit, std::uint64_t offset,
                                   std::size_t length);
// The same, except that a symbolic link at `path` is refused (ELOOP) instead of followed: for the
// entries of a folder that must hold files of its own (a backup), where a link would bring in a
// file from elsewhere on the machine. A sparse file (one with holes, which costs its maker nothing
// at any size, and none the program writes) is refused too (EINVAL), before a byte is read. The
// folder form reads the entry `name` of `folder`.
Result<Bytes> readRegularFileNoFollow(const Path& path, const FileLimit& limit);
Result<Bytes> readRegularFileNoFollow(const OpenFolder& folder, std::string_view name,
                                      const FileLimit& limit);
// The entry read as the folder form above reads it, its bytes handed to `take` a piece of at most
// kReadPieceLength at a time instead of whole: for a file anyone may have planted large under a
// wanted name, which must never stand in memory whole. A failure of `take` ends the read with it.
inline constexpr std::size_t kReadPieceLength = std::size_t{1} << 20;
Status readRegularFileNoFollow(const OpenFolder& folder, std::string_view name, const FileLimit& limit,
                               const std::function<Status(ByteView)>& take);
// The file opened for reading after the same checks, for a reader that maps it. The folder form
// opens the entry `name` of `folder` as readRegularFileNoFollow takes it.
Result<FileDescriptor> openRegularFile(const Path& path, const FileLimit& limit);
Result<FileDescriptor> openRegularFileNoFollow(const OpenFolder& folder, std::string_view name,
                                               const FileLimit& limit);
// The same checks without reading, for the readers that take a file through a library of their
// own (a zip archive, a database): the file's size when it may be read.
Result<std::uint64_t> checkRegularFile(const Path& path, const FileLimit& limit);
// A plain copy of one file taken as readRegularFile takes it (the same refusals, before a byte is
// written) into a new private file at `to`; fails when `to` exists, and removes what it wrote when
// it fails. Nothing is flushed to disk and nothing renamed: for a throwaway copy in a private
// temporary folder, which no one needs after a crash (copy is the durable one).
Status copyRegularFile(const Path& from, const Path& to, const FileLimit& limit);
// The entry `name` of `from` (a folder anyone may write into) copied as the new private file
// `toName` of `to`, taken as readRegularFileNoFollow takes it (a link, a pipe, a device, a socket, a
// folder, a file with holes or one larger than `limit` refused, naming it, before a byte is
// written), its bytes through the copy loop a piece at a time rather than whole in memory, and
// flushed before it takes its name; fails when `toName` exists, and leaves nothing there when it
// fails.
Status copyRegularFileNoFollow(const OpenFolder& from, std::string_view name, const OpenFolder& to,
                               std::string_view toName, const FileLimit& limit);
// Writes a temporary file in the same directory, flushes it to disk, renames it over the target
// and flushes the directory: the old content survives any failure. The new file is private (0600).
// The folder form writes the entry `name` of `folder` (a link standing there is replaced, never
// followed); what took the name not being the file written (the hidden file exchanged for a link
// by someone who writes into the folder) fails the write (EAGAIN).
Status writeFileAtomically(const Path& path, ByteView bytes);
Status writeFileAtomically(const Path& path, std::string_view text);
Status writeFileAtomically(const OpenFolder& folder, std::string_view name, ByteView bytes);
// The same, with the new file's modification time set to `modified` through the file's own
// descriptor before it takes the name: no entry swapped in at the name (a link, a hard link to a
// file elsewhere) can have its time changed instead.
Status writeFileAtomically(const OpenFolder& folder, std::string_view name, ByteView bytes,
                           const timespec& modified);
// Writes a file under a name of its own in the same way (a hidden file beside it, flushed, renamed,
// the directory flushed), except that the name is taken only while nothing has it: EEXIST then, and
// the hidden file goes. A kill or a full disk half way never leaves a cut file under the name.
Status writeNewFile(const Path& path, ByteView bytes);
// The name of the file that `name` is a temporary copy of, when `name` has the shape of the
// temporary files of writeFileAtomically (".<target>.<UUID>.tmp"); nullopt for any other name. A
// write cut off before its rename (the process killed, the power gone) leaves such a file behind.
std::optional<std::string> temporaryFileTarget(std::string_view name);

// Puts `replacement` (a file or a directory) in the place of `target` by renames only, so that a
// failure at any step leaves the old target whole. Where the file system can, the two are swapped
// in one step, so there is no moment without an item at the target. Elsewhere the old target is
// first moved aside (".<target>.replaced"), the replacement then takes its name: a kill between the
// two renames leaves no target, and finishInterruptedReplace (which this calls first) brings the
// old one back. A replacement that is a symbolic link is refused (ELOOP): the program never puts
// one in an item's place. The old target is removed last (as removeAll removes, with `rights`), and only
// when what took its place is the very replacement looked at first: one exchanged for something
// else meanwhile (in a folder anyone may write into) puts the old target back and fails (EAGAIN,
// naming both). The folder
// form puts the entry `replacement` of `replacementFolder` in the place of the entry `target` of
// `folder`.
// With ReplacedItem::SetAside the old target is not removed here: it is renamed, in one step within
// `folder`, to the hidden name removeAllAside gives `target` (".<target>.<unique>.removing"), for
// removeSetAside to take a bounded share at a time (an old item of any size costs the caller one
// rename). Should that rename fail, it is removed here as with ReplacedItem::Remove.
enum class ReplacedItem { Remove, SetAside };
Status replaceItem(const Path& target, const Path& replacement);
Status replaceItem(const OpenFolder& folder, std::string_view target, const OpenFolder& replacementFolder,
                   std::string_view replacement, FolderRights rights = FolderRights::Keep,
                   ReplacedItem replaced = ReplacedItem::Remove);
// Finishes a replaceItem cut off between its two renames where the file system cannot swap: with
// nothing at `target`, the old item set aside takes its name again; with the replacement in place,
// the old item goes (with ReplacedItem::SetAside it is renamed to a hidden name for removeSetAside
// instead, in one step). Nothing set aside: nothing to do. Answers whether the old item came back.
// A reader of an item replaced this way calls it before looking, or the item set aside looks lost.
Result<bool> finishInterruptedReplace(const OpenFolder& folder, std::string_view target,
                                      FolderRights rights = FolderRights::Keep,
                                      ReplacedItem replaced = ReplacedItem::Remove);

// Names of the direct entries, hidden ones included, in the file system's order.
Result<std::vector<std::string>> listNames(const Path& directory);
// Items at any depth below `directory` whose last component is `name`.
std::vector<Path> findByName(const Path& directory, const std::string& name);

// A fresh, empty directory under the system's temporary directory (tests, staging).
Result<Path> makeTemporaryDirectory(const std::string& prefix);

} // namespace core::files
