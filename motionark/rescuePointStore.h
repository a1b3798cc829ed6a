// Where the current scene's backups go (scene folder and rescue point under the backup root),
// and the lists that useRescue gathers for the suite's browser scripts. The session holds one;
// it is used on the host's main thread.
#pragma once
#include <MStatus.h>
#include <MString.h>
#include <MStringArray.h>

#include <utility>
#include <vector>

// One rescue point, or one constraint's backup file: its path, the label the browser shows, its
// date number (YYYYMMDD.hhmmss) and the date's text.
struct rescueRecord {
    MString path;
    MString label;
    double date = 0;
    MString dateText;
};

// The backup files of the point folders useRescue was given.
struct usedBackups {
    MStringArray anicFiles;
    std::vector<rescueRecord> constraints; // one per file name, the last folder's
    MStringArray namespaces;               // each once, in the order first met
};

class rescuePointStore {
  public:
    // The store works under the backup root it is given, read at each use.
    explicit rescuePointStore(const MString& root) : root_(root) {}
    rescuePointStore(const rescuePointStore&) = delete;
    rescuePointStore& operator=(const rescuePointStore&) = delete;

    // Works out the scene folder from the host's current scene, then the point number and the
    // point folder. newPoint false continues the newest point of a saved scene.
    MStatus updateSceneFolder(bool newPoint);
    // Creates the root folder if missing and sets the point number from the existing point
    // folders.
    MStatus nextRescuePoint(bool newPoint);
    // A new point number, which also becomes the folder the next backups go to.
    MStatus startNewPoint();
    // Whether a point folder is known. When none is (no root at load, or a scene folder that
    // could not be listed), a new point is worked out now; false while none can be.
    bool ensurePoint();

    const MString& root() const { return root_; }
    // The point folder relative to the root: scene folder + "/" + point number.
    const MString& currentPointFolder() const { return pointFolder_; }
    // Root + point folder + "/": where the backup files go.
    MString pointFolderPath() const { return root_ + pointFolder_ + "/"; }
    const MString& currentFile() const { return currentFile_; }
    // Base name + "{ma}" or "{mb}" + the encoded folder path ("shot010{ma}D$%projects%scenes").
    const MString& sceneFolderName() const { return sceneFolderName_; }
    const MString& pointNumber() const { return pointNumber_; } // at least five digits
    bool isUntitled() const { return isUntitled_; }

    // Date number of the current scene file (0 for an unsaved scene); sets currentDateText.
    double sceneFileDate();
    const MString& currentDateText() const { return currentDateText_; }
    // hh:mm:ss, two blanks, MM/DD/YYYY of a date number.
    static MString dateToDisplay(double date);
    // The namespace part of a backup file name: "chars@hero@ctrlA.anic" gives "chars:hero".
    static MString savedNameNamespace(const MString& fileName);

    // The gathered rescue points, in date order.
    const std::vector<rescueRecord>& points() const { return points_; }
    void replacePoints(std::vector<rescueRecord> points) { points_ = std::move(points); }
    // Puts the point before the first one dated later.
    void insertPoint(rescueRecord point);

    const usedBackups& used() const { return used_; }
    void replaceUsed(usedBackups used) { used_ = std::move(used); }

  private:
    // The file name part of the scene file's path ("/" form): its base name (without ".ma"/".mb",
    // except for "untitled"), and whether the scene is untitled.
    MStatus readFileName(const MString& file, MString& baseName);
    // The point after the scene folder changed: a failure keeps the point in use when it is of
    // this scene folder.
    MStatus takePointOfScene(bool newPoint);
    void usePointNumber() { pointFolder_ = sceneFolderName_ + "/" + pointNumber_; }

    const MString& root_;
    MString currentFile_;
    MString sceneFolderName_;
    MString pointNumber_;
    MString pointFolder_;
    bool isUntitled_ = false;
    MString currentDateText_;
    std::vector<rescueRecord> points_;
    usedBackups used_;
};
