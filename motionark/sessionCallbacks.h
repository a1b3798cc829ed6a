// Every host callback the backup plug-in has registered, in one id list, each id kept with the
// kind of callback it is, so that each road removes its own by name and the unload removes all.
#pragma once
#include <MCallbackIdArray.h>
#include <MStatus.h>

#include <initializer_list>
#include <utility>
#include <vector>

enum class callbackKind : unsigned char {
    // The two idle handlers, registered while something waits for the next idle moment.
    curveIdle,
    constraintIdle,
    // The seven backup callbacks of "-enable", in slot order.
    curveEdited,
    afterOpen,
    afterNew,
    afterSave,
    beforeNew,
    beforeOpen,
    exiting,
    // The constraint backup's node-added callbacks, then the three of each watched constraint.
    constraintAdded,
    pairBlendAdded,
    constraintNode,
    // The constraint backup's two scene callbacks.
    constraintBeforeOpen,
    constraintBeforeNew,
};

class sessionCallbacks {
  public:
    sessionCallbacks() = default;
    sessionCallbacks(const sessionCallbacks&) = delete;
    sessionCallbacks& operator=(const sessionCallbacks&) = delete;

    // Keeps a registered id under its kind; an id of 0 (no callback was registered) is not kept.
    MStatus add(callbackKind kind, MCallbackId id);
    bool has(callbackKind kind) const;

    // "-enable" false: the seven backup callbacks in slot order.
    MStatus removeBackupCallbacks();
    // "-constraintBackUp" false: the node-added callbacks, then those of the watched
    // constraints.
    MStatus removeConstraintCallbacks();
    // Before a scene is opened or made: the watched constraints' callbacks only.
    MStatus removeConstraintNodeCallbacks();
    // "-constraintBackUp" false: the two scene callbacks.
    MStatus removeConstraintSceneCallbacks();
    // The idle handler of one road, when it is registered. Its id is forgotten even when the
    // host no longer knew it, so that the next edit registers the handler again.
    MStatus removeIdleCallback(callbackKind idle);
    // A constraint that goes: those of the ids that are the set's own; a failed removal keeps
    // its id.
    void removeOwn(const MCallbackIdArray& ids);

    // The failures of removeAll, each with the kind of the callback that could not be removed.
    using failures = std::vector<std::pair<callbackKind, MStatus>>;
    // At unload: every callback, kind by kind in the order of callbackKind, and forgets every
    // id whether or not its removal succeeded, so that nothing the plug-in registered is left
    // behind for lack of trying.
    failures removeAll();

  private:
    // Removes the callbacks of the kinds, kind after kind, each kind's in the order registered.
    // The first removal that fails ends it with its failure; that id and those not reached stay.
    MStatus removeKinds(std::initializer_list<callbackKind> kinds);
    void drop(unsigned int i);

    // Entry i of both lists is one callback: its id and its kind.
    MCallbackIdArray ids_;
    std::vector<callbackKind> kinds_;
};
