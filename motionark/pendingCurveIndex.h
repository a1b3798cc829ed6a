// Tells whether an edited curve waits in the pending list already without searching the whole
// list: one statement can edit tens of thousands of curves, and a search of the list for each of
// them would take quadratic time. The positions of the waiting curves are kept under a key the
// host gives for each curve (its hash code from host 2009 on, the hash of its node name before),
// and curves under one key are told apart by comparing them.
#pragma once
#include <MObject.h>
#include <MObjectArray.h>

#include <cstddef>
#include <unordered_map>

class pendingCurveIndex {
  public:
    // Whether curve is in pending. The entries appended to pending since the last call are
    // indexed first; a list cleared behind the index's back starts it anew.
    bool contains(const MObjectArray& pending, const MObject& curve);
    void clear();
    // Before host 2009 the key is the node name, and a curve renamed while it waits is not found
    // under its new name: it may have been appended a second time. This drops such later copies
    // (the names are all current now), so the list is the one a search of the whole list makes.
    void dropDuplicates(MObjectArray& pending);

  private:
    // The curve's key; false for a curve the host no longer knows (which is looked for in the
    // whole list).
    static bool keyOf(const MObject& curve, std::size_t& key);
    static bool inWholeList(const MObjectArray& pending, const MObject& curve, unsigned int end);

    std::unordered_multimap<std::size_t, unsigned int> positions_;
    unsigned int indexed_ = 0; // how many entries of the list the index covers
};
