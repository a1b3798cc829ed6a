// Growable arrays of host values, shared implementation of the typed array classes.
#pragma once
#include <MStatus.h>
#include <vector>

template <typename T> class MArrayBase {
  public:
    MArrayBase() = default;
    MArrayBase(unsigned int count, const T& value) : v_(count, value) {}
    MArrayBase(const T* values, unsigned int count) : v_(values, values + count) {}

    unsigned int length() const { return static_cast<unsigned int>(v_.size()); }
    MStatus setLength(unsigned int n) {
        v_.resize(n);
        return MS::kSuccess;
    }
    MStatus append(const T& value) {
        v_.push_back(value);
        return MS::kSuccess;
    }
    MStatus insert(const T& value, unsigned int index) {
        if (index > v_.size())
            return MS::kFailure;
        v_.insert(v_.begin() + index, value);
        return MS::kSuccess;
    }
    MStatus remove(unsigned int index) {
        if (index >= v_.size())
            return MS::kFailure;
        v_.erase(v_.begin() + index);
        return MS::kSuccess;
    }
    MStatus set(const T& value, unsigned int index) {
        if (index >= v_.size())
            return MS::kFailure;
        v_[index] = value;
        return MS::kSuccess;
    }
    MStatus clear() {
        v_.clear();
        return MS::kSuccess;
    }
    T& operator[](unsigned int i) { return v_.at(i); }
    const T& operator[](unsigned int i) const { return v_.at(i); }
    bool operator==(const MArrayBase& o) const { return v_ == o.v_; }
    const std::vector<T>& values() const { return v_; }
    std::vector<T>& values() { return v_; }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }

  protected:
    std::vector<T> v_;
};
