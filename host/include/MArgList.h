// The arguments of one command run, in order, as the interpreter produced them.
#pragma once
#include <MString.h>
#include <hostsim/Value.h>
#include <vector>

class HOST_API MArgList {
  public:
    struct Item {
        hostsim::Value value;
        bool flagWord = false; // an unquoted -word in command syntax
    };

    MArgList() = default;
    unsigned int length(MStatus* status = nullptr) const;
    MString asString(unsigned int index, MStatus* status = nullptr) const;
    int asInt(unsigned int index, MStatus* status = nullptr) const;
    double asDouble(unsigned int index, MStatus* status = nullptr) const;
    bool asBool(unsigned int index, MStatus* status = nullptr) const;

    MArgList& addArg(const MString& text);
    MArgList& addArg(int value);
    MArgList& addArg(double value);
    MArgList& addFlag(const MString& flag);
    MArgList& add(Item item);

    const std::vector<Item>& items() const { return items_; }

  private:
    std::vector<Item> items_;
};
