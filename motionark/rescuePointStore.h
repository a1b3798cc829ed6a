// Where the current scene's backups go (scene folder and rescue point under the backup root),
// and the lists that useRescue gathers for the suite's browser scripts. One instance exists,
// the global rescueStore; it is used on the host's main thread (the writing task only reads
// the point folder while the main thread waits).
#pragma once
#include <MDoubleArray.h>
#include <MStatus.h>
#include <MString.h>
#include <MStringArray.h>

class rescuePointStore {
  public:
    rescuePointStore();

    // Works out the scene folder fields from the host's current scene, then the point number
    // and pointFolder. newPoint false continues the newest point of a saved scene.
    MStatus updateSceneFolder(bool newPoint);
    // Creates the root folder if missing and sets pointNumber from the existing point folders.
    MStatus nextRescuePoint(bool newPoint);
    MString currentPointFolder() const { return pointFolder; }
    // Whether a point folder is known. When none is (no root at load, or a scene folder that
    // could not be listed), a new point is worked out now; false while none can be.
    bool ensurePoint();

    MStatus clearAllPoints();
    MStatus clearUsedLists();

    // Date number of the current scene file (0 for an unsaved scene); sets currentDateText.
    double sceneFileDate();
    // hh:mm:ss, two blanks, MM/DD/YYYY of a date number.
    static MString dateToDisplay(double date);
    // The namespace part of a backup file name: "chars@hero@ctrlA.anic" gives "chars:hero".
    static MString savedNameNamespace(const MString& fileName);

    MString getCurrentDateText() const { return currentDateText; }
    MStringArray getAllPoints() const { return allPoints; }
    MStringArray getAllPointLabels() const { return allPointLabels; }
    MStringArray getAllPointDates() const { return allPointDateTexts; }
    MStringArray getUsedCharacters() const { return usedNamespaces; }
    MStringArray getUsedAnicFiles() const { return usedAnicFiles; }
    MStringArray getUsedConstraints() const { return usedConsFiles; }
    MStringArray getUsedConstraintLabels() const { return usedConsLabels; }
    MStringArray getUsedConstraintDates() const { return usedConsDateTexts; }

    MString currentFile;
    MString sceneFolderName;  // sceneBaseName + sceneTypeTag + encodedDirectory
    MString encodedDirectory; // "D$%projects%shotA%scenes" for D:/projects/shotA/scenes/x.ma
    MString sceneBaseName;    // file name without .ma/.mb, or "untitled"
    MString sceneTypeTag;     // "{ma}" or "{mb}"
    MString pointNumber;      // at least five digits
    MString pointFolder;      // sceneFolderName + "/" + pointNumber, relative to the root
    bool isUntitled = false;
    MString currentDateText;
    int allPointsCount = 0;
    int consNumber = 0;
    MStringArray allPoints;
    MStringArray allPointLabels;
    MDoubleArray allPointDates;
    MStringArray allPointDateTexts;
    int usedAnicCount = 0;
    int usedConsCount = 0;
    MDoubleArray usedAnicDates;
    MDoubleArray usedConsDates;
    MStringArray usedConsDateTexts;
    MStringArray usedAnicFiles;
    MStringArray usedConsFiles;
    MStringArray usedConsLabels;
    MStringArray usedNamespaces;
};
