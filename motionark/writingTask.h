// The thread-pool task that writes one capture. A capture is a heap MStringArray of (path, text)
// pairs, entry 2k the full path and 2k + 1 the text; the task owns the list and deletes it. What
// went wrong is kept in the job, so that the idle handler can show it on the main thread.
#pragma once
#include <MStringArray.h>
#include <MThreadPool.h>

struct backupWriteJob {
    MStringArray* pairs = nullptr; // deleted by the task
    MStringArray failedFiles;      // files not written in full; each keeps its earlier copy
    unsigned int keptCopies = 0;   // how many of them had an earlier copy
    bool storedLineBreaks = false; // the texts hold their line breaks as "\r\n" already
    // "Error opening file" is printed by the main thread after the region, once per failed file,
    // so that it follows whatever the capture showed while the task was writing.
    bool printFailuresAfter = false;
};

// The region function for MThreadPool::newParallelRegion, with a backupWriteJob as data: runs
// writeBackupFiles as one task and returns when it has finished.
void backupRegion(void* job, MThreadRootTask* root);

// Writes every pair into the point folder that writeCapture made on the main thread (each text
// followed by one line break, stored as "\r\n") and deletes the list. Each file is written whole to
// a temporary file next to it and renamed over the old one only when complete, so a failed write
// keeps the earlier copy. A file that cannot be written prints "Error opening file" on standard
// output and is added to the job's failed files; the other pairs are still written.
MThreadRetVal writeBackupFiles(void* job);

// Where a road's hand-off reports its failures: the source name and the line of each report.
struct writeReportLines {
    const char* source;
    int noPool;                // "Insufficient Memory!!": no region and no pool to take
    int noTask;                // "Error on adding task!!": no region with the pool taken again
    const char* folderMessage; // shown when the point folder could not be made; null: none
    int folderLine;
    int failedFilesLine; // reportFailedFiles
};

// Makes the current point folder (on the main thread: the host takes commands there only) and
// hands one capture to the writing task on the host's thread pool; returns when it has been
// written. When the folder cannot be made, the capture is dropped with the folder message. When no
// region can be started, the pool is taken again and one more region tried; when that fails too,
// the capture is dropped with an error. What the task could not write is shown once afterwards, on
// the main thread.
void writeCapture(const MStringArray& capture, const writeReportLines& lines);
// The same for a capture made on the heap, which the writing task takes over (without a copy);
// storedLineBreaks: its texts hold their line breaks as "\r\n" already.
void writeCapture(MStringArray* capture, bool storedLineBreaks, const writeReportLines& lines);

// Shows once what the task could not write: "Error on writing backup file, the earlier copy is
// kept: PATH", or for several files "Error on writing N backup files, the earlier copies are
// kept: PATH and N-1 more"; the earlier copies are named only where there were any.
void reportFailedFiles(const backupWriteJob& job, const char* source, int line);
// The message for failed files, keptCopies of which had an earlier copy.
MString failedFilesMessage(const MStringArray& failedFiles, unsigned int keptCopies);

// What an idle handler does with the entries waiting on its road.
enum class pendingOutcome { Write, Wait, Drop };
// Write when nothing waits or a rescue point is known (or can be worked out now). Otherwise the
// entries wait for a later idle moment; leaving (the scene changes) drops them instead, with an
// error naming how many of what are not written.
pendingOutcome pointForPending(unsigned int count, bool leaving, const char* what,
                               const char* source, int line);
