#include "writingTask.h"

#include "fileUtilities.h"
#include "motionArkGlobals.h"
#include "platformFiles.h"

#include <MStringArray.h>

#include <iostream>
#include <memory>

void backupRegion(void* data, MThreadRootTask* root) {
    MThreadPool::createTask(writeBackupFiles, data, root);
    MThreadPool::executeAndJoin(root);
}

MThreadRetVal writeBackupFiles(void* data) {
    if (!data)
        return 0;
    std::unique_ptr<MStringArray> pairs(static_cast<MStringArray*>(data));
    unsigned int n = pairs->length();
    if (n == 0)
        return 0;
    MString folder = backupRoot + rescueStore.currentPointFolder();
    if (!createFolder(folder))
        return 0;
    for (unsigned int k = 0; k < n; k += 2) {
        const MString& path = (*pairs)[k];
        if (path.length() == 0)
            continue;
        std::string_view text = k + 1 < n ? std::string_view((*pairs)[k + 1].str()) : "";
        if (!platformFiles::writeTextFile(path.str(), {text, "\n"})) {
            std::cout << "Error opening file" << std::flush;
        }
    }
    return 0;
}
