#pragma once
// How the process's allocator treats large blocks. Called once, first thing in main().

namespace engine {

// Large blocks (pictures, their scaled copies, sounds) get mappings of their own, handed back
// to the system when freed. glibc's default moves that threshold up to the largest block freed
// so far, after which full-screen copies come from the heap, and what they leave free there
// between smaller blocks stays resident, so that a long game held more and more.
void keepLargeBlocksApart();

}  // namespace engine
