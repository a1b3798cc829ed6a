// The thread-pool task that writes one capture: a heap MStringArray of (path, text) pairs,
// entry 2k the full path and 2k + 1 the text. The task owns the list and deletes it.
#pragma once
#include <MThreadPool.h>

// The region function for MThreadPool::newParallelRegion, with the pair list as data: runs
// writeBackupFiles as one task and returns when it has finished.
void backupRegion(void* data, MThreadRootTask* root);

// Creates the current point folder, writes every pair (each text followed by one line break,
// stored as "\r\n") and deletes the list. A file that cannot be opened prints
// "Error opening file" on standard output; the other pairs are still written.
MThreadRetVal writeBackupFiles(void* data);
