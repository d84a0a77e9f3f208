#pragma once

// How the process takes memory from the system.
namespace core::memory {

// Blocks of a megabyte and more (decoded pictures, files read whole, decrypted data) are mapped
// from the system for themselves and given back the moment they are freed. Otherwise the
// allocator keeps them in per-thread arenas: pictures decoded on the shared pool and freed on the
// main thread pile up there, and the process stays hundreds of megabytes larger after a gallery
// of photographs has closed. Called once at the start, before other threads run; without glibc it
// does nothing.
void returnLargeBlocksToTheSystem();

} // namespace core::memory
