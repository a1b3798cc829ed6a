#include "writingTask.h"

#include "errorReport.h"
#include "fileUtilities.h"
#include "motionArkGlobals.h"
#include "platformFiles.h"

#include <MThreadPool.h>

#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

// Writes the pairs of one list in order, as writeBackupFiles describes.
void writePairs(backupWriteJob& job, MStringArray& list) {
    const unsigned int n = list.length();
    const MString none;
    for (unsigned int k = 0; k < n; k += 2) {
        const MString& path = list[k];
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
            if (hadEarlier)
                ++job.keptCopies;
        }
    }
}

// The pairs captured so far, handed from the main thread to the writing task in batches, in
// capture order. The lock guards the batches and the end mark only; each batch belongs to one
// thread at a time.
class pairStream {
  public:
    void put(std::unique_ptr<MStringArray> batch) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            batches_.push_back(std::move(batch));
        }
        ready_.notify_one();
    }
    void close() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // The next batch, waiting for it; null once the stream is closed and empty.
    std::unique_ptr<MStringArray> take() {
        std::unique_lock<std::mutex> guard(lock_);
        ready_.wait(guard, [this] { return closed_ || !batches_.empty(); });
        if (batches_.empty())
            return nullptr;
        std::unique_ptr<MStringArray> batch = std::move(batches_.front());
        batches_.pop_front();
        return batch;
    }

  private:
    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<std::unique_ptr<MStringArray>> batches_;
    bool closed_ = false;
};

// How many pairs the main thread captures before it hands them on: few enough that the task
// starts writing early, enough that handing over costs little.
constexpr unsigned int kPairsPerBatch = 4;

struct streamedWriteJob {
    backupWriteJob write;
    pairStream stream;
    captureSource* source = nullptr;
};

// Captures what is left of the source on the main thread, handing the pairs on in batches, and
// closes the stream.
void captureRest(streamedWriteJob& job) {
    auto batch = std::make_unique<MStringArray>();
    while (job.source->next(*batch)) {
        if (batch->length() >= 2 * kPairsPerBatch) {
            job.stream.put(std::move(batch));
            batch = std::make_unique<MStringArray>();
        }
    }
    if (batch->length() != 0)
        job.stream.put(std::move(batch));
    job.stream.close();
}

// The task of a streamed capture: writes each batch as it comes.
MThreadRetVal writeStreamedFiles(void* data) {
    auto* job = static_cast<streamedWriteJob*>(data);
    while (std::unique_ptr<MStringArray> batch = job->stream.take())
        writePairs(job->write, *batch);
    return 0;
}

// The region of a streamed capture: the task starts, the calling (main) thread captures the rest
// and then waits for the task.
void streamedRegion(void* data, MThreadRootTask* root) {
    auto* job = static_cast<streamedWriteJob*>(data);
    MThreadPool::createTask(writeStreamedFiles, job, root);
    captureRest(*job);
    MThreadPool::executeAndJoin(root);
}

// What a capture that cannot be written still shows: the rest is captured and dropped.
void dropRest(captureSource& source) {
    MStringArray dropped;
    while (source.next(dropped))
        dropped.clear();
}

} // namespace

void backupRegion(void* job, MThreadRootTask* root) {
    MThreadPool::createTask(writeBackupFiles, job, root);
    MThreadPool::executeAndJoin(root);
}

MThreadRetVal writeBackupFiles(void* data) {
    if (!data)
        return 0;
    auto* job = static_cast<backupWriteJob*>(data);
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
    if (capture->length() != 0 && !createFolder(backupRoot + rescueStore.currentPointFolder())) {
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
    if (!status) {
        status = MThreadPool::init();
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
    reportFailedFiles(job, lines.source, lines.failedFilesLine);
}

void writeCapture(captureSource& source, bool storedLineBreaks, const writeReportLines& lines) {
    auto first = std::make_unique<MStringArray>();
    while (first->length() == 0 && source.next(*first)) {
    }
    if (first->length() == 0) { // nothing to write: no folder is made
        writeCapture(first.release(), storedLineBreaks, lines);
        return;
    }
    // The point folder is made here, on the main thread, before the task starts.
    if (!createFolder(backupRoot + rescueStore.currentPointFolder())) {
        dropRest(source);
        if (lines.folderMessage)
            reportError(lines.folderMessage, lines.source, lines.folderLine);
        return;
    }
    streamedWriteJob job;
    job.source = &source;
    job.write.storedLineBreaks = storedLineBreaks;
    job.write.printFailuresAfter = true;
    job.stream.put(std::move(first));
    // A region that cannot start runs nothing: the capture goes on only in one that does.
    MStatus status = MThreadPool::newParallelRegion(streamedRegion, &job);
    if (!status) {
        status = MThreadPool::init();
        if (!status) {
            dropRest(source);
            reportError("Insufficient Memory!!", lines.source, lines.noPool);
            return;
        }
        status = MThreadPool::newParallelRegion(streamedRegion, &job);
        if (!status) {
            dropRest(source);
            reportError("Error on adding task!!", lines.source, lines.noTask);
            return;
        }
    }
    for (unsigned int k = 0; k < job.write.failedFiles.length(); ++k)
        std::cout << "Error opening file" << std::flush;
    reportFailedFiles(job.write, lines.source, lines.failedFilesLine);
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
