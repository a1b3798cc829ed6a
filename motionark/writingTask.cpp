/*
 * Writes backup files off the main thread. writeCapture makes the point folder, puts a heap array
 * of path/text pairs in a backupWriteJob on its stack and runs a parallel region whose single
 * task, writeBackupFiles, takes the array and writes each pair, recording failures in the job.
 * After the region joins, the failures are reported in one message. pointForPending decides
 * whether pending backups are written now, wait, or are dropped.
 */
#include "writingTask.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkSession.h"
#include "platformFiles.h"

#include <MThreadPool.h>

#include <iostream>
#include <memory>
#include <string_view>

namespace {

// Writes the pairs of one list in order, as writeBackupFiles describes.
void writePairs(backupWriteJob& job, MStringArray& list) {
    const unsigned int n = list.length();
    const MString none;
    // Entry k is a path and k+1 its text; with 5 entries k is 0, 2 and 4, and the last path gets
    // the empty text.
    for (unsigned int k = 0; k < n; k += 2) {
        const MString& path = list[k];
        // An empty path is skipped and not counted as a failure.
        if (path.length() == 0)
            continue;
        const MString& text = k + 1 < n ? list[k + 1] : none;
        bool hadEarlier = false;
        bool written =
            job.storedLineBreaks
                ? platformFiles::writeStoredFile(path.asChar(), text.asChar(), "\r\n", &hadEarlier)
                : platformFiles::writeTextFile(path.asChar(), {text.asChar(), "\n"}, &hadEarlier);
        if (!written) {
            if (!job.printFailuresAfter)
                std::cout << "Error opening file" << std::flush;
            job.failedFiles.append(path);
            // keptCopies counts the failures for which the write call reported an earlier file at
            // that path.
            if (hadEarlier)
                ++job.keptCopies;
        }
    }
}

} // namespace

// executeAndJoin blocks until the task ends, so the job on writeCapture's stack outlives it.
void backupRegion(void* job, MThreadRootTask* root) {
    MThreadPool::createTask(writeBackupFiles, job, root);
    MThreadPool::executeAndJoin(root);
}

MThreadRetVal writeBackupFiles(void* data) {
    if (!data)
        return 0;
    auto* job = static_cast<backupWriteJob*>(data);
    // The task owns the array from here; clearing job->pairs means the caller's cleanup deletes
    // the array only when no task took it.
    std::unique_ptr<MStringArray> pairs(job->pairs);
    job->pairs = nullptr;
    if (!pairs)
        return 0;
    // The array's non-const element access gives references: the texts are not copied.
    writePairs(*job, *pairs);
    return 0;
}

void writeCapture(const MStringArray& capture, const writeReportLines& lines) {
    writeCapture(new MStringArray(capture), false, lines);
}

void writeCapture(MStringArray* capture, bool storedLineBreaks, const writeReportLines& lines) {
    // The point folder is made here, on the main thread: the host allows commands there only.
    // The task on the pool only writes files.
    const rescuePointStore& store = session().rescueStore;
    // The folder is made only when there is something to write; on failure the pairs are deleted
    // here, and a message is given only when the lines name one.
    if (capture->length() != 0 && !createFolder(store.root() + store.currentPointFolder())) {
        delete capture;
        if (lines.folderMessage)
            reportError(lines.folderMessage, lines.source, lines.folderLine);
        return;
    }
    backupWriteJob job;
    job.pairs = capture;
    job.storedLineBreaks = storedLineBreaks;
    // The region runs the writing task, which takes the pairs, and returns when it is done.
    MStatus status = MThreadPool::newParallelRegion(backupRegion, &job);
    // A failed region is retried once after one more take of the pool through the session's hold.
    if (!status) {
        status = session().pool.take();
        if (!status) {
            delete job.pairs;
            reportError("Insufficient Memory!!", lines.source, lines.noPool);
            return;
        }
        status = MThreadPool::newParallelRegion(backupRegion, &job);
        if (!status) {
            delete job.pairs;
            reportError("Error on adding task!!", lines.source, lines.noTask);
            return;
        }
    }
    // Reached only after the region has joined, so the job's failure lists are complete.
    reportFailedFiles(job, lines.source, lines.failedFilesLine);
}

void reportFailedFiles(const backupWriteJob& job, const char* source, int line) {
    if (job.failedFiles.length() != 0)
        reportError(failedFilesMessage(job.failedFiles, job.keptCopies), source, line);
}

MString failedFilesMessage(const MStringArray& failedFiles, unsigned int keptCopies) {
    unsigned int failed = failedFiles.length();
    MString message;
    if (failed == 1) {
        message = keptCopies ? "Error on writing backup file, the earlier copy is kept: "
                             : "Error on writing backup file: ";
        return message + failedFiles[0];
    }
    message = "Error on writing ";
    message += static_cast<int>(failed);
    // With 3 failures of which 1 kept a copy: "Error on writing 3 backup files, the earlier copies
    // of 1 are kept: <first> and 2 more".
    if (keptCopies == failed) {
        message += " backup files, the earlier copies are kept: ";
    } else if (keptCopies == 0) {
        message += " backup files: ";
    } else {
        message += " backup files, the earlier copies of ";
        message += static_cast<int>(keptCopies);
        message += " are kept: ";
    }
    message += failedFiles[0];
    message += " and ";
    message += static_cast<int>(failed - 1);
    message += " more";
    return message;
}

pendingOutcome pointForPending(unsigned int count, bool leaving, const char* what,
                               const char* source, int line) {
    // Nothing pending writes at once without asking for a point; otherwise ensurePoint may work
    // one out now.
    if (count == 0 || session().rescueStore.ensurePoint())
        return pendingOutcome::Write;
    if (!leaving)
        return pendingOutcome::Wait;
    MString message = "Error on writing backups, no rescue point is known: ";
    message += static_cast<int>(count);
    message += " ";
    message += what;
    message += " are not written";
    reportError(message, source, line);
    return pendingOutcome::Drop;
}
