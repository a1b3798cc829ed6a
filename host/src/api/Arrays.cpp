// The host's typed arrays: each keeps its elements in order and grows on demand.
#include <MCallbackIdArray.h>
#include <MDagPathArray.h>
#include <MDoubleArray.h>
#include <MIntArray.h>
#include <MObjectArray.h>
#include <MPlugArray.h>
#include <MStringArray.h>

#include <ostream>

MCallbackIdArray::MCallbackIdArray() = default;
MCallbackIdArray::MCallbackIdArray(const MCallbackIdArray& other) = default;
MCallbackIdArray::MCallbackIdArray(const MCallbackId src[], unsigned int count)
    : items_(src, src + count) {}
MCallbackIdArray::MCallbackIdArray(unsigned int initialSize, MCallbackId initialValue)
    : items_(initialSize, initialValue) {}
MCallbackIdArray::~MCallbackIdArray() = default;
MCallbackId MCallbackIdArray::operator[](unsigned int index) const {
    return items_.at(index);
}
MCallbackId& MCallbackIdArray::operator[](unsigned int index) {
    return items_.at(index);
}
MCallbackIdArray& MCallbackIdArray::operator=(const MCallbackIdArray& other) = default;
MStatus MCallbackIdArray::set(MCallbackId element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MCallbackIdArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MCallbackIdArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MCallbackIdArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MCallbackIdArray::insert(MCallbackId element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MCallbackIdArray::append(MCallbackId element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MCallbackIdArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

MDagPathArray::MDagPathArray() = default;
MDagPathArray::MDagPathArray(const MDagPathArray& other) = default;
MDagPathArray::MDagPathArray(const MDagPath src[], unsigned int count) : items_(src, src + count) {}
MDagPathArray::MDagPathArray(unsigned int initialSize, const MDagPath& initialValue)
    : items_(initialSize, initialValue) {}
MDagPathArray::~MDagPathArray() = default;
const MDagPath& MDagPathArray::operator[](unsigned int index) const {
    return items_.at(index);
}
MDagPath& MDagPathArray::operator[](unsigned int index) {
    return items_.at(index);
}
MDagPathArray& MDagPathArray::operator=(const MDagPathArray& other) = default;
MStatus MDagPathArray::set(const MDagPath& element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MDagPathArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MDagPathArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MDagPathArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MDagPathArray::insert(const MDagPath& element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MDagPathArray::append(const MDagPath& element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MDagPathArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

MDoubleArray::MDoubleArray() = default;
MDoubleArray::MDoubleArray(const MDoubleArray& other) = default;
MDoubleArray::MDoubleArray(const double src[], unsigned int count) : items_(src, src + count) {}
MDoubleArray::MDoubleArray(unsigned int initialSize, double initialValue)
    : items_(initialSize, initialValue) {}
MDoubleArray::~MDoubleArray() = default;
double MDoubleArray::operator[](unsigned int index) const {
    return items_.at(index);
}
double& MDoubleArray::operator[](unsigned int index) {
    return items_.at(index);
}
MDoubleArray& MDoubleArray::operator=(const MDoubleArray& other) = default;
MStatus MDoubleArray::set(double element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MDoubleArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MDoubleArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MDoubleArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MDoubleArray::insert(double element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MDoubleArray::append(double element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MDoubleArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

std::ostream& operator<<(std::ostream& os, const MDoubleArray& array) {
    for (std::size_t i = 0; i < array.items_.size(); ++i)
        os << (i ? ", " : "") << array.items_[i];
    return os;
}

MIntArray::MIntArray() = default;
MIntArray::MIntArray(const MIntArray& other) = default;
MIntArray::MIntArray(const int src[], unsigned int count) : items_(src, src + count) {}
MIntArray::MIntArray(unsigned int initialSize, int initialValue)
    : items_(initialSize, initialValue) {}
MIntArray::~MIntArray() = default;
int MIntArray::operator[](unsigned int index) const {
    return items_.at(index);
}
int& MIntArray::operator[](unsigned int index) {
    return items_.at(index);
}
MIntArray& MIntArray::operator=(const MIntArray& other) = default;
MStatus MIntArray::set(int element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MIntArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MIntArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MIntArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MIntArray::insert(int element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MIntArray::append(int element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MIntArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

std::ostream& operator<<(std::ostream& os, const MIntArray& array) {
    for (std::size_t i = 0; i < array.items_.size(); ++i)
        os << (i ? ", " : "") << array.items_[i];
    return os;
}

MObjectArray::MObjectArray() = default;
MObjectArray::MObjectArray(const MObjectArray& other) = default;
MObjectArray::MObjectArray(const MObject src[], unsigned int count) : items_(src, src + count) {}
MObjectArray::MObjectArray(unsigned int initialSize, const MObject& initialValue)
    : items_(initialSize, initialValue) {}
MObjectArray::~MObjectArray() = default;
const MObject& MObjectArray::operator[](unsigned int index) const {
    return items_.at(index);
}
MObject& MObjectArray::operator[](unsigned int index) {
    return items_.at(index);
}
MObjectArray& MObjectArray::operator=(const MObjectArray& other) = default;
MStatus MObjectArray::set(const MObject& element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MObjectArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MObjectArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MObjectArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MObjectArray::insert(const MObject& element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MObjectArray::append(const MObject& element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MObjectArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

MPlugArray::MPlugArray() = default;
MPlugArray::MPlugArray(const MPlugArray& other) = default;
MPlugArray::MPlugArray(const MPlug src[], unsigned int count) : items_(src, src + count) {}
MPlugArray::MPlugArray(unsigned int initialSize, const MPlug& initialValue)
    : items_(initialSize, initialValue) {}
MPlugArray::~MPlugArray() = default;
const MPlug& MPlugArray::operator[](unsigned int index) const {
    return items_.at(index);
}
MPlug& MPlugArray::operator[](unsigned int index) {
    return items_.at(index);
}
MPlugArray& MPlugArray::operator=(const MPlugArray& other) = default;
MStatus MPlugArray::set(const MPlug& element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MPlugArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MPlugArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MPlugArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MPlugArray::insert(const MPlug& element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MPlugArray::append(const MPlug& element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MPlugArray::clear() {
    items_.clear();
    return MS::kSuccess;
}

MStringArray::MStringArray() = default;
MStringArray::MStringArray(const MStringArray& other) = default;
MStringArray::MStringArray(const MString strings[], unsigned int count)
    : items_(strings, strings + count) {}
MStringArray::MStringArray(const char* strings[], unsigned int count) {
    items_.reserve(count);
    for (unsigned int i = 0; i < count; ++i)
        items_.emplace_back(strings[i]);
}
MStringArray::MStringArray(unsigned int initialSize, const MString& initialValue)
    : items_(initialSize, initialValue) {}
MStringArray::~MStringArray() = default;
MString MStringArray::operator[](unsigned int index) const {
    return items_.at(index);
}
MString& MStringArray::operator[](unsigned int index) {
    return items_.at(index);
}
MStringArray& MStringArray::operator=(const MStringArray& other) = default;
MStatus MStringArray::set(const MString& element, unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_[index] = element;
    return MS::kSuccess;
}
MStatus MStringArray::set(char* element, unsigned int index) {
    return set(MString(element), index);
}
MStatus MStringArray::setLength(unsigned int length) {
    items_.resize(length);
    return MS::kSuccess;
}
unsigned int MStringArray::length() const {
    return static_cast<unsigned int>(items_.size());
}
MStatus MStringArray::remove(unsigned int index) {
    if (index >= items_.size())
        return MS::kFailure;
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}
MStatus MStringArray::insert(const MString& element, unsigned int index) {
    if (index > items_.size())
        return MS::kFailure;
    items_.insert(items_.begin() + index, element);
    return MS::kSuccess;
}
MStatus MStringArray::append(const MString& element) {
    items_.push_back(element);
    return MS::kSuccess;
}
MStatus MStringArray::clear() {
    items_.clear();
    return MS::kSuccess;
}
std::ostream& operator<<(std::ostream& os, const MStringArray& array) {
    for (std::size_t i = 0; i < array.items_.size(); ++i)
        os << (i ? ", " : "") << array.items_[i];
    return os;
}
